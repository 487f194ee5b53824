// The cards as the editor opens them: a copy of the product's demo scheme in the real editor
// window, the card tool pressed on an object (the local resistances through the passport's
// "Изменить", the common data through its command). A copy between the pipes on the passport
// followed by an edit on the local resistances card keeps that edit (read back with
// python3-dbfread); a key typed on a card that was just opened, without a click, goes into no
// control and leaves every table as it was; the lookup lists of two catalogue fields show both,
// as the catalogue holds them (read with python3-dbfread), in pictures for a person to look at.
#include "editor/app/main/tests/DemoWindowFixture.h"

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DBLookupList.h"
#include "editor/cards/dataaware/LookupColumns.h"
#include "editor/cards/pos/CardPos.h"
#include "editor/cards/testsupport/BoundFieldName.h"
#include "editor/cards/uch/CardPassUCH.h"
#include "editor/cards/uchms/CardUCH_MS.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/InLineObjects.h"
#include "platform/bytes/AsciiCase.h"
#include "tevra/dbf/table.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <fstream>
#include <sstream>

namespace tevra::cards {
namespace {

using namespace tevra::model;
using app::testing::oem;
using app::testing::Shown;
namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Lines of an outside program's output.
std::vector<std::string> outputLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return lines;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Where the pictures go for a person to look at.
QString picturePath(const std::string& name)
{
    QDir dir(QString::fromUtf8(TEVRA_BINARY_DIR));
    dir.mkpath("test-output/cards");
    return dir.filePath(QString::fromStdString("test-output/cards/" + name));
}

// The screen as it shows the card (under Xvfb, QT_QPA_PLATFORM=xcb, the whole screen; offscreen
// the card's window), in test-output/cards and in TEVRA_SHOTS_DIR when it is set.
void screenPicture(QWidget& card, const std::string& name)
{
    QCoreApplication::processEvents(); // what is still to be drawn is drawn first
    const QPixmap picture = QGuiApplication::platformName() == QStringLiteral("xcb")
                                ? QGuiApplication::primaryScreen()->grabWindow(0)
                                : card.grab();
    picture.save(picturePath(name));
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        picture.save(QString::fromUtf8(shots) + QStringLiteral("/") + QString::fromStdString(name));
}

// The message boxes as the user meets them: a box has the keyboard focus while it is shown, so
// the control that had it loses it, and hears of that, first. A box shown meanwhile takes it from
// the first box, not from the control again.
class FocusTakingUiServices : public ScriptedUiServices {
public:
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override
    {
        const MessageAnswer answer = ScriptedUiServices::showMessage(kind, caption, text, buttons);
        if (showing_)
            return answer;
        // The control with the focus in the modal card (the offscreen platform may leave the
        // card's window inactive, so the application's focus widget is not asked).
        QWidget* modal = QApplication::activeModalWidget();
        if (QWidget* focused = modal != nullptr ? modal->focusWidget() : QApplication::focusWidget()) {
            showing_ = true;
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(focused, &out);
            showing_ = false;
        }
        return answer;
    }

private:
    bool showing_ = false;
};

// The card's edit of the field, its page brought to the front.
DBEdit* editOf(QWidget& card, const char* field)
{
    for (DBEdit* edit : card.findChildren<DBEdit*>()) {
        if (testing::BoundFieldName(*edit) != tevra::asciiToUpper(field))
            continue;
        for (QTabWidget* pages : card.findChildren<QTabWidget*>())
            for (int page = 0; page < pages->count(); ++page)
                if (pages->widget(page)->isAncestorOf(edit))
                    pages->setCurrentIndex(page);
        return edit;
    }
    return nullptr;
}

class CardsInEditorTest : public app::testing::DemoWindowFixture {
protected:
    // Every table file of the scheme, by name.
    std::map<std::string, std::string> tableFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(demoDir()))
            if (entry.path().extension() == ".dbf")
                files[entry.path().filename().string()] = fileBytes(entry.path());
        return files;
    }

    // The names of the table files that differ between two readings.
    static std::string changedFiles(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after)
    {
        std::string names;
        for (const auto& [name, bytes] : after)
            if (!before.count(name) || before.at(name) != bytes)
                names += name + " ";
        return names;
    }

