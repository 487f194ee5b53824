// A chamber renamed from its card on the demo, with a valve, a drain and an air vent on each of
// two sections touching it (one ending at the chamber, one starting there), placed from the
// objects menu as the user places them: every fitting's record names the chamber by its new name
// (its end field, and its places of installation that named the chamber), its card's title
// and "Место установки" show it, before the save, in the saved tables as python3-dbfread reads
// them, and after the scheme is opened again.
#include "DemoWindowFixture.h"

#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/Field.h"
#include "editor/cards/testsupport/BoundFieldName.h"

#include <QComboBox>

namespace tevra::app {
namespace {

using namespace tevra::model;
using testing::Shown;

// A fitting's library symbol and its table.
struct FittingKind {
    const char* symbol;
    const char* table;
    const char* cardTitle;
};
constexpr FittingKind kFittingKinds[] = {
    {"Задвижка", "zad", "Запорная арматура: "}, {"Дренаж", "dre", "Дренаж: "}, {"Воздушник", "voz", "Воздушник: "}};

// One placed fitting: its kind, its section's ends by name and the fitting's identifier.
struct PlacedFitting {
    const FittingKind* kind;
    std::string start;
    std::string end;
    int64_t entityId = 0;
};

class RenamedEndTest : public testing::DemoWindowFixture {
protected:
    // The objects menu's item of a library symbol.
    QAction* symbolItem(const char* name)
    {
        for (QAction* item : editor->Insertion().items(InsertionGroup::Objects))
            if (item->text() == QString::fromUtf8(name))
                return item;
        ADD_FAILURE() << name;
        return nullptr;
    }

