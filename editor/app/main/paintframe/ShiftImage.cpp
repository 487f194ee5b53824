// The pan tool: drag start, the whole offset re-applied at each move, the pan record at the end.
#include "editor/app/main/paintframe/ShiftImage.h"

#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/history/ViewHistory.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSlider>

namespace tevra::app {

using namespace tevra::model;

namespace {

// One pan at a time in the program: its start point and its record.
int32_t panStartX = 0;
int32_t panStartY = 0;
PanRecord currentPan;
int16_t applicationCursor = 0;

bool isDragButton(int button)
{
    return button == kButtonLeft || button == kButtonMiddle;
}

} // namespace

int16_t ApplicationCursor()
{
    return applicationCursor;
}

void SetApplicationCursor(int16_t cursor)
{
    if (cursor == applicationCursor) {
        return;
    }
    if (applicationCursor != 0) {
        QGuiApplication::restoreOverrideCursor();
    }
    applicationCursor = cursor;
    if (cursor == kMoveCursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::SizeAllCursor));
    }
}

void TShiftImage::MouseDown(int button, int, int x, int y)
{
    if (isDragButton(button)) {
        Frame.Panning = true;
        Frame.PanningWithMiddle = button == kButtonMiddle;
        Frame.TrackScrolling = false;
        panStartX = x;
        panStartY = y;
        currentPan = PanRecord{Frame.scbrHorz()->value(), Frame.scbrVert()->value(), 0, 0};
    }
    if (ApplicationCursor() != kMoveCursor) {
        SavedCursor = ApplicationCursor();
        SetApplicationCursor(kMoveCursor);
    }
}

void TShiftImage::MouseMove(int shift, int x, int y)
{
    if ((shift & (kShiftLeftButton | kShiftMiddleButton)) == 0 || !Frame.Panning || Frame.Shape() == nullptr) {
        return;
    }
    const DShape& shape = *Frame.Shape();
    currentPan.horizontalOffset = roundEven((panStartX - x) / shape.view().pixelsPerUnitX());
    currentPan.verticalOffset = roundEven((panStartY - y) / shape.view().pixelsPerUnitY());
    if (Frame.History != nullptr) {
        Frame.History->DropRedo();
    }
    ShiftView(currentPan, false);
}

void TShiftImage::MouseUp(int button, int, int, int)
{
    if (Frame.Panning) {
        Frame.Panning = false;
        Frame.PanningWithMiddle = false;
        Frame.TrackScrolling = true;
        const bool moved = Frame.scbrHorz()->value() != currentPan.startHorizontal ||
                           Frame.scbrVert()->value() != currentPan.startVertical;
        if (moved && Frame.History != nullptr)
            RecordPan(*Frame.History, currentPan);
        // The trackbars moved while scrolling was off: their last recorded positions follow.
        Frame.TrackBarPositions[0] = Frame.scbrHorz()->value();
        Frame.TrackBarPositions[1] = Frame.scbrVert()->value();
    }
    if (button == kButtonMiddle) {
        SetApplicationCursor(SavedCursor);
    }
}

void TShiftImage::ShiftView(const PanRecord& record, bool backToStart)
{
    DShape* shape = Frame.Shape();
    if (shape == nullptr) {
        return;
    }
    const int32_t dx = backToStart ? 0 : record.horizontalOffset;
    const int32_t dy = backToStart ? 0 : record.verticalOffset;
    const int32_t h = record.startHorizontal + dx;
    const int32_t v = record.startVertical + dy;
    QSlider* horz = Frame.scbrHorz();
    QSlider* vert = Frame.scbrVert();
    if (h < horz->minimum() || h > horz->maximum() || v < vert->minimum() || v > vert->maximum()) {
        // A pan that would leave a trackbar's range puts the view back where it began.
        if (!backToStart) {
            ShiftView(record, true);
        }
        return;
    }
    const PixelPoint before = shape->view().originOffset();
    const PixelPoint origin{Frame.ViewOffsetOf(0, h), Frame.ViewOffsetOf(1, v)};
    shape->view().setOriginOffset(origin);
    // The change handlers do nothing here: scrolling is off while the pan sets the positions.
    const bool tracking = Frame.TrackScrolling;
    Frame.TrackScrolling = false;
    horz->setValue(h);
    vert->setValue(v);
    Frame.TrackScrolling = tracking;
    shape->UpdateGridStep();
    shape->UpdateVisible();
    // The drawing follows the mouse: only the strips that come into view are painted.
    Frame.RepaintScrolled(before.x - origin.x, before.y - origin.y);
}

} // namespace tevra::app