    // A place of the sheet no entity of the demo takes: a row near its lower edge, one step
    // along it per call (the view can be brought to a place inside the sheet only).
    WorldPoint freePlace()
    {
        const DShapeExtents& sheet = editor->Shape().extents();
        const int32_t width = sheet.horizontalMax - sheet.horizontalMin;
        const int32_t height = sheet.verticalMax - sheet.verticalMin;
        ++placed_;
        EXPECT_LT(placed_, 10);
        return {sheet.horizontalMin + width / 10 * placed_, -(sheet.verticalMax - height / 12)};
    }

    // A network object as the editor makes one: its records written by the model.
    DEntity& newObject(int subtype)
    {
        DShape& shape = editor->Shape();
        auto made = std::make_unique<DObject>();
        made->setSymbol(static_cast<int8_t>(subtype), 0.0f);
        DEntityParams params;
        params.EntityID = shape.generateId();
        params.kind = kKindObject;
        params.layer = static_cast<uint8_t>(defaultLayerOfKind(kKindObject));
        params.vertices = {freePlace()};
        made->createFromParams(shape, params);
        return adopt(std::move(made));
    }

    // A building (kind 6) or a chamber or pit (kind 7, symbol 0 or 1).
    DEntity& newConstruction(bool proportional, int symbol)
    {
        DShape& shape = editor->Shape();
        std::unique_ptr<DConstruction> made;
        if (proportional) {
            auto construction = std::make_unique<DProportionalConstruction>();
            construction->setSymbolIndex(symbol);
            made = std::move(construction);
        } else {
            made = std::make_unique<DConstruction>();
        }
        const WorldPoint at = freePlace();
        DEntityParams params;
        params.EntityID = shape.generateId();
        params.kind = proportional ? kKindProportionalConstruction : kKindConstruction;
        params.layer = static_cast<uint8_t>(defaultLayerOfKind(params.kind));
        params.perKindByte = static_cast<uint8_t>(symbol);
        params.vertices = {{at.x - 3000, at.y + 3000},
                           {at.x + 3000, at.y + 3000},
                           {at.x + 3000, at.y - 3000},
                           {at.x - 3000, at.y - 3000}};
        made->createFromParams(shape, params);
        return adopt(std::move(made));
    }

    // A valve (8), drain (10) or air vent (11) put on a section of the demo and committed as
    // the editor commits a new entity (indexed, records written, its caption made).
    DEntity& newFitting(int symbol, DPipe& pipe, float position)
    {
        DShape& shape = editor->Shape();
        DInLineObject& placed = AddInLineObject(symbol, pipe, shape, position, 1);
        shape.creation().setEntity(&placed);
        shape.CommitCreatedEntity(false);
        return placed;
    }

    // The card tool pressed on the entity, once the view has been brought to it and drawn (the
    // tool finds what the view shows); a construction is pressed on the middle of its first
    // side, which every screen's rounding leaves on the outline.
    Shown cardOf(DEntity& entity, const std::function<void(QWidget&)>& script = {})
    {
        window->action("acCard")->trigger();
        QPoint at = pointOn(entity);
        QApplication::processEvents();
        if (entity.kind() == kKindConstruction || entity.kind() == kKindProportionalConstruction) {
            const std::vector<WorldPoint>& v = entity.vertices();
            const PixelPoint side =
                editor->Shape().WorldToScreen({v[0].x + (v[1].x - v[0].x) / 2, v[0].y + (v[1].y - v[0].y) / 2});
            at = {side.x, side.y};
        }
        return whileModal([&] { click(at); }, script);
    }

