// The lines of an entity's caption computed from its record: each expression of the caption
// description is evaluated on the entity's record in its table. The caption entity itself is
// made and renewed by the document's caption maker.
#include "editor/model/core/CaptionDescription.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

namespace {

// The line a caption gets for an expression that does not parse.
constexpr const char* kBlankCaptionLine = "   ";

} // namespace

std::string CaptionExpressionErrorText(const std::string& oemExpression)
{
    // The line breaks are stored as line feed + carriage return.
    return std::string("Добавление объекта: надпись не формируется.") + "\n\r" +
           "Ошибка в выражении для надписи над объектом." + "\n\r" + toUtf8(CodePage::Oem866, oemExpression);
}

bool DEntity::EvaluateCaptionLines(EntityDocument& document, const DResTextDescription& description,
                                   std::vector<std::string>& lines) const
{
    dbf::Table* table = document.FindOpenTable(SchemeTableName(document, description.table));
    if (!SeekRecord(document, table))
        return false;
    const std::optional<dbf::Record> record = table->read_record();
    if (!record)
        return false;
    lines.clear();
    for (const std::string& source : description.expressions) {
        // Every entity of a kind shares its caption's expressions: the table keeps their parses.
        const std::shared_ptr<const dbf::Expression> expression = table->parsed(source);
        if (expression == nullptr) {
            if (document.documentState() != EntityDocument::kStateUpdatingCaptions)
                currentUiServices().showMessage(MessageKind::Error, kCaptionErrorCaption,
                                                CaptionExpressionErrorText(source), MessageButtons::Ok);
            lines.emplace_back(kBlankCaptionLine);
            continue;
        }
        const std::string line = storage::TrimBlanks(oemToAnsi(expression->text(*record)));
        if (!line.empty())
            lines.push_back(line);
    }
    return true;
}

bool DEntity::UpdateCaption(EntityDocument& document)
{
    const DResTextDescription* description = CaptionDescription(document);
    if (description == nullptr)
        return false;
    const bool changed = document.captionMaker().renewCaption(document, *this, *description);
    if (caption_ != nullptr && caption_->boundRecord() != nullptr)
        caption_->reindex(document);
    return changed;
}

void DEntity::CreateCaptionEntity(EntityDocument& document, const DResTextDescription& description,
                                  DEntityParams params, const DTextParams& text, bool reposition)
{
    caption_ = document.captionMaker().makeCaption(document, *this, description, std::move(params), text, reposition);
}

} // namespace tevra::model
