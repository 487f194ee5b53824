// The paint frame: layout, painting through the back buffer, trackbar scrolling with its view
// records, and the routing of paint box mouse events to the current tool.
#include "editor/app/main/paintframe/PaintFrame.h"

#include "gui/widgets/DBevel.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/ViewHistory.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

#include <cstdlib>

namespace tevra::app {

using namespace tevra::model;

namespace {

// Together with QSlider's default maximum, this is each trackbar's range until `SetTrackBars` sets
// one; `CreateEmptyShape` reads the current ranges as a new document's extents.
constexpr int kTrackBarMin = -100000;
constexpr int kTrackBarStartPosition = -500;
constexpr int kHorzTrackBarHeight = 13;
constexpr int kVertTrackBarWidth = 17;

// Both trackbars are made here with a single step of 1 and no ticks. Each value change reaches
// `ScrollByTrackBar`, which does nothing while `TrackScrolling` is false.
QSlider* makeTrackBar(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QSlider(orientation, parent);
    bar->setMinimum(kTrackBarMin);
    bar->setValue(kTrackBarStartPosition);
    bar->setSingleStep(1);
    bar->setTickPosition(QSlider::NoTicks);
    // A trackbar never keeps the keyboard: keys go to the editor window.
    bar->setFocusPolicy(Qt::NoFocus);
    if (orientation == Qt::Vertical) {
        // The vertical trackbar's minimum is at the top, as the view's world y runs downwards.
        bar->setInvertedAppearance(true);
    }
    return bar;
}

// Gives 0 for horizontal and 1 for vertical. This is the index into `TrackBarPositions` and the
// axis argument of `ViewOffsetOf`.
int orientationOf(const QSlider* trackbar)
{
    return trackbar->orientation() == Qt::Horizontal ? 0 : 1;
}

} // namespace

// Any button other than right or middle is reported as left, including extra buttons and
// `Qt::NoButton`.
int MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return kButtonRight;
    case Qt::MiddleButton:
        return kButtonMiddle;
    default:
        return kButtonLeft;
    }
}

// Builds the tools' shift bits from the modifier keys and the buttons held. For example, Ctrl with
// the left button held gives `kShiftCtrl | kShiftLeftButton`. On a release, `buttons` no longer
// holds the released button, so its bit is absent.
int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= kShiftShift;
    if (modifiers & Qt::AltModifier)
        shift |= kShiftAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= kShiftCtrl;
    if (buttons & Qt::LeftButton)
        shift |= kShiftLeftButton;
    if (buttons & Qt::RightButton)
        shift |= kShiftRightButton;
    if (buttons & Qt::MiddleButton)
        shift |= kShiftMiddleButton;
    if (doubleClick)
        shift |= kShiftDoubleClick;
    return shift;
}

// --- paint box ----------------------------------------------------------------------------------

TPaintBox::TPaintBox(TfrmPaint& frame, QWidget* parent)
    : QWidget(parent), frame_(frame), canvas_(std::make_unique<ImageCanvas>(1, 1))
{
    setObjectName(QStringLiteral("PaintBox"));
    setCursor(Qt::CrossCursor);
    // Mouse tracking lets tools receive moves with no button held, not only drags.
    setMouseTracking(true);
    // The whole widget is covered by the back buffer drawn in `paintEvent`, because the buffer is
    // remade at the widget's size on each resize.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPaintBox::~TPaintBox() = default;

ImageCanvas& TPaintBox::canvas()
{
    return *canvas_;
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    // Runs first so a painting that waits lands in the buffer before the buffer is put on the
    // screen. It also marks the box as painted.
    frame_.PaintBoxPainting();
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->image());
}