    // The local resistances card opened with the passport's "Изменить" of a pipe; `script`
    // works on it, then it is closed as the user closes it.
    void onLocalResistances(TfrmPassUCH& passport, int pipe, const std::function<void(TfrmCardUCH_MS&)>& script)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* card = qobject_cast<TfrmCardUCH_MS*>(QApplication::activeModalWidget());
            if (card == nullptr)
                return;
            opened = true;
            script(*card);
            card->close();
            if (card->isVisible()) {
                ADD_FAILURE() << "the local resistances card did not close";
                card->done(QDialog::Rejected);
            }
        });
        QTest::mouseClick(passport.resistanceButtons[pipe], Qt::LeftButton);
        EXPECT_TRUE(opened);
    }

    // A tab of a page control, clicked.
    static void clickTab(QTabWidget& pages, QWidget* page)
    {
        QTabBar* bar = pages.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages.indexOf(page)).center());
        EXPECT_EQ(pages.currentWidget(), page);
    }

    // Types into a count edit as the user does: a click into it, everything selected, the text.
    static void typeInto(QLineEdit& edit, const char* text)
    {
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, text);
    }

    // The card just shown, once its window is active, gets one key press without a click: no
    // control has the focus before nor after it.
    static void pressAKeyWithoutAClick(QWidget& card, const std::string& name)
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&card, 60000)) << name;
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == nullptr || focused == &card)
            << name << ": " << focused->metaObject()->className() << " has the focus";
        QTest::keyClick(card.windowHandle(), Qt::Key_3);
        QApplication::processEvents();
        focused = QApplication::focusWidget();
        EXPECT_TRUE(focused == nullptr || focused == &card) << name;
    }

private:
    // A new entity committed as the editor commits one it created.
    DEntity& adopt(std::unique_ptr<DEntity> made)
    {
        DShape& shape = editor->Shape();
        DEntity& entity = *made;
        shape.creation().Begin(std::move(made));
        shape.CommitCreatedEntity(true);
        return entity;
    }

    int placed_ = 0;
};

