// The graph window (see GraphForm.h).
#include "GraphForm.h"

#include "ChangeDpiStep.h"
#include "GraphPreview.h"
#include "GraphWidgets.h"
#include "PaintPressure.h"
#include "PaintSpeed.h"
#include "PaintTemperature.h"
#include "QtGraphCanvas.h"
#include "viewer/network/NumberText.h"
#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/reportdata/ReportMessages.h"
#include "viewer/settings/KwDefault.h"

#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintStart.h"
#include "gui/qtsupport/MaximisedWindow.h"
#include "platform/ui/UiServices.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// Length of one blink phase: marked items switch palette every half second.
constexpr int kTimerInterval = 500; // ms
// Passed to the page set-up dialog as its minimum extent.
constexpr int kMinimumExtent = 100;
// Point size of the graph's texts and node table on paper.
constexpr int kTableFontSize = 8;

// Used only when the services give no settings and no viewer settings exist. It is one static
// object shared by all such windows, so SaveDefaults in one of them changes what the next one
// starts with.
SettingsValues& DefaultSettings()
{
    static SettingsValues defaults = [] {
        SettingsValues v;
        for (GraphResolution& r : v.resolution)
            r = {kDefaultDotsPerInch, kDefaultResolutionStep, 0};
        v.scaleIndex = {3, 3, 3};
        return v;
    }();
    return defaults;
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The graph window's boxes have no caption of their own: they take the program's title.
void ShowError(std::string_view text)
{
    tevra::currentUiServices().showError(kViewerCaption, text);
}

} // namespace

// Builds the preview's file name. Example: first "Узел 1" gives "Узел 1 ... " (11 characters,
// within the 15 limit), then last "K3" and 'p' give "Узел 1 ... K3p". A first name of 15 or more
// characters loses the " ... " entirely. The letter is picked by kind, in the same order as
// Caption's titles.
QString GraphPageFileName(const QString& first, const QString& last, GraphKind kind)
{
    static const char suffixes[] = {'p', 't', 'v'};
    const QString name = (first + " ... ").left(15) + last;
    return name.left(25) + QChar(suffixes[kind]);
}

// --- creation -------------------------------------------------------------------

TGraphForm::TGraphForm(GraphKind kind, const TStructure& network, const TWay& way, const GraphServices& services,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), kind_(kind), network_(network), way_(way), services_(services)
{
    SettingsValues* programSettings = services.viewer != nullptr ? services.viewer->Settings() : nullptr;
    // Settings are taken from the services first, then from the viewer, then from the shared
    // defaults.
    settings_ = services.settings != nullptr ? services.settings
                                             : (programSettings != nullptr ? programSettings : &DefaultSettings());
    switch (kind) {
    case kPressureGraph: {
        auto p = std::make_unique<TPaintPressure>(network, way);
        // pressure_ is a non-owning typed view of the same painter, null for the other kinds.
        // Later code tests it to reach the pressure-only switches.
        pressure_ = p.get();
        painter_ = std::move(p);
        break;
    }
    case kTemperatureGraph:
        painter_ = std::make_unique<TPaintTemperature>(network, way);
        break;
    default:
        painter_ = std::make_unique<TPaintSpeed>(network, way);
        break;
    }
    // The window is deleted on close, and the destructor emits graphClosed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    trackBar_ = new QSlider(Qt::Horizontal, this);
    trackBar_->setFocusPolicy(Qt::NoFocus); // the track bar gives the focus back
    // The filter sends the track bar's keys to keyPressEvent. Range 0..0 holds until UpdateScroll
    // sets the graph's pixel length.
    trackBar_->installEventFilter(this);
    trackBar_->setRange(0, 0);
    connect(trackBar_, &QSlider::valueChanged, this, [this](int position) { TrackBarChange(position); });

    // The area shows areaImage_, which RenderScreen and DrawMarksOnScreen redraw.
    area_ = new GraphArea(areaImage_, this);
    header_ = new NodeTableHeader(this);
    header_->relayout = [this] { header_->SetSections(painter_->SectionWidths(), painter_->HeaderTexts()); };

    timer_.setInterval(kTimerInterval);
    connect(&timer_, &QTimer::timeout, this, [this] { BlinkTick(); });

    // The scale starts at 3 so that ApplySettings has a scale item to check before moving to the
    // saved scale.
    painter_->scaleIndex = 3;
    BuildMenu();
    // Header texts are measured in the window font before the first render needs them.
    MeasureHeaderTexts();
    const int headerHeight = 4 * fontMetrics().height() + 14;
    header_->setFixedHeight(headerHeight);
    setWindowTitle(Caption());
    // ApplySettings looks items up by name, so it must follow BuildMenu. Through SetScale it also
    // draws the graph for the first time.
    ApplySettings();
    resize(1000, 700);
}

TGraphForm* TGraphForm::CreatePressure(const TStructure& network, const TWay& way, float staticLevel,
                                       const GraphServices& services, QWidget* parent)
{
    auto* form = new TGraphForm(kPressureGraph, network, way, services, parent);
    form->staticLevel_ = staticLevel;
    // pressure_ is non-null here because the form was built as a pressure graph.
    form->pressure_->ComputeLossProfiles();
    return form;
}

