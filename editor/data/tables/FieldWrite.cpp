// Texts and the report of a refused field write.
#include "editor/data/tables/FieldWrite.h"

#include "platform/ui/UiServices.h"

namespace tevra::storage {

// The text the cards show for a record whose lock another program holds.
constexpr const char* kLockedRecordText = "База данных заблокирована. Изменения не были сохранены";

FieldWriteResult EngineWriteResult(const std::string& tableFile, std::string_view field, dbf::ErrorCode code)
{
    FieldWriteResult result;
    result.field = std::string(field);
    result.tableFile = tableFile;
    result.code = code;
    // Ok leaves the status at Written. SetFieldText changes it to NoField afterwards for a field
    // the table lacks.
    if (code != dbf::ErrorCode::Ok)
        result.status = FieldWriteStatus::Refused;
    return result;
}

FieldWriteResult DoesNotFitResult(const std::string& tableFile, std::int64_t record, std::string_view field)
{
    FieldWriteResult result;
    result.status = FieldWriteStatus::DoesNotFit;
    result.code = dbf::ErrorCode::FieldType;
    result.tableFile = tableFile;
    result.record = record;
    result.field = std::string(field);
    return result;
}

std::string FieldWriteFailureText(const FieldWriteResult& result)
{
    // DoesNotFit is tested first because its code is FieldType, which the code tests below would
    // otherwise report as an engine failure.
    if (result.status == FieldWriteStatus::DoesNotFit)
        return "Значение не помещается в поле без изменения: таблица " + result.tableFile + ", запись " +
               std::to_string(result.record) + ", поле " + result.field + ". Данные не изменены.";
    // A locked record gives one fixed text, with no table or field named.
    if (result.code == dbf::ErrorCode::Locked)
        return kLockedRecordText;
    std::string text = "Ошибка записи в базу данных " + result.tableFile;
    if (!result.field.empty())
        text += ": поле " + result.field;
    return text + " (" + std::to_string(dbf::error_number(result.code)) + ")";
}

FieldWriteError::FieldWriteError(const FieldWriteResult& refused)
    : std::runtime_error(FieldWriteFailureText(refused)), result(refused)
{}

void ThrowIfRefused(const FieldWriteResult& result)
{
    if (!result.ok())
        throw FieldWriteError(result);
}

namespace {

// The innermost batch that is open. Each constructor pushes itself here and each destructor pops
// it, through `outer_`.
FieldWriteReportBatch* openBatch = nullptr;

} // namespace

void ReportFieldWriteFailure(std::string_view caption, const FieldWriteResult& result)
{
    if (result.ok())
        return;
    if (openBatch != nullptr) {
        // Only the first failure in the batch is kept. Later failures are dropped with no box.
        if (openBatch->first_.ok()) {
            openBatch->first_ = result;
            openBatch->caption_ = std::string(caption);
        }
        return;
    }
    // Outside any batch, the failure is shown at once.
    currentUiServices().showError(caption, FieldWriteFailureText(result));
}

FieldWriteReportBatch::FieldWriteReportBatch() : outer_(openBatch)
{
    openBatch = this;
}

FieldWriteResult FieldWriteReportBatch::Take()
{
    FieldWriteResult taken = std::move(first_);
    // Resetting `first_` leaves it ok(), so the destructor's report returns early and shows
    // nothing.
    first_ = {};
    return taken;
}

FieldWriteReportBatch::~FieldWriteReportBatch()
{
    // `openBatch` is restored before the report. The call below then lands in the outer batch, or
    // shows a box when none is open, instead of storing the failure back into this ending batch.
    openBatch = outer_;
    // An inner batch hands its failure on; the outermost shows it.
    ReportFieldWriteFailure(caption_, first_);
}

} // namespace tevra::storage