// The passport's copy between the pipes, not yet saved, reaches the local resistances card, and
// what that card saves stays: the passport's own save at close does not bring the copy back.
TEST_F(CardsInEditorTest, TheHeatSourceCardOpensCentredAndKeepsItsCentreWhenDetailed)
{
    DEntity* source = object("Котельная");
    ASSERT_NE(source, nullptr);
    QRect area, simple, detailed;
    const Shown shown = cardToolOn(*source, [&](QWidget& card) {
        auto* pos = qobject_cast<TfrmCardPOS*>(&card);
        ASSERT_NE(pos, nullptr);
        area = card.screen()->availableGeometry();
        simple = card.frameGeometry();
        screenPicture(card, "heat_source_card_simple.png");
        pos->cmbSP_INF->choose(1); // "Детал."
        QApplication::processEvents();
        detailed = card.frameGeometry();
        screenPicture(card, "heat_source_card_detailed.png");
        pos->cmbSP_INF->choose(0); // back to "Упрощ.", as the record was
        QApplication::processEvents();
        EXPECT_EQ(card.frameGeometry(), simple) << "back to the simple form, back to its place";
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCardPOS");
    // Centred on the screen, as every card is (within the frame the platform adds once it shows),
    // and the taller detailed form about the same centre.
    EXPECT_NEAR(simple.center().x(), area.center().x(), 3);
    EXPECT_NEAR(simple.center().y(), area.center().y(), 3);
    EXPECT_GT(detailed.height(), simple.height());
    EXPECT_NEAR(detailed.center().y(), simple.center().y(), 1);
    EXPECT_EQ(detailed.left(), simple.left());
    if (detailed.height() <= area.height()) {
        EXPECT_GE(detailed.top(), area.top()) << "the detailed form stays on the screen";
    }
}

TEST_F(CardsInEditorTest, AnEditOnTheLocalResistancesAfterACopyBetweenThePipesIsKept)
{
    DPipe* section = this->section("ТК-5", "Магазин");
    ASSERT_NE(section, nullptr);
    std::string shownOnReturn;
    const Shown shown = cardOf(*section, [&](QWidget& widget) {
        auto* passport = qobject_cast<TfrmPassUCH*>(&widget);
        ASSERT_NE(passport, nullptr);
        clickTab(*passport->PageControl1, passport->tsPipes);
        ASSERT_EQ(passport->PageControl2->currentIndex(), 0);
        onLocalResistances(*passport, 0, [](TfrmCardUCH_MS& card) {
            EXPECT_EQ(card.Prefix, "F_");
            typeInto(*card.Edit("Komp_Sal"), "4");
        });
        clickTab(*passport->PageControl2, passport->PageControl2->widget(1));
        QTest::mouseClick(passport->Button3, Qt::LeftButton); // "Подающий > Обратный"
        onLocalResistances(*passport, 1, [&](TfrmCardUCH_MS& card) {
            EXPECT_EQ(card.Prefix, "B_");
            shownOnReturn = card.Edit("Komp_Sal")->text().toStdString();
            typeInto(*card.Edit("Komp_Sal"), "9");
        });
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.closed) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(shownOnReturn, "4") << "the copy reaches the card";
    const std::map<std::string, std::string> stored = readBack("DEMOuch", section->entityId());
    EXPECT_EQ(stored.at("F_KOMP_SAL"), "4");
    EXPECT_EQ(stored.at("B_KOMP_SAL"), "9");
}

// Every card, opened as the editor opens it, has no control with the focus: a key typed
// before the user chose a control goes nowhere, and closing the card leaves every table file
// byte for byte as the same card opened and closed without a key left it.
TEST_F(CardsInEditorTest, AKeyTypedOnACardJustOpenedGoesIntoNoControl)
{
    DPipe* section = this->section("ТК-2", "ТК-5");
    DPipe* passportSection = this->section("ТК-5", "Дом-6");
    ASSERT_NE(section, nullptr);
    ASSERT_NE(passportSection, nullptr);
    struct Case {
        const char* name;
        DEntity* entity; // none: the common data
        const char* cardClass;
    };
    const Case cases[] = {
        {"source", object("Котельная"), "tevra::cards::TfrmCardPOS"},
        {"booster station", &newObject(1), "tevra::cards::TfrmCardNAS"},
        {"mixing station", &newObject(2), "tevra::cards::TfrmCardCTP"},
        {"pressure regulator", &newObject(3), "tevra::cards::TfrmCardKRD"},
        {"node", object("ТК-3"), "tevra::cards::TfrmCardTK"},
        {"node with a jumper", &newObject(5), "tevra::cards::TfrmCardZDV"},
        {"generalised consumer", &newObject(6), "tevra::cards::TfrmCardOBP"},
        {"consumer", object("Дом-5"), "tevra::cards::TfrmCardPOT"},
        {"valve", &newFitting(8, *section, 0.3f), "tevra::cards::TfrmCardZAD"},
        {"drain", &newFitting(10, *section, 0.5f), "tevra::cards::TfrmCardDRE"},
        {"air vent", &newFitting(11, *section, 0.7f), "tevra::cards::TfrmCardVOZ"},
        {"section", passportSection, "tevra::cards::TfrmPassUCH"},
        {"building", &newConstruction(false, 0), "tevra::cards::TfrmCardBUI"},
        {"thermal chamber", &newConstruction(true, 0), "tevra::cards::TfrmCardThermal_Camera"},
        {"inspection pit", &newConstruction(true, 1), "tevra::cards::TfrmCardInspection_Pit"},
        {"common data", nullptr, "tevra::cards::TfrmCardOID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = [&](const std::function<void(QWidget&)>& script) {
            return c.entity ? cardOf(*c.entity, script)
                            : whileModal([&] { window->action("acDataCommon")->trigger(); }, script);
        };
        // Looked at and closed once: what a card writes of its own (a new record's derived
        // values) is written now.
        ASSERT_TRUE(open({}).shown);
        ui.clear();
        const std::map<std::string, std::string> before = tableFiles();
        const Shown shown = open([&](QWidget& card) { pressAKeyWithoutAClick(card, c.name); });
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(shown.className, c.cardClass);
        EXPECT_EQ(changedFiles(before, tableFiles()), "");
    }

    // The local resistances of a pipe, opened from the passport.
    DPipe* supply = this->section("ТК-5", "Магазин");
    ASSERT_NE(supply, nullptr);
    const std::map<std::string, std::string> before = tableFiles();
    const Shown shown = cardOf(*supply, [&](QWidget& widget) {
        auto* passport = qobject_cast<TfrmPassUCH*>(&widget);
        ASSERT_NE(passport, nullptr);
        clickTab(*passport->PageControl1, passport->tsPipes);
        onLocalResistances(*passport, 0,
                           [](TfrmCardUCH_MS& card) { pressAKeyWithoutAClick(card, "local resistances"); });
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(changedFiles(before, tableFiles()), "");
}

// A valve placed on a section gives the section its valve state at once (the section's record
// carries it to the calculation), and its card, opened after a save and left with Esc, writes
// no table at all.
TEST_F(CardsInEditorTest, AValvePlacedSetsItsSectionAndAnUntouchedValveCardWritesNothing)
{
    DPipe* section = this->section("ТК-2", "ТК-5");
    ASSERT_NE(section, nullptr);
    const int64_t sectionId = section->params().EntityID;
    EXPECT_EQ(readBack("DEMOuch", sectionId)["F_NAL"], "Нет") << "the demo's section has no valve";
    DEntity& valve = newFitting(8, *section, 0.4f);
    ASSERT_EQ(readBack("DEMOzad", valve.params().EntityID)["F_NAL"], "Да") << "a new valve stands on both pipes";
    std::map<std::string, std::string> placed = readBack("DEMOuch", sectionId);
    EXPECT_EQ(placed["F_NAL"], "Да") << "the placing sets the section";
    EXPECT_EQ(placed["B_NAL"], "Да");
    EXPECT_EQ(placed["F_POLOG"], "Открыта");

    window->action("acStdSave")->trigger();
    ASSERT_TRUE(ui.shown().empty()) << firstMessage();
    // The section's record says otherwise than the valve now (as another program may have
    // written it): a card that changes nothing has nothing to say about it.
    dbf::Table* sections = editor->Shape().host().FindOpenTable(demoDir().string() + "/DEMOuch");
    ASSERT_NE(sections, nullptr);
    ASSERT_TRUE(section->SeekRecord(editor->Shape(), sections));
    ASSERT_TRUE(storage::SetFieldText(*sections, "B_NAL", oem("Нет")).ok());
    sections->unlock();
    const std::map<std::string, std::string> before = tableFiles();
    const Shown shown = cardOf(valve, [](QWidget& card) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&card, 5000));
        QTest::keyClick(&card, Qt::Key_Escape);
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.className, "tevra::cards::TfrmCardZAD");
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(changedFiles(before, tableFiles()), "") << "an untouched card writes no table";

    // Deleting the only valve takes the section's state back; undo brings it again.
    editor->Shape().ClearSelection();
    valve.SetSelected(editor->Shape(), true);
    window->UpdateActions();
    window->action("acDelete")->trigger();
    EXPECT_EQ(readBack("DEMOuch", sectionId)["F_NAL"], "Нет");
    window->action("acUndo")->trigger();
    EXPECT_EQ(readBack("DEMOuch", sectionId)["F_NAL"], "Да");
}

// The lookup lists whose entries the catalogue tells apart by a second field show both fields
// as columns, each entry as the catalogue holds it (read with python3-dbfread); pictures of the
// cards with their lists open go to the test output.
TEST_F(CardsInEditorTest, TwoFieldLookupListsShowBothCatalogueFields)
{
    DPipe* section = this->section("ТК-2", "ТК-5");
    ASSERT_NE(section, nullptr);
    struct Case {
        const char* picture;
        DEntity* entity;
        const char* dataField; // the list's field on the card
        const char* catalogue;
        std::vector<std::string> fields; // the catalogue's fields the list shows, in order
    };
    const Case cases[] = {
        {"lookup-jumper-pipe.png", &newObject(5), "NAIM_D", "diametrs", {"NAIM", "DIAMETR"}},
        {"lookup-passport-pipe.png", this->section("ТК-5", "Дом-6"), "F_NAIM_D", "diametrs", {"NAIM", "DIAMETR"}},
        {"lookup-valve-type.png", &newFitting(8, *section, 0.3f), "F_TYPE", "typ_zapr", {"TYP", "SYNONIM"}},
        {"lookup-drain-type.png", &newFitting(10, *section, 0.5f), "F_TYPE", "typ_voz", {"TYP", "SYNONIM"}},
        {"lookup-air-vent-type.png", &newFitting(11, *section, 0.7f), "F_TYPE", "typ_voz", {"TYP", "SYNONIM"}},
        {"lookup-building-type.png", &newConstruction(false, 0), "NAIM_ABON", "typ_buil", {"TYP", "NAIM"}},
        {"lookup-building-pipe.png", &newConstruction(false, 0), "DIAM_BUI", "diametrs", {"DIAMETR", "NAIM"}},
        {"lookup-consumer-building-type.png", object("Дом-5"), "NAIM_ABON", "typ_buil", {"TYP", "NAIM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                              "/editor/cards/testsupport/read_columns.py '" +
                              (dir.path() / (std::string(c.catalogue) + ".dbf")).string() + "'";
        for (const std::string& field : c.fields)
            command += " " + field;
        const std::vector<std::string> catalogue = outputLines(command);
        ASSERT_GT(catalogue.size(), 2u);

        std::vector<std::string> listed;
        const Shown shown = cardOf(*c.entity, [&](QWidget& card) {
            if (auto* passport = qobject_cast<TfrmPassUCH*>(&card))
                clickTab(*passport->PageControl1, passport->tsPipes);
            QAbstractItemView* view = nullptr;
            QWidget* popup = nullptr;
            for (auto* list : card.findChildren<DBLookupComboBox*>())
                if (testing::BoundFieldName(*list) == c.dataField) {
                    list->showPopup();
                    view = list->view();
                    popup = view->window();
                }
            for (auto* list : card.findChildren<DBLookupList*>())
                if (testing::BoundFieldName(*list) == c.dataField)
                    view = list;
            ASSERT_NE(view, nullptr) << "no list of " << c.dataField;
            for (int row = 0; row < view->model()->rowCount(); ++row) {
                const QStringList columns =
                    view->model()->index(row, 0).data(LookupColumnsDelegate::ColumnsRole).toStringList();
                listed.push_back(columns.join('\t').toStdString());
            }
            QApplication::processEvents();
            // The card and its open list as the screen shows them (the window system's picture
            // when there is one), else the two drawn one over the other.
            const QRect area = popup ? card.frameGeometry().united(popup->frameGeometry()) : card.frameGeometry();
            QPixmap picture;
            if (QGuiApplication::platformName() == "xcb")
                picture = card.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            if (picture.isNull()) {
                picture = QPixmap(area.size());
                picture.fill(Qt::white);
                QPainter painter(&picture);
                painter.drawPixmap(card.mapToGlobal(QPoint(0, 0)) - area.topLeft(), card.grab());
                if (popup)
                    painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - area.topLeft(), popup->grab());
            }
            EXPECT_TRUE(picture.save(picturePath(c.picture)));
            if (popup)
                popup->hide();
        });
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(listed, catalogue);
    }
}

// A value out of its field's range typed into a card and followed at once by Escape, without
// leaving the field: the field's range message once, captioned with its label, and the card stays
// open with the focus on the field, which shows its stored value again. Escape then closes it.
// Every card kind whose fields have ranges, opened as the editor opens it.
TEST_F(CardsInEditorTest, AValueRefusedAtCloseIsReportedOnceAndTheCardStaysOnItsField)
{
    DPipe* passportSection = this->section("ТК-5", "Дом-6");
    ASSERT_NE(passportSection, nullptr);
    const char* const elevation = "Геодезическая отметка";
    const char* const elevationRange = "Допустимый диапазон от -100 до 3000.";
    struct Case {
        const char* name;
        DEntity* entity; // none: the common data
        const char* field;
        const char* typed;
        const char* caption;
        const char* message;
    };
    const Case cases[] = {
        {"source", object("Котельная"), "GEO_OTM", "5000", elevation, elevationRange},
        {"booster station", &newObject(1), "GEO_OTM", "5000", elevation, elevationRange},
        {"mixing station", &newObject(2), "GEO_OTM", "5000", elevation, elevationRange},
        {"pressure regulator", &newObject(3), "GEO_OTM", "5000", elevation, elevationRange},
        {"node", object("ТК-3"), "GEO_OTM", "-200", elevation, elevationRange},
        {"node with a jumper", &newObject(5), "DLINA", "12", "Длина перемычки", "Допустимый диапазон от 0.5 до 10."},
        {"generalised consumer", &newObject(6), "GEO_OTM", "5000", elevation, elevationRange},
        {"consumer", object("Дом-5"), "GEO_OTM", "5000", elevation, elevationRange},
        {"section", passportSection, "F_DLINA", "6000", "Длина", "Допустимый диапазон от 1 до 5000."},
        {"thermal chamber", &newConstruction(true, 0), "GEO_OTM", "5000", elevation, elevationRange},
        {"inspection pit", &newConstruction(true, 1), "GEO_OTM", "5000", elevation, elevationRange},
        {"common data", nullptr, "GOD_RAC", "2200", "Год расчета", "Допустимый диапазон от 1950 до 2100."},
    };
    FocusTakingUiServices boxes;
    ScopedUiServices installBoxes(boxes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        bool checked = false;
        auto script = [&](QWidget& card) {
            DBEdit* edit = editOf(card, c.field);
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&card, 60000));
            const QString stored = edit->text();
            typeInto(*edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Escape);
            checked = true;
            ASSERT_EQ(boxes.shown().size(), 1u) << (boxes.shown().size() > 1 ? boxes.shown()[1].text : "");
            EXPECT_EQ(boxes.shown()[0].caption, c.caption);
            EXPECT_EQ(boxes.shown()[0].text, c.message);
            EXPECT_TRUE(card.isVisible()) << "the refused close keeps the card open";
            // The control the card's keyboard goes to (the offscreen platform leaves the card's
            // window inactive after simulated clicks; the X11 test sees the real focus).
            EXPECT_EQ(card.focusWidget(), edit) << "the field has the focus";
            EXPECT_EQ(edit->text(), stored) << "the field shows its stored value again";
            boxes.clear();
        };
        const Shown shown = c.entity ? cardOf(*c.entity, script)
                                     : whileModal([&] { window->action("acDataCommon")->trigger(); }, script);
        ASSERT_TRUE(shown.shown);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(shown.closed) << "with its stored value back the card closes";
    }
}

// A text that is no number, typed into a number field of a card whose fields have no range, is
// refused in one box captioned with the field's Russian label, not its table name.
TEST_F(CardsInEditorTest, ANumberErrorIsCaptionedWithTheFieldsLabel)
{
    struct Case {
        const char* name;
        DEntity* entity;
        const char* field;
        const char* caption;
    };
    const Case cases[] = {
        {"inspection pit", &newConstruction(true, 1), "H", "длина"},
        {"thermal chamber", &newConstruction(true, 0), "DEL_ST", "толщина, мм"},
        {"building", &newConstruction(false, 0), "ETA", "Этажей"},
        {"building", &newConstruction(false, 0), "S_SUM", "Общая площадь, кв. м"},
    };
    FocusTakingUiServices boxes;
    ScopedUiServices installBoxes(boxes);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.field);
        boxes.clear();
        const Shown shown = cardOf(*c.entity, [&](QWidget& card) {
            DBEdit* edit = editOf(card, c.field);
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&card, 60000));
            typeInto(*edit, "12a");
            QTest::keyClick(edit, Qt::Key_Return);
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].caption, c.caption);
            EXPECT_EQ(boxes.shown()[0].text, "'12a' не является правильным числом");
        });
        ASSERT_TRUE(shown.shown);
        EXPECT_TRUE(shown.closed);
    }
}