TGraphForm* TGraphForm::CreateTemperature(const TStructure& network, const TWay& way, const GraphServices& services,
                                          QWidget* parent)
{
    return new TGraphForm(kTemperatureGraph, network, way, services, parent);
}

TGraphForm* TGraphForm::CreateSpeed(const TStructure& network, const TWay& way, const GraphServices& services,
                                    QWidget* parent)
{
    return new TGraphForm(kSpeedGraph, network, way, services, parent);
}

TParamPage* TGraphForm::PageSetupInUse()
{
    // Without a viewer there is no page set-up. PageSetup then does nothing, and PreparePaper uses
    // zero offsets and the colour palette.
    return services_.viewer != nullptr ? services_.viewer->EnsurePageSetup() : nullptr;
}

QPrinter& TGraphForm::Printer()
{
    return PrinterOf(services_.viewer);
}

PrintDialogs& TGraphForm::Dialogs() const
{
    return services_.viewer != nullptr ? services_.viewer->Dialogs() : PlatformPrintDialogs();
}

TGraphForm::~TGraphForm()
{
    // The blink timer is stopped before listeners hear of the close.
    timer_.stop();
    emit graphClosed(this, kind_);
}

QString TGraphForm::Caption() const
{
    // Indexed by kind_. The route's first and last node names are appended when the route is not
    // empty.
    static const char* titles[] = {
        "Пьезометрический график: ", "График изменения температуры: ", "График изменения скорости: "};
    QString caption = Utf8(titles[kind_]);
    if (way_.Count() > 0) {
        caption += QString::fromStdString(NameText(way_.Items().front()->Name())) + " ... " +
                   QString::fromStdString(NameText(way_.Items().back()->Name()));
    }
    return caption;
}

// The item's check writes straight into the bool it was given, then redraws. The item is
// registered in items_ under its name.
void TGraphForm::AddSwitch(QMenu* menu, const char* name, const char* caption, bool* target)
{
    QAction* item = menu->addAction(Utf8(caption));
    item->setObjectName(name);
    item->setCheckable(true);
    items_[name] = item;
    connect(item, &QAction::triggered, this, [this, target](bool checked) {
        *target = checked;
        Redraw();
    });
}

void TGraphForm::BuildMenu()
{
    menu_ = new QMenu(this);
    // Every item is registered in items_ by object name. BuildMenu, ApplySettings and SaveDefaults
    // find items by these names.
    auto add = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* item = menu->addAction(Utf8(caption));
        item->setObjectName(name);
        items_[name] = item;
        return item;
    };
    connect(add(menu_, "N5", "Опции"), &QAction::triggered, this, [this] { Options(); });
    QMenu* scales = menu_->addMenu(Utf8("Масштаб"));
    // One checkable item per scale, named Scale0, Scale1 and so on. Choosing one calls SetScale.
    for (int i = 0; i < kScaleCount; ++i) {
        QAction* item = scales->addAction(Utf8(kScaleCaptions[static_cast<std::size_t>(i)]));
        item->setCheckable(true);
        item->setObjectName(QString("Scale%1").arg(i));
        scaleItems_[static_cast<std::size_t>(i)] = item;
        items_[item->objectName()] = item;
        connect(item, &QAction::triggered, this, [this, i] { SetScale(i); });
    }
    QMenu* show = menu_->addMenu(Utf8("Показать"));
    TPaint& p = *painter_;
    // The temperature and speed graphs hide the pressure graph's items; their
    // checks go to switches nothing reads.
    bool* unused = unusedSwitches_.data();
    // For the pressure graph the switch points into the pressure painter; for the others it points
    // into unusedSwitches_.
    AddSwitch(show, "NOtmDiaf", "Потери в диафрагме", pressure_ ? &pressure_->orificeLabelsSwitch : &unused[6]);
    AddSwitch(show, "MenuNapF", "Напоры (подающая)", &p.supplySwitch);
    AddSwitch(show, "MenuNapB", "Напоры (обратная)", &p.returnSwitch);
    AddSwitch(show, "MenuGeoOtm", "Геодезические отметки", pressure_ ? &pressure_->groundSwitch : &unused[0]);
    AddSwitch(show, "MenuHeightBuildings", "Высота зданий", pressure_ ? &pressure_->buildingHeightsSwitch : &unused[1]);
    QAction* separator1 = show->addSeparator();
    separator1->setObjectName("Separator1");
    QAction* violations = add(show, "N6", "Нарушения:");
    violations->setCheckable(true);
    // This item flips the painter's flag itself instead of taking the action's check, then sets
    // the check to match. UpdateTimer starts blinking if the window is active.
    connect(violations, &QAction::triggered, this, [this] {
        painter_->violationsSwitch = !painter_->violationsSwitch;
        UpdateTimer();
        items_["N6"]->setChecked(painter_->violationsSwitch);
        Redraw();
    });
    AddSwitch(show, "NOporojSO", "      Опорожнение СО", pressure_ ? &pressure_->emptyingCheck : &unused[2]);
    AddSwitch(show, "NPrTrub", "      Прочность местных систем",
              pressure_ ? &pressure_->localStrengthCheck : &unused[3]);
    AddSwitch(show, "NPrMestSys", "      Располагаемый напор", pressure_ ? &pressure_->availableHeadCheck : &unused[4]);
    QAction* separator2 = show->addSeparator();
    separator2->setObjectName("Separator2");
    // A heading for the items below; it is disabled, so it cannot be chosen.
    add(show, "MenuBreaches", "Ограничения")->setEnabled(false);
    AddSwitch(show, "NProc_Otm", "      Прочность трубопровода", pressure_ ? &pressure_->strengthSwitch : &unused[5]);
    AddSwitch(show, "NRestrictF", "      Вскипание теплоносителя по подающей", &p.supplyLimitSwitch);
    AddSwitch(show, "NRestrictB", "      Вскипание теплоносителя  по обратной", &p.returnLimitSwitch);
    AddSwitch(show, "NGeoOtm_5", "      Завоздушивание", pressure_ ? &pressure_->airlockSwitch : &unused[5]);
    // Separators are registered so that the temperature graph can hide them by name.
    items_["Separator1"] = separator1;
    items_["Separator2"] = separator2;
    menu_->addSeparator();
    connect(add(menu_, "CanPrint", "Печать"), &QAction::triggered, this, [this] { Print(); });
    connect(add(menu_, "N11", "Предварительный просмотр"), &QAction::triggered, this, [this] { Preview(); });
    connect(add(menu_, "PageSetup", "Параметры страницы"), &QAction::triggered, this, [this] { PageSetup(); });
    connect(add(menu_, "PrinterSetup", "Параметры принтера"), &QAction::triggered, this, [this] { PrinterSetup(); });
    menu_->addSeparator();
    connect(add(menu_, "N4", "Сохранить по умолчанию"), &QAction::triggered, this, [this] { SaveDefaults(); });

    // Items only the pressure graph shows.
    for (const char* name : {"NProc_Otm", "NGeoOtm_5", "NOtmDiaf", "NOporojSO", "NPrTrub", "NPrMestSys"}) {
        // The pressure-only items are hidden on the other kinds of graph.
        items_[name]->setVisible(kind_ == kPressureGraph);
    }
    if (kind_ == kTemperatureGraph) {
        items_["MenuNapF"]->setText(Utf8("Температура (подающая)"));
        items_["MenuNapB"]->setText(Utf8("Температура (обратная)"));
        // The temperature graph keeps only the two curve switches besides the common items.
        for (const char* name : {"MenuGeoOtm", "MenuBreaches", "MenuHeightBuildings", "NRestrictF", "NRestrictB", "N6",
                                 "Separator1", "Separator2"}) {
            items_[name]->setVisible(false);
        }
    } else if (kind_ == kSpeedGraph) {
        items_["MenuNapF"]->setText(Utf8("Скорость (подающая)"));
        items_["MenuNapB"]->setText(Utf8("Скорость (обратная)"));
        items_["MenuBreaches"]->setText(Utf8("Ограничения скорости"));
        items_["NRestrictF"]->setText(Utf8("по подающей"));
        items_["NRestrictB"]->setText(Utf8("по обратной"));
        items_["N6"]->setText(Utf8("Нарушения"));
        items_["MenuGeoOtm"]->setVisible(false);
        items_["MenuHeightBuildings"]->setVisible(false);
    }
}

