// TParamPage: the viewer's one page set-up, "Параметры страницы". It holds
// the page offsets every printed graph and report starts from (printer
// device units from the printable area's corner), the orientation, and the
// choice between colour and black-and-white printing of graphs. The values
// are live settings read at print time; "Сохранить по умолчанию" copies them
// into the settings object.
#pragma once

#include "viewer/interfaces/GraphCanvas.h"

#include <QDialog>

class QPrinter;
class QRadioButton;
class QSpinBox;
class QAction;
class QMenu;

namespace viewer {

struct SettingsValues;

// The offsets and their limits, without any widget: the page measures come
// from the printer.
class PageOffsets {
public:
    // Page width and height of a portrait page, in printer units.
    void SetPortraitPage(int width, int height)
    {
        pageWidth_ = width;
        pageHeight_ = height;
    }
    void SetMinimumExtent(int extent) { minimumExtent_ = extent; }
    bool Landscape() const { return landscape_; }
    void SetLandscape(bool landscape) { landscape_ = landscape; }

    // Portrait: page width or height less the minimum extent; landscape
    // exchanges the two.
    int LeftMaximum() const;
    int TopMaximum() const;
    // Offsets clamped to 0 .. their maximum.
    int GetOffsetX();
    int GetOffsetY();
    int RawLeft() const { return left_; }
    int RawTop() const { return top_; }
    void SetOffsets(int left, int top)
    {
        left_ = left;
        top_ = top;
    }
    // Moves both offsets; nothing when either would leave 0 .. maximum.
    bool Move(int dx, int dy);

private:
    int pageWidth_ = 0, pageHeight_ = 0;
    int minimumExtent_ = 100;
    bool landscape_ = false;
    int left_ = 100, top_ = 100;
};

class TParamPage : public QDialog {
public:
    // Takes the offsets, orientation and palette from the settings and sets
    // the printer's orientation.
    TParamPage(QPrinter& printer, SettingsValues& settings, QWidget* parent = nullptr);

    PageOffsets& Offsets() { return offsets_; }
    int GetOffsetX();
    int GetOffsetY();
    bool Landscape() const { return offsets_.Landscape(); }
    void SetColourPrinting(bool colour);
    // The five graph colours for printing: colour or all black.
    const GraphPalette& PrintPalette() const { return colour_ ? kColourPrintPalette : kBlackWhitePalette; }

    // Shows the dialog with the printer set to portrait; OK gives the
    // printer the dialog's orientation and returns true, Cancel puts back
    // the orientation it had. Offsets, orientation flag and palette changed
    // in the dialog stay changed either way. While it shows, the dialog
    // belongs to `opener`'s window (the graph or report window whose menu
    // opened it), which gets the focus back when it closes.
    bool ExecutePageSetup(int minimumExtent, QWidget* opener = nullptr);
    // The same steps around a scripted answer instead of the modal loop
    // (tests and the scripted dialogs): `answer` runs while the dialog would
    // be showing and returns whether OK was pressed.
    bool RunPageSetup(int minimumExtent, const std::function<bool(TParamPage&)>& answer);

    // "Сохранить по умолчанию".
    void SaveDefaults();

    // The dialog's controls, for the scripted answers.
    QRadioButton* LandscapeButton() const { return landscapeButton_; }
    QSpinBox* LeftEdit() const { return leftEdit_; }
    QSpinBox* TopEdit() const { return topEdit_; }
    QAction* ColourAction() const { return colourAction_; }
    QAction* BlackWhiteAction() const { return blackWhiteAction_; }
    QAction* SaveAction() const { return saveAction_; }

    // The preview: the page rectangle inside the paint box.
    QRect PreviewPage() const;
    // Dragging in preview pixels with the cursor chosen at (x, y).
    void BeginDrag(QPoint at);
    void DragTo(QPoint to);
    void EndDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MeasurePage();
    void ShowOffsets();
    void Repaint();
    void PaintPreview(QWidget* box);
    QPoint PreviewPosition() const;
    enum class DragMode { None, Left, Top, Both };
    DragMode CursorAt(QPoint at) const;

    QPrinter& printer_;
    SettingsValues& settings_;
    PageOffsets offsets_;
    bool colour_ = true;
    QWidget* paintBox_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscapeButton_ = nullptr;
    QSpinBox* leftEdit_ = nullptr;
    QSpinBox* topEdit_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* colourAction_ = nullptr;
    QAction* blackWhiteAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    DragMode drag_ = DragMode::None;
    QPoint dragFrom_;
    bool showingValues_ = false;
};

} // namespace viewer
