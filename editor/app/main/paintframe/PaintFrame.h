// The paint frame `TfrmPaint` of an editor window: the scheme document it owns, the paint box
// it is painted on (through a back-buffer image), and the two trackbars that are its scroll
// bars. Mouse events of the paint box go to the handlers the current tool installed.
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/view/ScreenMetrics.h"
#include "editor/model/document/Shape.h"

#include <QWidget>

#include <functional>
#include <memory>

class QSlider;

namespace tevra::model {
class DocumentHost;
class ImageCanvas;
class THistoryList;
} // namespace tevra::model

namespace tevra::app {

class DBevel;
class TfrmPaint;

// Mouse handlers of a tool: (button, shift bits, x, y) for presses and releases, (shift bits,
// x, y) for moves; x and y in paint box pixels.
using MouseButtonCallback = std::function<void(int button, int shift, int x, int y)>;
using MouseMoveCallback = std::function<void(int shift, int x, int y)>;

// The paint box: shows the back buffer and hands its mouse events to the frame's owner.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(TfrmPaint& frame, QWidget* parent);
    ~TPaintBox() override;

    MouseButtonCallback onMouseDown;
    MouseMoveCallback onMouseMove;
    MouseButtonCallback onMouseUp;
    std::function<void(int delta)> onWheel;

    // The back buffer the document is painted on; its size follows the paint box.
    model::ImageCanvas& canvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TfrmPaint& frame_;
    std::unique_ptr<model::ImageCanvas> canvas_;
};

// The button and shift bits of a Qt mouse event as the tools test them.
int MouseButtonOf(Qt::MouseButton button);
int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick = false);

class TfrmPaint : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPaint(QWidget* parent = nullptr);
    ~TfrmPaint() override;

    // --- components ------------------------------------------------------------------------
    TPaintBox* PaintBox() const { return paintBox_; }
    QWidget* pnlPaint() const { return pnlPaint_; }
    QSlider* scbrHorz() const { return scbrHorz_; }
    QSlider* scbrVert() const { return scbrVert_; }

    // --- document ------------------------------------------------------------------------------
    model::DShape* Shape() const { return shape_.get(); }
    // A new empty document whose extents are the trackbars' ranges.
    void CreateEmptyShape(model::DocumentHost& host, const model::ScreenMetrics& screen,
                          const model::DShapeColors& colors);
    // Takes a document made elsewhere (a scheme read from a file).
    void SetShape(std::unique_ptr<model::DShape> shape);
    // The back buffer with the document painted in it (a painting that waits is done first).
    model::ImageCanvas& PaintCanvas();
    // The back buffer for the document's own measuring and drawing: as `PaintCanvas` once the
    // paint box has been shown on the screen; until then the buffer as it stands, so that
    // measuring texts does not paint a document nobody has seen.
    model::ImageCanvas& DocumentCanvas();
    // Paints the document into the back buffer and shows it. Until the paint box has been
    // painted on the screen for the first time (and while it is hidden) the painting waits for
    // that paint, for its back buffer to be asked for, or for the mouse or a key to reach the
    // window: a window is set up, scaled, resized and shown before its first paint, and each
    // painting meanwhile would be thrown away. The view is placed at once all the same (its
    // reference point and grid for the box's size), so that the document's screen positions are
    // those the painting gives.
    void RepaintDocument();
    // Does the painting that waits, if any.
    void PaintWaitingDocument();
    // How many times the whole document has been painted into the back buffer.
    int DocumentPaints() const { return documentPaints_; }
    // After the view moved by (dx, dy) pixels: moves the back buffer's pixels along and paints
    // again only the strips that came into view, reaching 3 pixels into the moved pixels, then
    // shows it. A move by a whole view or more paints everything again.
    void RepaintScrolled(int32_t dx, int32_t dy);
    // Paints the document again within a rectangle of the paint box (right and bottom outside);
    // the back buffer keeps what is drawn elsewhere.
    void RepaintDocumentRect(const model::PixelRect& rect);

    // --- the current tool's handlers -------------------------------------------------------------
    MouseButtonCallback MouseDownHandler;
    MouseMoveCallback MouseMoveHandler;
    MouseButtonCallback MouseUpHandler;
    void ClearMouseHandlers();
    void PaintBoxMouseDown(int button, int shift, int x, int y);
    void PaintBoxMouseMove(int shift, int x, int y);
    void PaintBoxMouseUp(int button, int shift, int x, int y);

    // --- scrolling ----------------------------------------------------------------------------------
    bool Panning = false;
    // The pan in progress was started with the middle button (which any tool allows).
    bool PanningWithMiddle = false;
    bool TrackScrolling = false;
    // The window's undo history (none until the window has one), where the frame records its
    // scrolls, and the window's record of the last trackbar positions.
    model::THistoryList* History = nullptr;
    QSlider* LastTrackBar = nullptr;
    int32_t TrackBarPositions[2] = {0, 0};

    // Sets both trackbar ranges from extents and the positions, with scrolling off.
    void SetTrackBars(const model::DShapeExtents& extents, int32_t horizontal, int32_t vertical);
    void ScrollByTrackBar(QSlider* trackbar);
    void ScrollToTrackBars();
    // The view offset in pixels of a trackbar position on one axis (0 horizontal, 1 vertical).
    int32_t ViewOffsetOf(int orientation, int32_t position) const;

    // Lays out the children (`FrameResize`).
    void FrameResize();
    // The paint box made its back buffer anew for its new size: the document is painted on it,
    // once the layout is done when the frame's layout resized the box.
    void PaintBoxResized();
    // The paint box is being painted on the screen.
    void PaintBoxPainting();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The back buffer is seen: the paint box is visible and has been painted at least once.
    bool bufferSeen() const;
    // Clears the back buffer and paints the whole document into it.
    void paintDocument();
    // Sets in the view what painting sets before it draws, drawing nothing.
    void placeView();
    // Clears one strip of the back buffer and paints the document into it alone.
    void paintStrip(const model::PixelRect& strip);

    DBevel* bvlLeft_ = nullptr;
    DBevel* bvlRight_ = nullptr;
    DBevel* bvlTop_ = nullptr;
    DBevel* bvlBottom_ = nullptr;
    QWidget* pnlPaint_ = nullptr;
    TPaintBox* paintBox_ = nullptr;
    QSlider* scbrHorz_ = nullptr;
    QSlider* scbrVert_ = nullptr;
    std::unique_ptr<model::DShape> shape_;
    // `FrameResize` is placing the children; the paint box was resized meanwhile.
    bool layingOut_ = false;
    bool paintBoxResized_ = false;
    // The back buffer does not show the document: its painting waits (see `RepaintDocument`).
    bool documentWaits_ = false;
    // The paint box has been painted on the screen.
    bool boxPainted_ = false;
    int documentPaints_ = 0;
};

} // namespace tevra::app