QAction* TGraphForm::Item(const QString& name) const
{
    // Unlike items_[name], this lookup does not insert an entry and returns null for unknown
    // names.
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

void TGraphForm::ApplySettings()
{
    const GraphResolution& resolution = settings_->resolution[static_cast<std::size_t>(kind_)];
    painter_->dotsPerInch = resolution.dotsPerInch;
    // Pixels per mm are dots per inch divided by 25. Example: 100 dpi gives 4 px/mm.
    painter_->pixelsPerMm = static_cast<float>(resolution.dotsPerInch) / 25.0f;
    scrollStep_ = resolution.step;

    auto set = [this](const char* name, std::uint8_t value) {
        QAction* item = items_[name];
        // setChecked does not emit triggered, so the painter's flags below must be set separately
        // from the checks.
        item->setChecked(value != 0);
    };
    TPaint& p = *painter_;
    if (kind_ == kPressureGraph) {
        const PressureSwitches& s = settings_->pressure;
        set("N6", s.N6);
        set("NRestrictF", s.NRestrictF);
        set("NRestrictB", s.NRestrictB);
        set("NProc_Otm", s.NProc_Otm);
        set("NGeoOtm_5", s.NGeoOtm_5);
        set("MenuNapF", s.MenuNapF);
        set("MenuNapB", s.MenuNapB);
        set("MenuGeoOtm", s.MenuGeoOtm);
        set("MenuHeightBuildings", s.MenuHeightBuildings);
        set("NOtmDiaf", s.NOtmDiaf);
        set("NOporojSO", s.NOporojSO);
        set("NPrTrub", s.NPrTrub);
        set("NPrMestSys", s.NPrMestSys);
        p.violationsSwitch = s.N6 != 0;
        p.supplyLimitSwitch = s.NRestrictF != 0;
        p.returnLimitSwitch = s.NRestrictB != 0;
        pressure_->strengthSwitch = s.NProc_Otm != 0;
        pressure_->airlockSwitch = s.NGeoOtm_5 != 0;
        p.supplySwitch = s.MenuNapF != 0;
        p.returnSwitch = s.MenuNapB != 0;
        pressure_->groundSwitch = s.MenuGeoOtm != 0;
        pressure_->buildingHeightsSwitch = s.MenuHeightBuildings != 0;
        pressure_->orificeLabelsSwitch = s.NOtmDiaf != 0;
        pressure_->emptyingCheck = s.NOporojSO != 0;
        pressure_->localStrengthCheck = s.NPrTrub != 0;
        pressure_->availableHeadCheck = s.NPrMestSys != 0;
    } else if (kind_ == kTemperatureGraph) {
        set("MenuNapF", settings_->temperature.MenuNapF);
        set("MenuNapB", settings_->temperature.MenuNapB);
        p.supplySwitch = settings_->temperature.MenuNapF != 0;
        p.returnSwitch = settings_->temperature.MenuNapB != 0;
    } else {
        const SpeedSwitches& s = settings_->speed;
        set("N6", s.N6);
        set("NRestrictF", s.NRestrictF);
        set("NRestrictB", s.NRestrictB);
        set("MenuNapF", s.MenuNapF);
        set("MenuNapB", s.MenuNapB);
        p.violationsSwitch = s.N6 != 0;
        p.supplyLimitSwitch = s.NRestrictF != 0;
        p.returnLimitSwitch = s.NRestrictB != 0;
        p.supplySwitch = s.MenuNapF != 0;
        p.returnSwitch = s.MenuNapB != 0;
    }
    // Checks the constructor's scale item first, because SetScale unchecks the old item. The saved
    // index is then clamped to the known scales; SetScale keeps the old scale if the saved one is
    // too small.
    scaleItems_[static_cast<std::size_t>(painter_->scaleIndex)]->setChecked(true);
    SetScale(std::clamp<int>(settings_->scaleIndex[static_cast<std::size_t>(kind_)], 0, kScaleCount - 1));
}

// --- scale, scroll, keys ----------------------------------------------------------

QSize TGraphForm::PaintBoxSize() const
{
    // The paint box is as wide as the screen less 96 pixels (1024 if no screen is known), not as
    // wide as the window. Its height is the window's height less the header, the track bar and 20
    // pixels; both sizes are at least 1.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->geometry().width() : 1024;
    const int h = height() - header_->height() - trackBar_->sizeHint().height() - 20;
    return {std::max(screenWidth - 96, 1), std::max(h, 1)};
}

void TGraphForm::SetScale(int index)
{
    const int old = painter_->scaleIndex;
    painter_->scaleIndex = index;
    // A scale is kept only if the route's length comes out as at least one pixel. Otherwise the
    // old scale is restored and an error is shown.
    if (painter_->LengthToPixels(way_.Length()) > 0) {
        scaleItems_[static_cast<std::size_t>(old)]->setChecked(false);
        scaleItems_[static_cast<std::size_t>(index)]->setChecked(true);
        UpdateScroll();
    } else {
        painter_->scaleIndex = old;
        ShowError(kScaleTooSmallMessage);
    }
}

void TGraphForm::UpdateScroll()
{
    const int pixels = painter_->LengthToPixels(way_.Length());
    // Keep the view's relative place; a track bar without a range has no
    // place to keep (and would divide by zero).
    if (trackMaximum_ > 0) {
        // Example: the old length was 1000 pixels and the new is 2000, so the ratio is 2 and a
        // scroll of 150 becomes 300.
        const double ratio = static_cast<double>(pixels) / trackMaximum_;
        const int oldScroll = painter_->scroll;
        painter_->scroll = static_cast<int>(std::nearbyint(painter_->scroll * ratio));
        if (oldScroll != 0)
            lastTrackPosition_ = static_cast<int>(std::nearbyint(lastTrackPosition_ * ratio));
    } else {
        painter_->scroll = 0;
        lastTrackPosition_ = 0;
    }
    Redraw();
    // Updated only after the redraw, so that the next call scales from this length.
    trackMaximum_ = pixels;
    // The blocker keeps setRange and setValue from calling TrackBarChange, which would add their
    // difference to the scroll a second time.
    const QSignalBlocker block(trackBar_);
    trackBar_->setRange(0, pixels);
    if (pixels > PaintBoxSize().width() - 5) {
        trackBar_->setValue(painter_->scroll);
        // Taken from the bar because setValue clamps to the range.
        lastTrackPosition_ = trackBar_->value();
        trackBar_->show();
        setFocus();
    } else {
        // A graph that fits in the paint box, within 5 pixels, has no track bar.
        trackBar_->hide();
    }
}

void TGraphForm::TrackBarChange(int position)
{
    if (position == lastTrackPosition_)
        return;
    // The scroll moves by the bar's difference, not to its value. Example: last 100, new 130 moves
    // the graph 30 pixels.
    painter_->scroll += position - lastTrackPosition_;
    lastTrackPosition_ = position;
    Redraw();
}

void TGraphForm::SetGraphDpi(int dotsPerInch)
{
    painter_->dotsPerInch = static_cast<std::uint16_t>(dotsPerInch);
    painter_->pixelsPerMm = static_cast<float>(dotsPerInch) / 25.0f;
    // The same scale is applied again, so the scroll and track bar follow the new pixel length. If
    // that scale now gives no pixels, an error is shown and the scale stays.
    SetScale(painter_->scaleIndex);
}

void TGraphForm::keyPressEvent(QKeyEvent* event)
{
    // Keypad plus and minus change the scale; the main keyboard's plus and minus fall through to
    // QWidget.
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Home:
        // Home moves the bar even while it is hidden; the move reaches the scroll through
        // TrackBarChange.
        trackBar_->setValue(0);
        return;
    case Qt::Key_Plus:
        if (keypad) {
            if (painter_->scaleIndex < kScaleCount - 1)
                SetScale(painter_->scaleIndex + 1);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (keypad) {
            if (painter_->scaleIndex > 0)
                SetScale(painter_->scaleIndex - 1);
            return;
        }
        break;
    case Qt::Key_End:
        if (trackBar_->isVisibleTo(this))
            trackBar_->setValue(trackBar_->maximum());
        return;
    case Qt::Key_Left:
        if (trackBar_->isVisibleTo(this))
            trackBar_->setValue(trackBar_->value() - scrollStep_);
        return;
    case Qt::Key_Right:
        if (trackBar_->isVisibleTo(this))
            trackBar_->setValue(trackBar_->value() + scrollStep_);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == trackBar_ && event->type() == QEvent::KeyPress) {
        // The key is swallowed, so the slider's own key handling never runs.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphForm::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens at the mouse pointer.
    menu_->exec(event->globalPos());
}

// --- layout and drawing ---------------------------------------------------------------

void TGraphForm::LayoutControls()
{
    const int trackHeight = trackBar_->sizeHint().height();
    trackBar_->setGeometry(0, 0, width(), trackHeight);
    const QSize box = PaintBoxSize();
    // The area runs down to the node table: the value scale's lowest text
    // may reach into the gap under the paint box.
    area_->setGeometry(0, trackHeight, width(), box.height() + 20);
    // The header starts 10 pixels below the paint box, which itself starts 10 pixels below the
    // track bar. It is at least screen-wide and may be wider than the window.
    header_->setGeometry(0, trackHeight + 10 + box.height() + 10, std::max(width(), box.width() + 96),
                         header_->height());
}

void TGraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
    Redraw();
}

void TGraphForm::Redraw()
{
    RenderScreen();
    area_->update();
}

void TGraphForm::RenderScreen()
{
    const QSize box = PaintBoxSize();
    // The graph goes into the paint box's bitmap, the value scale onto the
    // window left of it; the bitmap is then shown at the paint box's place.
    bitmap_ = QImage(box, QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    // The area image is wider than the paint box by two caption sections and 20 pixels higher.
    areaImage_ = QImage(box.width() + 2 * kCaptionSectionWidth, box.height() + 20, QImage::Format_RGB32);
    areaImage_.fill(Qt::white);
    QPainter window(&areaImage_);
    window.setFont(font());
    {
        QPainter graph(&bitmap_);
        graph.setFont(font());
        QtGraphCanvas windowCanvas(window);
        QtGraphCanvas graphCanvas(graph);
        TPaint& p = *painter_;
        p.canvas = &graphCanvas;
        p.windowCanvas = &windowCanvas;
        p.paintBoxLeft = kCaptionSectionWidth;
        p.paintBoxTop = 10;
        p.leftOffset = 0;
        p.topOffset = 0;
        p.width = box.width();
        p.height = box.height();
        p.printing = false;
        // The graph is drawn in its screen colours whatever the blink phase:
        // only the marked items blink. In the white phase they are drawn
        // over once more, as the blink tick would, so that a repaint between
        // two ticks keeps the phase the user sees.
        const bool whitePhase = timer_.isActive() && p.palette != kScreenPalette;
        p.palette = kScreenPalette;
        p.Paint(staticLevel_);
        if (whitePhase) {
            p.palette = kBlinkPalette;
            p.DrawMarks();
        }
        // The canvases are local, so the painter's pointers are cleared before they go out of
        // scope.
        p.canvas = nullptr;
        p.windowCanvas = nullptr;
    }
    // The bitmap is placed where paintBoxLeft and paintBoxTop put the paint box.
    window.drawImage(kCaptionSectionWidth, 10, bitmap_);
    header_->SetSections(painter_->SectionWidths(), painter_->HeaderTexts());
}

void TGraphForm::DrawMarksOnScreen()
{
    // Before the first render there are no images to draw the marks on.
    if (bitmap_.isNull() || areaImage_.isNull())
        return;
    {
        QPainter graph(&bitmap_);
        graph.setFont(font());
        QtGraphCanvas canvas(graph);
        painter_->canvas = &canvas;
        painter_->DrawMarks();
        painter_->canvas = nullptr;
    }
    // The redrawn bitmap is copied into the area image, and the painter is ended before the area
    // repaints.
    QPainter window(&areaImage_);
    window.drawImage(kCaptionSectionWidth, 10, bitmap_);
    window.end();
    area_->update();
}

// --- blinking ----------------------------------------------------------------------

bool TGraphForm::BlinkWanted() const
{
    return active_ && painter_->violationsSwitch;
}

void TGraphForm::UpdateTimer()
{
    // This only starts the timer. Stopping is left to BlinkTick, which on its next tick puts back
    // the screen palette, redraws the marks and stops, so an inactive window stops blinking within
    // one interval.
    if (BlinkWanted() != timer_.isActive() && BlinkWanted())
        timer_.start();
}

void TGraphForm::BlinkTick()
{
    if (BlinkWanted()) {
        // Each tick swaps the palette and draws only the marks, not the whole graph.
        painter_->palette = painter_->palette == kScreenPalette ? kBlinkPalette : kScreenPalette;
        DrawMarksOnScreen();
    } else {
        painter_->palette = kScreenPalette;
        DrawMarksOnScreen();
        timer_.stop();
    }
}

void TGraphForm::SetActive(bool active)
{
    active_ = active;
    UpdateTimer();
    // The controls are laid out again on each activation.
    if (active)
        LayoutControls();
}

bool TGraphForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        SetActive(true);
    if (event->type() == QEvent::WindowDeactivate)
        SetActive(false);
    return QWidget::event(event);
}

void TGraphForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising the window hides it.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        hide();
}

