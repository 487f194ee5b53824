// TGraphForm: the window of one graph along one way (pressure, temperature
// or speed). It owns the painter, scrolls the way with a track bar and the
// keys, changes scale and resolution, switches the graph's elements from
// its pop-up menu, blinks the violation marks every 500 ms while it is
// active, prints, and hands pages to a print preview.
#pragma once

#include "Paint.h"
#include "viewer/settings/SettingsValues.h"

#include "gui/printing/PrintStart.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QPrinter;
class QSlider;

namespace viewer {

class NodeTableHeader;
class GraphArea;
class PrintDialogs;
class TPaintPressure;
class TParamPage;
class ViewerServices;
struct PrintRequest;

// What a graph window needs of a print preview: it shows `pageCount` pages
// modally over `owner`, asks for each page with `drawPage` (on a recorded
// page or the printer) and prints the document with `print`; its "save"
// proposes `pageFileName`. The shared preview (gui/preview) serves unless
// the window is handed another.
class GraphPagePreview {
public:
    virtual ~GraphPagePreview() = default;
    virtual void Show(QWidget* owner, int pageCount, const std::function<void(int page, QPainter& painter)>& drawPage,
                      const std::function<void()>& print, const QString& pageFileName) = 0;
};

// What a graph window is handed by the one that makes it (the graph hook,
// a test, a tool); each part may be left out.
struct GraphServices {
    // The viewer's shared services: the settings object, the page set-up
    // and the print dialogs. Without them the window has no page set-up and
    // prints through the platform's dialogs.
    ViewerServices* viewer = nullptr;
    // The scales and switches the window starts from and saves to; without
    // them the viewer's settings object, or built-in values.
    SettingsValues* settings = nullptr;
    // The print preview; without it the shared one.
    GraphPagePreview* preview = nullptr;
};

// The name the preview proposes for a graph's page files: the first object's
// name and " ... " (cut to 15 characters together), the last object's name
// (the whole cut to 25), then "p", "t" or "v" for the pressure, temperature
// or speed graph. Names and result in UTF-8.
QString GraphPageFileName(const QString& first, const QString& last, GraphKind kind);

// Texts the window shows.
inline constexpr const char* kScaleTooSmallMessage =
    "Слишком маленький маштаб или слишком маленькое разрешение графика";
inline constexpr const char* kPrinterChangedMessage = tevra::gui::kPrinterChangedMessage;
inline constexpr const char* kPrintErrorMessage = "Произошла ошибка печати";
// A page whose margins leave no room for the graph cannot be printed.
inline constexpr const char* kNoPrintableWidthMessage =
    "Отступы страницы не оставляют места для графика: уменьшите отступ слева";

class TGraphForm : public QWidget {
    Q_OBJECT

public:
    // One constructor per graph kind.
    static TGraphForm* CreatePressure(const TStructure& network, const TWay& way, float staticLevel,
                                      const GraphServices& services = {}, QWidget* parent = nullptr);
    static TGraphForm* CreateTemperature(const TStructure& network, const TWay& way, const GraphServices& services = {},
                                         QWidget* parent = nullptr);
    static TGraphForm* CreateSpeed(const TStructure& network, const TWay& way, const GraphServices& services = {},
                                   QWidget* parent = nullptr);
    ~TGraphForm() override;

    GraphKind Kind() const { return kind_; }
    TPaint& Painter() { return *painter_; }
    QMenu* PopupMenu() const { return menu_; }
    // A menu item by its name ("MenuNapF", "N6", "CanPrint", ...).
    QAction* Item(const QString& name) const;
    QSlider* TrackBar() const { return trackBar_; }
    NodeTableHeader* Header() const { return header_; }
    int PageCount() const { return pageCount_; }
    QSize PaintBoxSize() const;
    // The drawn area (value scale and graph) as the window shows it.
    const QImage& AreaImage() const { return areaImage_; }