// Every card is a fixed dialog in both directions from the moment it shows: its
// least and largest sizes are its size, so a window manager offers neither resizing nor
// maximising. The heat source's card keeps that when it shows its detailed form, at its new
// height, and so do the local resistances card the passport opens and the chart picker the heat
// source's card opens.
TEST_F(CardsInEditorTest, EveryCardKeepsItsSizeInBothDirections)
{
    DPipe* section = this->section("ТК-2", "ТК-5");
    DPipe* passportSection = this->section("ТК-5", "Дом-6");
    ASSERT_NE(section, nullptr);
    ASSERT_NE(passportSection, nullptr);
    // What is not fixed about a window's size ("" when its size is fixed in both directions).
    const auto notFixed = [](const QWidget& card) -> std::string {
        const QSize least = card.minimumSize(), largest = card.maximumSize(), size = card.size();
        if (least == largest && size == least)
            return "";
        std::ostringstream text;
        text << card.metaObject()->className() << " " << size.width() << "x" << size.height() << ", least "
             << least.width() << "x" << least.height() << ", largest " << largest.width() << "x" << largest.height();
        return text.str();
    };
    struct Case {
        const char* name;
        DEntity* entity; // none: the common data
    };
    const Case cases[] = {
        {"source", object("Котельная")},
        {"booster station", &newObject(1)},
        {"mixing station", &newObject(2)},
        {"pressure regulator", &newObject(3)},
        {"node", object("ТК-3")},
        {"node with a jumper", &newObject(5)},
        {"generalised consumer", &newObject(6)},
        {"consumer", object("Дом-5")},
        {"valve", &newFitting(8, *section, 0.3f)},
        {"drain", &newFitting(10, *section, 0.5f)},
        {"air vent", &newFitting(11, *section, 0.7f)},
        {"section", passportSection},
        {"building", &newConstruction(false, 0)},
        {"thermal chamber", &newConstruction(true, 0)},
        {"inspection pit", &newConstruction(true, 1)},
        {"common data", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string found = "not shown";
        const auto script = [&](QWidget& card) { found = notFixed(card); };
        const Shown shown = c.entity ? cardOf(*c.entity, script)
                                     : whileModal([&] { window->action("acDataCommon")->trigger(); }, script);
        ASSERT_TRUE(shown.shown);
        EXPECT_EQ(found, "");
    }

    // The local resistances of a pipe, opened from the passport.
    DPipe* supply = this->section("ТК-5", "Магазин");
    ASSERT_NE(supply, nullptr);
    std::string resistances = "not shown";
    ASSERT_TRUE(cardOf(*supply, [&](QWidget& widget) {
                    auto* passport = qobject_cast<TfrmPassUCH*>(&widget);
                    ASSERT_NE(passport, nullptr);
                    clickTab(*passport->PageControl1, passport->tsPipes);
                    onLocalResistances(*passport, 0, [&](TfrmCardUCH_MS& card) { resistances = notFixed(card); });
                }).shown);
    EXPECT_EQ(resistances, "");

    // The heat source's detailed form, and the chart picker over it.
    std::string simple = "not shown", detailed = "not shown", picker = "not shown";
    int simpleHeight = 0, detailedHeight = 0;
    ASSERT_TRUE(cardToolOn(*object("Котельная"), [&](QWidget& card) {
                    auto* pos = qobject_cast<TfrmCardPOS*>(&card);
                    ASSERT_NE(pos, nullptr);
                    simple = notFixed(card);
                    simpleHeight = card.height();
                    pos->cmbSP_INF->choose(1); // "Детал."
                    QApplication::processEvents();
                    detailed = notFixed(card);
                    detailedHeight = card.height();
                    QTimer::singleShot(0, [&] {
                        QWidget* modal = QApplication::activeModalWidget();
                        if (modal == nullptr || modal == &card)
                            return;
                        picker = notFixed(*modal);
                        modal->close();
                        if (modal->isVisible())
                            if (auto* dialog = qobject_cast<QDialog*>(modal))
                                dialog->done(QDialog::Rejected);
                    });
                    emit pos->DBEdit3->clicked();
                    QApplication::processEvents();
                    pos->cmbSP_INF->choose(0); // back to "Упрощ.", as the record was
                    QApplication::processEvents();
                    EXPECT_EQ(notFixed(card), "");
                    EXPECT_EQ(card.height(), simpleHeight);
                }).shown);
    EXPECT_EQ(simple, "");
    EXPECT_EQ(detailed, "");
    EXPECT_GT(detailedHeight, simpleHeight);
    EXPECT_EQ(picker, "") << "the chart picker";
}

} // namespace
} // namespace tevra::cards