// --- dialogs -------------------------------------------------------------------------

void TGraphForm::Options()
{
    TChangeDpiStep dialog(this);
    // While the dialog is open, each new resolution reaches the graph through SetGraphDpi. Only
    // the step is taken from its result.
    scrollStep_ = dialog.ShowFor(this, painter_->dotsPerInch, static_cast<std::uint8_t>(scrollStep_));
}

void TGraphForm::PageSetup()
{
    if (TParamPage* page = PageSetupInUse())
        Dialogs().PageSetup(*page, kMinimumExtent, this);
}

void TGraphForm::PrinterSetup()
{
    Dialogs().PrinterSetup(Printer(), this);
}

void TGraphForm::SaveDefaults()
{
    const std::size_t k = static_cast<std::size_t>(kind_);
    // These writes go into settings_, which may be the services' settings, the viewer's, or the
    // shared defaults.
    settings_->scaleIndex[k] = static_cast<std::int16_t>(painter_->scaleIndex);
    settings_->resolution[k].dotsPerInch = painter_->dotsPerInch;
    settings_->resolution[k].step = static_cast<std::uint8_t>(scrollStep_);
    auto on = [this](const char* name) -> std::uint8_t { return items_[name]->isChecked() ? 1 : 0; };
    if (kind_ == kPressureGraph) {
        PressureSwitches& s = settings_->pressure;
        // N6 is taken from the painter's flag; the other switches come from their menu checks.
        s.N6 = painter_->violationsSwitch ? 1 : 0;
        s.NRestrictF = on("NRestrictF");
        s.NRestrictB = on("NRestrictB");
        s.NProc_Otm = on("NProc_Otm");
        s.NGeoOtm_5 = on("NGeoOtm_5");
        s.MenuNapF = on("MenuNapF");
        s.MenuNapB = on("MenuNapB");
        s.MenuGeoOtm = on("MenuGeoOtm");
        s.MenuHeightBuildings = on("MenuHeightBuildings");
        s.NOtmDiaf = on("NOtmDiaf");
        s.NOporojSO = on("NOporojSO");
        s.NPrTrub = on("NPrTrub");
        s.NPrMestSys = on("NPrMestSys");
    } else if (kind_ == kTemperatureGraph) {
        settings_->temperature.MenuNapF = on("MenuNapF");
        settings_->temperature.MenuNapB = on("MenuNapB");
    } else {
        SpeedSwitches& s = settings_->speed;
        s.N6 = painter_->violationsSwitch ? 1 : 0;
        s.NRestrictF = on("NRestrictF");
        s.NRestrictB = on("NRestrictB");
        s.MenuNapF = on("MenuNapF");
        s.MenuNapB = on("MenuNapB");
    }
}

