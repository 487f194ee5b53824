// The editor window's keys L and S: the length dialog of a pipe section and the area dialog of a
// hand-drawn building, for the selected entity or the one under the mouse.
#include "editor/app/main/windows/EditorWindow.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/measure/MeasureDialogs.h"
#include "editor/app/measure/WorkAreaDialog.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/SelectedShape.h"

#include <QAction>
#include <QSlider>

namespace tevra::app {

using namespace tevra::model;

// The first selected entity is returned when it has the wanted kind. Otherwise the entity under
// the mouse on the given layer is returned, or nullptr when the cursor is outside the paint box or
// nothing there matches. Only the first selected entity is checked: a selection of another kind
// falls through to the mouse.
DEntity* TfrmEdMain::measuredEntity(int kind, int layerNumber)
{
    DShape& shape = Shape();
    if (shape.SelectedCount() > 0) {
        DEntity* first = shape.selection()->GetSelected(0);
        if (first != nullptr && first->kind() == kind)
            return first;
    }
    // The global cursor position is mapped into the paint box's own coordinates before the bounds
    // test and the conversion to world coordinates.
    const QPoint mouse = frmPaint_->PaintBox()->mapFromGlobal(QCursor::pos());
    if (!frmPaint_->PaintBox()->rect().contains(mouse))
        return nullptr;
    const WorldPoint world = shape.ScreenToWorld({mouse.x(), mouse.y()});
    // The first hit in the layer's visible-list order wins; removed entities and entities of other
    // kinds are skipped.
    for (DEntity* entity : shape.layer(layerNumber).visibleList()) {
        if (entity != nullptr && entity->kind() == kind && !entity->testState(kStateRemoved) &&
            entity->hitTest(shape, world))
            return entity;
    }
    return nullptr;
}

void TfrmEdMain::ShowSectionLength()
{
    auto* section = dynamic_cast<DPipe*>(measuredEntity(kKindPipe, kLayerPipes));
    if (section == nullptr)
        return;
    // The pipe-section table is looked up by the scheme's table name plus the suffix and passed on
    // as found.
    dbf::Table* uch = Host().FindOpenTable(SchemeTableName(Shape(), std::string(kPipeSectionTableSuffix)));
    // The callback lets the dialog repaint the document. The main window's dialog runner is used
    // when set, and the modal one otherwise.
    ShowSectionLengthDialog(
        this, Shape(), *section, uch, [this] { frmPaint_->RepaintDocument(); },
        main_.runDialog ? main_.runDialog : RunDialogModally);
}

void TfrmEdMain::ShowBuildingArea()
{
    auto* building = dynamic_cast<DConstruction*>(measuredEntity(kKindConstruction, kLayerConstructions));
    if (building == nullptr)
        return;
    dbf::Table* bui = Host().FindOpenTable(SchemeTableName(Shape(), std::string(kBuildingTableSuffix)));
    ShowBuildingAreaDialog(
        this, Shape(), *building, bui, [this] { frmPaint_->RepaintDocument(); },
        main_.runDialog ? main_.runDialog : RunDialogModally);
}

void TfrmEdMain::mnShapeExtentClick()
{
    TfrmShapeExtent dialog(this);
    if (!dialog.Execute(Shape(), main_.runDialog ? main_.runDialog : RunDialogModally))
        return;
    const WorkAreaBounds chosen = dialog.Chosen();
    DShapeExtents extents;
    // Each dialog bound is multiplied by 1000 into the extents: left 2 becomes horizontalMin 2000.
    // Top and bottom give the vertical minimum and maximum.
    extents.horizontalMin = chosen.left * 1000;
    extents.horizontalMax = chosen.right * 1000;
    extents.verticalMin = chosen.top * 1000;
    extents.verticalMax = chosen.bottom * 1000;
    Shape().setExtents(extents);
    // A trackbar whose position falls outside its new range goes to the range's middle.
    const auto keptOrMiddle = [](int32_t position, int32_t minimum, int32_t maximum) {
        // For example, position 5000 in the range 0..4000 is out of range, so TrackbarMiddle(0,
        // 4000) is used instead; position 1500 would be kept.
        if (position >= minimum && position <= maximum)
            return position;
        return exchange::TrackbarMiddle(minimum, maximum);
    };
    frmPaint_->SetTrackBars(extents,
                            keptOrMiddle(frmPaint_->scbrHorz()->value(), extents.horizontalMin, extents.horizontalMax),
                            keptOrMiddle(frmPaint_->scbrVert()->value(), extents.verticalMin, extents.verticalMax));
    // The extent change marks the scheme changed, and the scale is applied again after the
    // trackbars have moved.
    Changed = 1;
    ApplyScale();
}

void TfrmEdMain::connectMeasureItems()
{
    connect(items_["mnShapeExtent"], &QAction::triggered, this, [this] { mnShapeExtentClick(); });
}

} // namespace tevra::app
