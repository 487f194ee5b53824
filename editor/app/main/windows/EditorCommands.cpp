// Commands of the editor window beside its view commands: recolouring the selection as one undo
// step, the group change of text parameters, the database check item, inserting a fragment file
// or a DXF drawing as a fragment to place, and the error list of the caption expressions shown at
// the window's first paint.
#include "editor/app/main/windows/EditorWindow.h"

#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/exchange/dxf/DxfImport.h"
#include "editor/exchange/session/FragmentFile.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/texts/Text.h"
#include "platform/ui/UiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QPlainTextEdit>

namespace tevra::app {

using namespace tevra::model;

namespace {

constexpr const char* kGroupTextCaption = "Изменение параметров текста";
constexpr const char* kGroupTextWarning =
    "Внесенные изменения отразятся для множества объектов.\nОткат назад будет невозможен.\nПродолжить?";

// The layer of graphic primitives and texts, and the four caption layers.
const std::vector<int> kGroupTextPrimitiveLayers{3};
const std::vector<int> kGroupTextCaptionLayers{8, 9, 10, 11};

// A text takes part in a group change when it is a text and, while anything is selected, is
// selected itself.
DText* groupTextTarget(const DShape& shape, DEntity* entity)
{
    if (entity == nullptr || entity->testState(kStateRemoved))
        return nullptr;
    auto* text = dynamic_cast<DText*>(entity);
    if (text == nullptr)
        return nullptr;
    if (shape.SelectedCount() > 0 && !text->testState(kStateSelected))
        return nullptr;
    return text;
}

Colour groupTextColourOf(const QColor& colour)
{
    return static_cast<Colour>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

} // namespace

void TfrmEdMain::connectEditCommands()
{
    connect(items_["mnGeoText"], &QAction::triggered, this, [this] {
        if (ChangeTextParams(kGroupTextPrimitiveLayers, true))
            Changed = 1;
    });
    connect(items_["mnObjText"], &QAction::triggered, this, [this] {
        if (ChangeTextParams(kGroupTextCaptionLayers, false))
            Changed = 1;
    });
    connect(items_["mnDatabaseValidation"], &QAction::triggered, this, [this] { mnDatabaseValidationClick(); });
}

// --- colour --------------------------------------------------------------------------------------------

void TfrmEdMain::DoSelectChangeColor()
{
    DShape& shape = Shape();
    if (shape.SelectedCount() == 0)
        return;
    // The record keeps each entity's colour before the change; it is added only when something
    // changed, and without running it again.
    auto record = std::make_unique<TChangeColor>(shape.selection()->SelectedList(), shape.GetCurrentColor());
    if (!shape.ColorSelection())
        return;
    frmPaint_->RepaintDocument();
    history_->Add(std::move(record));
}

// --- group change of text parameters ------------------------------------------------------------------

bool TfrmEdMain::ChangeTextParams(const std::vector<int>& layers, bool withColour)
{
    DShape& shape = Shape();
    DText* first = nullptr;
    for (int number : layers) {
        for (DEntity* entity : shape.layer(number).entities())
            if ((first = groupTextTarget(shape, entity)) != nullptr)
                break;
        if (first != nullptr)
            break;
    }
    TfrmTextParams* dialog = main_.frmTextParams();
    if (first == nullptr || dialog == nullptr)
        return false;

    DTextParams chosen = first->textParams();
    for (QAbstractButton* anchor : dialog->rgAffixment()->buttons())
        anchor->setEnabled(true);
    if (!dialog->EditGroupParams(chosen, first->params().penColour, shape,
                                 main_.runDialog ? main_.runDialog : RunDialogModally))
        return false;
    if (currentUiServices().showMessage(MessageKind::Warning, kGroupTextCaption, kGroupTextWarning,
                                        MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    const Colour colour = groupTextColourOf(dialog->memoText()->palette().color(QPalette::Text));

    for (int number : layers) {
        for (DEntity* entity : shape.layer(number).entities()) {
            DText* text = groupTextTarget(shape, entity);
            if (text == nullptr)
                continue;
            // Anchor, angle and lines stay the text's own.
            DTextParams& params = text->textParams();
            params.alignment = chosen.alignment;
            params.face = chosen.face;
            params.style = chosen.style;
            params.height = chosen.height;
            params.referenceScale = chosen.referenceScale;
            if (withColour)
                text->params().penColour = colour;
        }
    }
    // The change cannot be undone: the history goes, keeping what it wrote into the tables.
    history_->ClearAll(true);
    shape.packLayers();
    const PixelPoint saved = shape.view().referencePoint();
    shape.view().setReferencePoint(shape.GetScreenCentre());
    for (int number : layers) {
        shape.layer(number).RecalcVisibleBounds(shape);
        shape.layer(number).CollectVisibleInView(shape);
    }
    shape.view().setReferencePoint(saved);
    frmPaint_->RepaintDocument();
    return true;
}

// --- fragments --------------------------------------------------------------------------------------------

bool TfrmEdMain::InsertFragmentFile(const std::string& path)
{
    WaitCursorScope wait;
    return exchange::InsertFragmentFile(Shape(), GetLibraryName(), path, programDirectory()) != nullptr;
}

bool TfrmEdMain::InsertDXFFragment(const std::string& path)
{
    WaitCursorScope wait;
    std::unique_ptr<DShape> drawing =
        dxf::ReadDxfFile(Host(), screen_, builtInShapeColors(GetShapeColorsNumber()), path);
    if (drawing == nullptr)
        return false;
    DInsertedFragment::CreateFromShape(Shape(), std::move(drawing));
    return true;
}

// --- the error list -------------------------------------------------------------------------------------

void TfrmEdMain::ShowErrorList(const std::vector<std::string>& lines)
{
    // A list not shown yet gives way to the newer one.
    delete errorWindow_.data();
    errorWindow_ = TfrmErrMessages::CreateWithList(this, lines);
    errorWindowShown_ = false;
    // A window already on the screen shows it at its next paint.
    if (frmPaint_ != nullptr && isVisible())
        frmPaint_->PaintBox()->update();
}

void TfrmEdMain::FormPaint()
{
    if (errorWindow_ == nullptr || errorWindowShown_)
        return;
    errorWindowShown_ = true;
    QDialog* shown = errorWindow_;
    (main_.runDialog ? main_.runDialog : RunDialogModally)(*shown);
    delete shown;
}

} // namespace tevra::app