// --- paper ------------------------------------------------------------------------

int TGraphForm::PreparePaper(QPrinter& printer)
{
    TPaint& p = *painter_;
    // A snapshot of the screen layout for RestoreScreen. The timer is stopped so that no blink
    // draws while the paper layout is in use.
    saved_ = {p.pixelsPerMm, p.leftOffset, p.topOffset, p.width, p.height, p.pageWidth, p.scroll, p.palette};
    timer_.stop();
    TParamPage* pageSetup = PageSetupInUse();
    p.palette = pageSetup != nullptr ? pageSetup->PrintPalette() : kColourPrintPalette;

    // Bold faces on both: the graph keeps its proportion to the text.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics printerBold(bold, &printer);
    const QFontMetrics screenBold(bold);
    const int screenWidth = std::max(1, screenBold.horizontalAdvance("151"));
    p.pixelsPerMm =
        p.pixelsPerMm * static_cast<float>(printerBold.horizontalAdvance("151")) / static_cast<float>(screenWidth);
    // The tick is a third of the printer's bold line height, and at least 1.
    p.tick = std::max(1, static_cast<int>(printerBold.height() * 0.33));

    const QFontMetrics printerNormal(font(), &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::string highText = FloatToStrTrimmed(5, p.Axis().high);
    const auto longestCaptionIn = [](const QFontMetrics& metrics) {
        int longest = 0;
        for (const char* caption : kNodeTableCaptions)
            longest = std::max(longest, metrics.horizontalAdvance(Utf8(caption)));
        return longest;
    };
    const int longestCaption = longestCaptionIn(printerNormal);
    // The node table's caption column, in the table's font, also stands left
    // of the graph.
    QFont tableFont = font();
    tableFont.setPointSize(kTableFontSize);
    const QFontMetrics printerTable(tableFont, &printer);
    const int captionColumn = NodeTableCaptionWidth(longestCaptionIn(printerTable), printerTable.height());
    const int offsetX = pageSetup != nullptr ? pageSetup->GetOffsetX() : 0;
    const int offsetY = pageSetup != nullptr ? pageSetup->GetOffsetY() : 0;
    // The left margin is the page offset, plus 5, plus the widest of three things: the value
    // scale's top value with its tick, the longest node caption, and the table's caption column.
    p.leftOffset = offsetX + 5 +
                   std::max({printerNormal.horizontalAdvance(QString::fromStdString(highText)) + p.tick,
                             longestCaption + 3, captionColumn});
    p.width = page.width() - p.leftOffset;
    p.height = page.height();
    p.pageWidth = page.width();
    // A page whose margins leave no width has no room for the graph.
    if (p.width <= 0)
        return 0;

    QFont titleFont = font();
    titleFont.setPointSize(10);
    const QFontMetrics title(titleFont, &printer);
    // The title band is one and a half title lines plus 5 pixels, above the graph's top.
    titleHeight_ = static_cast<int>(std::nearbyint(title.height() * 1.5)) + 5;
    p.topOffset = offsetY + titleHeight_;
    // The node table's texts measured in the table's font on the paper: its rows are as high as
    // its upright texts are long, and the pages start where its columns come out whole.
    QtGraphMetrics tableMetrics(tableFont, &printer);
    // The header texts are rebuilt in the printer's table font, since PrintedTableSpace and
    // PrintPageScrolls depend on them.
    p.BuildHeaderTexts(tableMetrics);
    // Room for the node table under the graph: four and a half title lines, or what the table
    // needs when its gaps have grown with the printer's resolution or its rows hold upright texts.
    const int tableRoom = std::max(static_cast<int>(4.5 * title.height()), p.PrintedTableSpace(printerTable.height()));
    p.height = p.height - tableRoom - p.topOffset - 20;
    p.width -= 10;
    p.printing = true;
    // There is one scroll offset per printed page, and the page count is their number.
    pageScrolls_ = p.PrintPageScrolls(printerTable.height());
    pageCount_ = static_cast<int>(pageScrolls_.size());
    return pageCount_;
}

int TGraphForm::PageScroll(int page) const
{
    // The page is clamped to 1..pageCount_, so page 5 of 3 gives the third page's scroll. A layout
    // without pages gives 0.
    const std::size_t index = static_cast<std::size_t>(std::clamp(page, 1, std::max(pageCount_, 1)) - 1);
    return index < pageScrolls_.size() ? pageScrolls_[index] : 0;
}

void TGraphForm::DrawPage(QPainter& painter, int page, const QString& rightText)
{
    TPaint& p = *painter_;
    QFont titleFont = font();
    titleFont.setPointSize(10);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    const QFontMetrics title(titleFont, painter.device());
    painter.drawText(p.leftOffset, p.topOffset - titleHeight_ + title.ascent(), windowTitle());
    // The right-hand text defaults to "page/count", for example "2/3", and is right-aligned to the
    // graph's right edge.
    const QString text = rightText.isEmpty() ? QString("%1/%2").arg(page).arg(pageCount_) : rightText;
    painter.drawText(p.leftOffset + p.width - title.horizontalAdvance(text),
                     p.topOffset - titleHeight_ + title.ascent(), text);
    QFont graphFont = font();
    graphFont.setPointSize(kTableFontSize);
    painter.setFont(graphFont);
    QtGraphCanvas canvas(painter);
    p.canvas = &canvas;
    // The header texts are rebuilt on this device, so the preview and the printer each get texts
    // measured for them.
    p.BuildHeaderTexts(canvas);
    p.DrawPrintPage(staticLevel_);
    p.canvas = nullptr;
}

void TGraphForm::MeasureHeaderTexts()
{
    // The node table texts are measured in the window's font.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter metrics(&probe);
    metrics.setFont(font());
    QtGraphCanvas canvas(metrics);
    painter_->BuildHeaderTexts(canvas);
}

void TGraphForm::RestoreScreen()
{
    TPaint& p = *painter_;
    // The tick goes back to the screen's constant, not to a saved value, since the snapshot does
    // not hold it. The palette goes back to the screen palette.
    p.tick = kScreenTick;
    p.pixelsPerMm = saved_.pixelsPerMm;
    p.leftOffset = saved_.leftOffset;
    p.topOffset = saved_.topOffset;
    p.width = saved_.width;
    p.height = saved_.height;
    p.pageWidth = saved_.pageWidth;
    p.scroll = saved_.scroll;
    p.palette = kScreenPalette;
    p.printing = false;
    p.canvas = nullptr;
    MeasureHeaderTexts();
    UpdateTimer();
    Redraw();
}

bool TGraphForm::PrintRequestOn(QPainter& painter, QPrinter& printer, const PrintRequest& request)
{
    bool first = true;
    auto page = [&](int number, const QString& rightText, int scroll) {
        // Every page but the first starts a new sheet. A refused sheet returns false, which ends
        // all the loops below.
        if (!first && !printer.newPage())
            return false;
        first = false;
        painter_->scroll = scroll;
        DrawPage(painter, number, rightText);
        return true;
    };
    const int copies = std::max(1, request.copies);
    bool ok = true;
    if (request.range == PrintRequest::Range::Selection) {
        // The current view, converted to the printer's pixels per mm.
        const int scroll = static_cast<int>(
            std::nearbyint(saved_.scroll * painter_->pixelsPerMm / std::max(saved_.pixelsPerMm, 1e-6f)));
        for (int c = 0; c < copies && ok; ++c)
            ok = page(1, Utf8("Выбранный фрагмент"), scroll);
    } else {
        int from = 1, to = pageCount_;
        if (request.range == PrintRequest::Range::Pages) {
            from = std::max(1, request.fromPage);
            // The range is clamped to the laid-out pages. If from ends above to, nothing prints
            // and ok stays true.
            to = std::min(pageCount_, request.toPage);
        }
        // Collated copies run 1,2,3,1,2,3; uncollated ones run 1,1,2,2,3,3.
        if (request.collate) {
            for (int c = 0; c < copies && ok; ++c) {
                for (int n = from; n <= to && ok; ++n)
                    ok = page(n, QString(), PageScroll(n));
            }
        } else {
            for (int n = from; n <= to && ok; ++n) {
                for (int c = 0; c < copies && ok; ++c)
                    ok = page(n, QString(), PageScroll(n));
            }
        }
    }
    return ok;
}

void TGraphForm::Print()
{
    QPrinter& printer = Printer();
    PrintDialogs& dialogs = Dialogs();
    // A cancelled printer dialog returns before anything in the layout changes.
    if (!dialogs.PrinterSetup(printer, this))
        return;
    const int pages = PreparePaper(printer);
    if (pages <= 0) {
        RestoreScreen();
        ShowError(kNoPrintableWidthMessage);
        return;
    }
    const int widthBefore = painter_->width;
    const std::optional<PrintRequest> request = dialogs.Print(printer, pages, this);
    if (!request) {
        RestoreScreen();
        return;
    }
    // The page set-up above was made for the printer and paper as they were.
    const ScreenState kept = saved_;
    painter_->pixelsPerMm = kept.pixelsPerMm;
    painter_->tick = kScreenTick;
    const int pagesAfter = PreparePaper(printer);
    saved_ = kept;
    // If the page width changed in the print dialog (another printer or paper), nothing is printed
    // and the user is told.
    if (pagesAfter <= 0 || painter_->width != widthBefore) {
        RestoreScreen();
        tevra::currentUiServices().showMessage(tevra::MessageKind::Information, kViewerCaption, kPrinterChangedMessage,
                                               tevra::MessageButtons::Ok);
        return;
    }
    // A print that cannot start says why (no printer and no file, a file
    // that cannot be written) and leaves the printer for the next one.
    QPainter painter;
    const std::string failure = tevra::gui::BeginPrinting(painter, printer);
    if (!failure.empty()) {
        ShowError(failure);
    } else {
        // A page the printer refused, or a job that did not come out, is said.
        const bool pagesTaken = PrintRequestOn(painter, printer, *request);
        const std::string fault = tevra::gui::EndPrinting(painter, printer);
        // An end-of-job fault is shown instead of a refused page.
        if (!fault.empty())
            ShowError(fault);
        else if (!pagesTaken)
            ShowError(kPrintErrorMessage);
    }
    RestoreScreen();
}

void TGraphForm::Preview()
{
    QPrinter& printer = Printer();
    const int pages = PreparePaper(printer);
    if (pages <= 0) {
        RestoreScreen();
        ShowError(kNoPrintableWidthMessage);
        return;
    }
    // The route's end names are used only for the preview's file name.
    const QString first = way_.Count() > 0 ? QString::fromStdString(NameText(way_.Items().front()->Name())) : QString();
    const QString last = way_.Count() > 0 ? QString::fromStdString(NameText(way_.Items().back()->Name())) : QString();
    SharedGraphPreview shared(services_.viewer);
    // The services' preview is used when given; otherwise a preview shared through the viewer is
    // used.
    GraphPagePreview& preview = services_.preview != nullptr ? *services_.preview : shared;
    preview.Show(
        this, pages,
        [this](int page, QPainter& painter) {
            // Each page drawn by the preview sets its own scroll first.
            painter_->scroll = PageScroll(page);
            DrawPage(painter, page, QString());
        },
        [this] {
            // Printing from the preview is "Печать" itself, which makes its
            // own paper layout; the preview's layout is made again after it.
            const ScreenState kept = saved_;
            // Print lays out the paper again and restores the screen itself. Afterwards the
            // preview's layout is rebuilt, and saved_ is put back to the screen state from before
            // the preview.
            RestoreScreen();
            Print();
            PreparePaper(Printer());
            saved_ = kept;
        },
        GraphPageFileName(first.trimmed(), last.trimmed(), kind_));
    // Once Show returns, the screen layout is put back.
    RestoreScreen();
}

TGraphForm* OpenGraphWindow(GraphKind kind, const TStructure& network, const TWay& way, const GraphServices& services,
                            QWidget* parent)
{
    TGraphForm* form = nullptr;
    switch (kind) {
    case kPressureGraph:
        // The pressure graph's static level is the network's MaxTop.
        form = TGraphForm::CreatePressure(network, way, network.MaxTop(), services, parent);
        break;
    case kTemperatureGraph:
        form = TGraphForm::CreateTemperature(network, way, services, parent);
        break;
    default:
        form = TGraphForm::CreateSpeed(network, way, services, parent);
        break;
    }
    // Opened maximised, as an engineer reads a graph.
    tevra::gui::ShowMaximised(*form);
    return form;
}

} // namespace viewer