void TPaintBox::resizeEvent(QResizeEvent*)
{
    // The new buffer starts unpainted, and it is at least 1×1 so a collapsed box still has a
    // canvas. The frame then paints the document into it, now or after its layout.
    canvas_ = std::make_unique<ImageCanvas>(std::max(1, width()), std::max(1, height()));
    frame_.PaintBoxResized();
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    // Each mouse event first does any waiting painting, so the tool's handler draws over a buffer
    // that holds the document.
    frame_.PaintWaitingDocument();
    if (onMouseDown) {
        const QPoint p = event->position().toPoint();
        onMouseDown(MouseButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    frame_.PaintWaitingDocument();
    if (onMouseDown) {
        const QPoint p = event->position().toPoint();
        // A double click arrives as a press with the double-click bit set.
        onMouseDown(MouseButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons(), true), p.x(),
                    p.y());
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    frame_.PaintWaitingDocument();
    if (onMouseMove) {
        const QPoint p = event->position().toPoint();
        onMouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    frame_.PaintWaitingDocument();
    if (onMouseUp) {
        const QPoint p = event->position().toPoint();
        onMouseUp(MouseButtonOf(event->button()), ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
    }
}

void TPaintBox::wheelEvent(QWheelEvent* event)
{
    frame_.PaintWaitingDocument();
    if (onWheel) {
        // Only the vertical wheel delta is passed on. The event is accepted even with no handler,
        // so it does not reach the parent.
        onWheel(event->angleDelta().y());
    }
    event->accept();
}

// --- frame --------------------------------------------------------------------------------------------

TfrmPaint::TfrmPaint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPaint"));
    bvlLeft_ = new DBevel(this);
    bvlLeft_->setShape(DBevel::Shape::LeftLine);
    bvlRight_ = new DBevel(this);
    bvlRight_->setShape(DBevel::Shape::LeftLine);
    bvlTop_ = new DBevel(this);
    bvlTop_->setShape(DBevel::Shape::TopLine);
    bvlBottom_ = new DBevel(this);
    bvlBottom_->setShape(DBevel::Shape::TopLine);
    // The bevels get a placeholder geometry; `FrameResize` places them as one-pixel lines around
    // the panel.
    for (DBevel* bevel : {bvlLeft_, bvlRight_}) {
        bevel->setGeometry(0, 0, 1, 1);
    }
    for (DBevel* bevel : {bvlTop_, bvlBottom_}) {
        bevel->setGeometry(0, 0, 1, 1);
    }

    pnlPaint_ = new QWidget(this);
    pnlPaint_->setObjectName(QStringLiteral("pnlPaint"));
    pnlPaint_->setAutoFillBackground(true);
    pnlPaint_->setGeometry(1, 1, 10, 10);
    paintBox_ = new TPaintBox(*this, pnlPaint_);
    paintBox_->setGeometry(0, 0, 10, 10);
    // Box events go through the frame's `PaintBoxMouse*` methods, which forward them to the
    // current tool's handlers when these are set.
    paintBox_->onMouseDown = [this](int b, int s, int x, int y) { PaintBoxMouseDown(b, s, x, y); };
    paintBox_->onMouseMove = [this](int s, int x, int y) { PaintBoxMouseMove(s, x, y); };
    paintBox_->onMouseUp = [this](int b, int s, int x, int y) { PaintBoxMouseUp(b, s, x, y); };

    scbrHorz_ = makeTrackBar(Qt::Horizontal, this);
    scbrHorz_->setObjectName(QStringLiteral("scbrHorz"));
    scbrHorz_->setFixedHeight(kHorzTrackBarHeight);
    scbrVert_ = makeTrackBar(Qt::Vertical, this);
    scbrVert_->setObjectName(QStringLiteral("scbrVert"));
    scbrVert_->setFixedWidth(kVertTrackBarWidth);
    // `valueChanged` also fires when code calls `setValue`. Callers that set positions turn
    // `TrackScrolling` off to keep these handlers idle.
    connect(scbrHorz_, &QSlider::valueChanged, this, [this] { ScrollByTrackBar(scbrHorz_); });
    connect(scbrVert_, &QSlider::valueChanged, this, [this] { ScrollByTrackBar(scbrVert_); });
}

TfrmPaint::~TfrmPaint() = default;

void TfrmPaint::resizeEvent(QResizeEvent*)
{
    FrameResize();
}

void TfrmPaint::PaintBoxResized()
{
    // Within the frame's layout the frame paints the document once the layout is done.
    if (layingOut_)
        paintBoxResized_ = true;
    else
        RepaintDocument();
}

void TfrmPaint::FrameResize()
{
    // While this is true, a paint box resize only sets `paintBoxResized_`, so one layout leads to
    // at most one repaint at its end.
    layingOut_ = true;
    paintBoxResized_ = false;
    const int w = width();
    const int h = height();
    scbrVert_->setGeometry(w - scbrVert_->width(), 0, scbrVert_->width(), h - scbrHorz_->height());
    scbrHorz_->setGeometry(0, h - scbrHorz_->height(), w - scbrVert_->width(), scbrHorz_->height());

    // The panel sits one pixel in from each side, leaving room for the bevels, and a bar is
    // subtracted only if it is visible. For example, with a 400×300 frame and both bars shown, the
    // panel is 381×285; the right bevel is at x=382 and the bottom bevel at y=286.
    const int panelWidth = w - 2 - (scbrVert_->isVisibleTo(this) ? scbrVert_->width() : 0);
    const int panelHeight = h - 2 - (scbrHorz_->isVisibleTo(this) ? scbrHorz_->height() : 0);
    pnlPaint_->setGeometry(1, 1, std::max(1, panelWidth), std::max(1, panelHeight));
    paintBox_->setGeometry(0, 0, pnlPaint_->width(), pnlPaint_->height());

    bvlLeft_->setGeometry(0, 0, 1, pnlPaint_->height() + 2);
    bvlRight_->setGeometry(pnlPaint_->width() + 1, 0, 1, bvlLeft_->height());
    bvlTop_->setGeometry(0, 0, pnlPaint_->width() + 2, 1);
    bvlBottom_->setGeometry(0, pnlPaint_->height() + 1, bvlTop_->width(), 1);
    layingOut_ = false;

    // With a document, the visible part is updated and the document is repainted even if the box
    // kept its size. Without one, a repaint happens only if the box was resized.
    if (shape_) {
        shape_->UpdateVisible();
        RepaintDocument();
    } else if (paintBoxResized_) {
        RepaintDocument();
    }
}

void TfrmPaint::CreateEmptyShape(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors)
{
    const DShapeExtents extents{scbrHorz_->maximum(), scbrHorz_->minimum(), scbrVert_->maximum(), scbrVert_->minimum()};
    QPalette palette = pnlPaint_->palette();
    // The panel's background takes the document's background colour.
    palette.setColor(QPalette::Window, QColor::fromRgb(colourToRgb(colors.background)));
    pnlPaint_->setPalette(palette);
    shape_ = DShape::Create(host, screen, extents, colors);
    // A new document drops the previous tool's mouse handlers.
    ClearMouseHandlers();
}

void TfrmPaint::SetShape(std::unique_ptr<DShape> shape)
{
    // Nothing is repainted here, and the tool handlers stay as they are.
    shape_ = std::move(shape);
}

ImageCanvas& TfrmPaint::PaintCanvas()
{
    PaintWaitingDocument();
    return paintBox_->canvas();
}

ImageCanvas& TfrmPaint::DocumentCanvas()
{
    return bufferSeen() ? PaintCanvas() : paintBox_->canvas();
}

bool TfrmPaint::bufferSeen() const
{
    return boxPainted_ && paintBox_->isVisible();
}

void TfrmPaint::RepaintDocument()
{
    // Until the buffer is seen, only the view is placed. The update request still leads, once the
    // box is shown, to a paint event whose `PaintBoxPainting` does the waiting painting.
    if (!bufferSeen()) {
        documentWaits_ = true;
        placeView();
        paintBox_->update();
        return;
    }
    paintDocument();
    paintBox_->update();
}

void TfrmPaint::PaintWaitingDocument()
{
    if (documentWaits_)
        paintDocument();
}

void TfrmPaint::PaintBoxPainting()
{
    boxPainted_ = true;
    PaintWaitingDocument();
}

void TfrmPaint::paintDocument()
{
    // The waiting flag is cleared first. Without a document, the buffer is cleared to white.
    documentWaits_ = false;
    ++documentPaints_;
    ImageCanvas& canvas = paintBox_->canvas();
    if (shape_) {
        canvas.clear(shape_->colors().background);
        shape_->Paint(canvas);
    } else {
        canvas.clear(0xFFFFFF);
    }
}

void TfrmPaint::placeView()
{
    if (!shape_)
        return;
    // The reference point and the grid's sides as the painting sets them before it draws (the
    // transform and grid snapping read them), the sheet painted on nothing.
    NullCanvas nothing;
    // The grid step is updated before the background is set up, matching the order used by the
    // painting.
    shape_->UpdateGridStep();
    shape_->view().PaintBackground(
        nothing, shape_->colors(), shape_->ViewWidth(), shape_->ViewHeight(),
        {shape_->SheetLeft(), shape_->SheetTop(), shape_->SheetRight(), shape_->SheetBottom()});
}

void TfrmPaint::RepaintScrolled(int32_t dx, int32_t dy)
{
    // A buffer whose painting waits holds no document to move.
    if (documentWaits_ || !bufferSeen()) {
        RepaintDocument();
        return;
    }
    ImageCanvas& canvas = paintBox_->canvas();
    const int32_t width = canvas.width();
    const int32_t height = canvas.height();
    // The move is compared in 64 bits so that `std::abs` of the most negative `int32_t` cannot
    // overflow. A move of a whole width or height keeps no pixels.
    if (!shape_ || std::abs(int64_t{dx}) >= width || std::abs(int64_t{dy}) >= height) {
        RepaintDocument();
        return;
    }
    canvas.scroll(dx, dy);
    // Each strip reaches 3 pixels into the moved pixels; where a column strip and a row strip
    // meet, the second paints the corner again from a cleared background.
    constexpr int32_t kIntoMoved = 3;
    // For example, with width 400 and dx=20 the columns 0..23 are repainted; with dx=-20 the
    // columns 377..400 are repainted.
    if (dx != 0) {
        model::PixelRect columns{0, 0, width, height};
        if (dx > 0)
            columns.right = dx + kIntoMoved;
        else
            columns.left = width + dx - kIntoMoved;
        paintStrip(columns);
    }
    if (dy != 0) {
        model::PixelRect rows{0, 0, width, height};
        if (dy > 0)
            rows.bottom = dy + kIntoMoved;
        else
            rows.top = height + dy - kIntoMoved;
        paintStrip(rows);
    }
    // The reference marker is drawn only while the reference point lies strictly inside the view:
    // one moved to just outside an edge would leave part of it behind, one moved to just inside
    // would miss the part that was outside. Near an edge its place is painted afresh.
    shape_->UpdateGridStep();
    const model::PixelPoint reference = shape_->view().referencePoint();
    // For example, a line factor of 1 gives a reach of 5, so the marker area is 11×11 pixels
    // around the reference point, clipped to the buffer.
    const int32_t reach = roundEven(3.0L * shape_->view().lineFactorX()) + 2;
    const model::PixelRect marker{std::max(0, reference.x - reach), std::max(0, reference.y - reach),
                                  std::min(width, reference.x + reach + 1), std::min(height, reference.y + reach + 1)};
    const bool nearAnEdge = reference.x - reach < 0 || reference.y - reach < 0 || reference.x + reach >= width ||
                            reference.y + reach >= height;
    if (nearAnEdge && marker.left < marker.right && marker.top < marker.bottom)
        paintStrip(marker);
    paintBox_->update();
}

// A document must exist: every caller checks `shape_` before calling this.
void TfrmPaint::paintStrip(const model::PixelRect& strip)
{
    ImageCanvas& canvas = paintBox_->canvas();
    canvas.setClip(strip);
    canvas.clear(shape_->colors().background);
    shape_->Paint(canvas);
    canvas.clearClip();
}

void TfrmPaint::RepaintDocumentRect(const model::PixelRect& rect)
{
    if (documentWaits_ || !bufferSeen()) {
        RepaintDocument();
        return;
    }
    ImageCanvas& canvas = paintBox_->canvas();
    // Right and bottom are exclusive. The rectangle is clipped to the buffer, and an area falling
    // wholly outside it paints nothing.
    const QRect area = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
                           .intersected(QRect(0, 0, canvas.width(), canvas.height()));
    if (area.isEmpty() || !shape_)
        return;
    // The document is painted on a fresh image and only the rectangle is copied: outlines drawn
    // in not-XOR elsewhere on the back buffer must stay for their erasing.
    ImageCanvas fresh(canvas.width(), canvas.height());
    fresh.clear(shape_->colors().background);
    shape_->Paint(fresh);
    {
        QPainter painter(&canvas.image());
        // Source mode replaces the buffer's pixels with the fresh ones instead of blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area, fresh.image(), area);
    }
    // Only the changed area is scheduled for the screen.
    paintBox_->update(area);
}

void TfrmPaint::ClearMouseHandlers()
{
    MouseDownHandler = nullptr;
    MouseMoveHandler = nullptr;
    MouseUpHandler = nullptr;
}

void TfrmPaint::PaintBoxMouseDown(int button, int shift, int x, int y)
{
    if (MouseDownHandler)
        MouseDownHandler(button, shift, x, y);
}

void TfrmPaint::PaintBoxMouseMove(int shift, int x, int y)
{
    if (MouseMoveHandler)
        MouseMoveHandler(shift, x, y);
}

void TfrmPaint::PaintBoxMouseUp(int button, int shift, int x, int y)
{
    if (MouseUpHandler)
        MouseUpHandler(button, shift, x, y);
}

void TfrmPaint::SetTrackBars(const DShapeExtents& extents, int32_t horizontal, int32_t vertical)
{
    // With scrolling off, the `setValue` and `setRange` calls do not scroll or record anything;
    // the previous setting is restored afterwards. `TrackBarPositions` is left unchanged.
    const bool tracking = TrackScrolling;
    TrackScrolling = false;
    scbrHorz_->setRange(extents.horizontalMin, extents.horizontalMax);
    scbrVert_->setRange(extents.verticalMin, extents.verticalMax);
    scbrHorz_->setValue(horizontal);
    scbrVert_->setValue(vertical);
    TrackScrolling = tracking;
}

int32_t TfrmPaint::ViewOffsetOf(int orientation, int32_t position) const
{
    // Calls `shape_` unchecked, so callers must have a document.
    if (orientation == 0) {
        return shape_->view().ScrollOffsetX(position);
    }
    return shape_->view().ScrollOffsetY(position);
}

void TfrmPaint::ScrollByTrackBar(QSlider* trackbar)
{
    if (!TrackScrolling || !shape_) {
        return;
    }
    // This trackbar is remembered as the last one moved, and only its axis changes the view
    // origin.
    LastTrackBar = trackbar;
    const int orientation = orientationOf(trackbar);
    const PixelPoint before = shape_->view().originOffset();
    PixelPoint origin = before;
    if (orientation == 1) {
        origin.y = ViewOffsetOf(1, trackbar->value());
    } else {
        origin.x = ViewOffsetOf(0, trackbar->value());
    }
    shape_->view().setOriginOffset(origin);
    shape_->UpdateVisible();
    // The drawing moves against the view: only the strip that comes into view is painted.
    RepaintScrolled(before.x - origin.x, before.y - origin.y);
    // The move is recorded from the last recorded position to the new one, and the new position is
    // then stored for the next record.
    if (History != nullptr)
        RecordTrackBarMove(*History, orientation, TrackBarPositions[orientation], trackbar->value());
    TrackBarPositions[orientation] = trackbar->value();
}

void TfrmPaint::ScrollToTrackBars()
{
    if (!TrackScrolling || !shape_) {
        return;
    }
    shape_->view().setOriginOffset({ViewOffsetOf(0, scbrHorz_->value()), ViewOffsetOf(1, scbrVert_->value())});
    shape_->UpdateVisible();
    // Both axes may change at once, so the whole document is repainted rather than scrolled.
    RepaintDocument();
    if (History != nullptr)
        RecordScrollBoth(*History, TrackBarPositions[0], TrackBarPositions[1], scbrHorz_->value(), scbrVert_->value());
    TrackBarPositions[0] = scbrHorz_->value();
    TrackBarPositions[1] = scbrVert_->value();
}

} // namespace tevra::app