    // A press of the drawing tool, released once it has waited out the double-click time.
    void drawingClick(QPoint at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // A valve, a drain and an air vent placed on the section's first segment from the objects
    // menu, at a quarter, a half and three quarters of it.
    std::vector<PlacedFitting> fitSection(DPipe& pipe)
    {
        std::vector<PlacedFitting> placed;
        editor->CentreEntity(pipe);
        editor->Shape().ClearSelection();
        const WorldPoint a = pipe.vertices()[0];
        const WorldPoint b = pipe.vertices()[1];
        double along = 0.25;
        for (const FittingKind& kind : kFittingKinds) {
            QAction* item = symbolItem(kind.symbol);
            if (item == nullptr)
                return placed;
            item->trigger();
            const WorldPoint at{a.x + static_cast<int32_t>((b.x - a.x) * along),
                                a.y + static_cast<int32_t>((b.y - a.y) * along)};
            const PixelPoint p = editor->Shape().WorldToScreen(at);
            const size_t before = pipe.inLineObjects().size();
            drawingClick({p.x, p.y});
            EXPECT_EQ(pipe.inLineObjects().size(), before + 1) << kind.symbol << " placed on the section";
            if (pipe.inLineObjects().size() == before + 1)
                placed.push_back({&kind, nameOf(*pipe.startObject()), nameOf(*pipe.endObject()),
                                  pipe.inLineObjects().back()->entityId()});
            along += 0.25;
        }
        return placed;
    }

    std::string nameOf(DEntity& object)
    {
        const std::string* name = object.GetName(editor->Shape());
        return name ? toUtf8(CodePage::Oem866, storage::TrimBlanks(*name)) : std::string();
    }

    // The fitting of that identifier on the scheme now open.
    DEntity* fitting(int64_t entityId)
    {
        for (DEntity* entity : editor->Shape().layer(kLayerInLineObjects).entities())
            if (entity != nullptr && entity->entityId() == entityId)
                return entity;
        return nullptr;
    }

    // The fitting's card opened with the card tool: its title and its two places of installation.
    struct CardView {
        std::string title;
        std::string supplyPlace;
        std::string returnPlace;
    };
    CardView cardOf(int64_t entityId)
    {
        CardView view;
        DEntity* entity = fitting(entityId);
        if (entity == nullptr) {
            ADD_FAILURE() << "no fitting " << entityId;
            return view;
        }
        const Shown shown = cardToolOn(*entity, [&view](QWidget& card) {
            for (cards::DBComboBox* list : card.findChildren<cards::DBComboBox*>()) {
                const cards::Field* field = list->boundField();
                if (field != nullptr && field->fieldName() == "F_NAIM_OBJ")
                    view.supplyPlace = list->currentText().toStdString();
                if (field != nullptr && field->fieldName() == "B_NAIM_OBJ")
                    view.returnPlace = list->currentText().toStdString();
            }
        });
        EXPECT_TRUE(shown.shown);
        view.title = shown.title;
        return view;
    }

    // The chamber renamed from its card: a click on its name edit, the new name typed into the
    // rename dialog.
    void renameOnCard(DEntity& object, const std::string& name)
    {
        window->runDialog = [&name](QDialog& dialog) {
            auto* rename = dynamic_cast<TfrmChangeNaim*>(&dialog);
            if (rename == nullptr)
                return false;
            rename->edNaim()->setText(QString::fromStdString(name));
            rename->btnOKClick();
            return rename->Accepted;
        };
        const Shown shown = cardToolOn(object, [](QWidget& card) {
            for (cards::DBEdit* edit : card.findChildren<cards::DBEdit*>())
                if (cards::testing::BoundFieldName(*edit) == "NAIM")
                    QTest::mouseClick(edit, Qt::LeftButton);
        });
        window->runDialog = nullptr;
        EXPECT_TRUE(shown.closed) << firstMessage();
    }

    // What each fitting should name: the section's ends, and the start as the place of both its
    // fittings, with the chamber under its new name.
    static std::map<std::string, std::string> expectedNames(const PlacedFitting& placed, const std::string& oldName,
                                                            const std::string& newName)
    {
        const auto renamed = [&](const std::string& name) { return name == oldName ? newName : name; };
        return {{"NAIM1", renamed(placed.start)},
                {"NAIM2", renamed(placed.end)},
                {"F_NAIM_OBJ", renamed(placed.start)},
                {"B_NAIM_OBJ", renamed(placed.start)}};
    }

    // Every placed fitting's card shows the section's ends under their present names and the
    // start as its places of installation.
    void expectCards(const std::vector<PlacedFitting>& fittings, const std::string& oldName, const std::string& newName)
    {
        for (const PlacedFitting& placed : fittings) {
            SCOPED_TRACE(std::string(placed.kind->symbol) + " on " + placed.start + " - " + placed.end);
            std::map<std::string, std::string> names = expectedNames(placed, oldName, newName);
            const CardView card = cardOf(placed.entityId);
            EXPECT_EQ(card.title, placed.kind->cardTitle + names["NAIM1"] + " - " + names["NAIM2"]);
            EXPECT_EQ(card.supplyPlace, names["F_NAIM_OBJ"]);
            EXPECT_EQ(card.returnPlace, names["B_NAIM_OBJ"]);
        }
    }
};

TEST_F(RenamedEndTest, ARenamedChamberIsNamedByEveryFittingOnItsSections)
{
    DEntity* chamber = object("ТК-1");
    ASSERT_NE(chamber, nullptr);
    DPipe* ending = section("Котельная", "ТК-1");
    DPipe* starting = section("ТК-1", "ТК-2");
    ASSERT_NE(ending, nullptr);
    ASSERT_NE(starting, nullptr);
    std::vector<PlacedFitting> fittings = fitSection(*ending);
    for (const PlacedFitting& placed : fitSection(*starting))
        fittings.push_back(placed);
    ASSERT_EQ(fittings.size(), 6u) << firstMessage();
    window->action("acStdSave")->trigger();
    ui.clear();

    renameOnCard(*chamber, "ТК-21");
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_EQ(nameOf(*chamber), "ТК-21");
    expectCards(fittings, "ТК-1", "ТК-21");

    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    for (const PlacedFitting& placed : fittings) {
        SCOPED_TRACE(std::string(placed.kind->symbol) + " on " + placed.start + " - " + placed.end);
        std::map<std::string, std::string> stored = readBack(std::string("DEMO") + placed.kind->table, placed.entityId);
        for (const auto& [field, name] : expectedNames(placed, "ТК-1", "ТК-21"))
            EXPECT_EQ(stored[field], name) << field;
    }

    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorWindows().empty()) << firstMessage();
    window->OpenSchemePath((demoDir() / "DEMO").string());
    editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr) << firstMessage();
    box = editor->frmPaint()->PaintBox();
    EXPECT_NE(object("ТК-21"), nullptr);
    expectCards(fittings, "ТК-1", "ТК-21");
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
}

} // namespace
} // namespace tevra::app