    // Scale index 0..10; refuses a scale that leaves the way no pixels.
    void SetScale(int index);
    void UpdateScroll();
    // The resolution dialog's message: dots per inch, then the scale again.
    void SetGraphDpi(int dotsPerInch);
    // The window becomes active or inactive (starts or stops the blinking).
    void SetActive(bool active);
    // One tick of the blink timer.
    void BlinkTick();
    // Redraws the graph into the window's image and shows it.
    void Redraw();

    // "Печать", "Предварительный просмотр", "Параметры страницы",
    // "Параметры принтера", "Опции", "Сохранить по умолчанию".
    void Print();
    void Preview();
    void PageSetup();
    void PrinterSetup();
    void Options();
    void SaveDefaults();

    // Prints the pages of a request with a painter begun on the printer
    // (after the page set-up for paper); false when the printer refused a
    // new page. The caller ends the job.
    bool PrintRequestOn(QPainter& painter, QPrinter& printer, const PrintRequest& request);
    // Sets the painter up for paper on that printer: page count, or 0 when
    // the page leaves no width for the graph.
    int PreparePaper(QPrinter& printer);
    // Draws page `page` of the prepared paper layout.
    void DrawPage(QPainter& painter, int page, const QString& rightText);
    // Where page `page` (from 1) of the prepared paper layout starts along the way.
    int PageScroll(int page) const;
    // Puts back the screen state after printing or preview.
    void RestoreScreen();

signals:
    // Sent to the owner when the window goes.
    void graphClosed(TGraphForm* form, int kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGraphForm(GraphKind kind, const TStructure& network, const TWay& way, const GraphServices& services,
               QWidget* parent);
    // The page set-up, made on first use; nullptr without one.
    TParamPage* PageSetupInUse();
    // The viewer's printer with the page set-up made (ViewerServices::Printer).
    QPrinter& Printer();
    PrintDialogs& Dialogs() const;
    void BuildMenu();
    void AddSwitch(QMenu* menu, const char* name, const char* caption, bool* target);
    void ApplySettings();
    void TrackBarChange(int position);
    void UpdateTimer();
    bool BlinkWanted() const;
    void LayoutControls();
    void RenderScreen();
    void MeasureHeaderTexts();
    void DrawMarksOnScreen();
    QString Caption() const;

    GraphKind kind_;
    const TStructure& network_;
    const TWay& way_;
    GraphServices services_;
    SettingsValues* settings_;
    std::unique_ptr<TPaint> painter_;
    TPaintPressure* pressure_ = nullptr;
    float staticLevel_ = 0;

    QSlider* trackBar_ = nullptr;
    GraphArea* area_ = nullptr;
    NodeTableHeader* header_ = nullptr;
    QMenu* menu_ = nullptr;
    std::map<QString, QAction*> items_;
    std::array<QAction*, kScaleCount> scaleItems_{};
    QTimer timer_;
    std::array<bool, 8> unusedSwitches_{};

    bool active_ = false;
    int scrollStep_ = 20;
    int lastTrackPosition_ = 0;
    int trackMaximum_ = 0;
    int pageCount_ = 0;
    // The scroll of each printed page (TPaint::PrintPageScrolls) of the paper last laid out.
    std::vector<int> pageScrolls_;
    int titleHeight_ = 0;
    QImage bitmap_;    // the paint box's drawing
    QImage areaImage_; // the value scale and the bitmap, as shown

    // Screen state kept while printing.
    struct ScreenState {
        float pixelsPerMm;
        int leftOffset, topOffset, width, height, pageWidth, scroll;
        GraphPalette palette;
    } saved_{};
};

// Opens the graph window of one kind for a way and shows it: the way list's
// pressure, temperature and speed commands call this. The pressure graph
// gets the network's static level (TStructure::MaxTop). The network and the
// way must outlive the window, which deletes itself when closed.
TGraphForm* OpenGraphWindow(GraphKind kind, const TStructure& network, const TWay& way, const GraphServices& services,
                            QWidget* parent = nullptr);

} // namespace viewer
