// An engineer's day in a product directory whose folder, scheme folder and fragment folder have
// Russian names with blanks, through the editor's own commands: the demo saved whole as a
// fragment, a new scheme with the name "Создать" proposes, the fragment inserted into it, a card
// edit, a save, the engine's run on the new scheme's tables, the pages saved as ".EMF", the
// drawing exported as DXF and imported again, the scheme closed and opened again. Every file lands
// under the name the day gave it and is read back by an outside reader: python3-dbfread, ezdxf,
// emf2svg-conv. With TEVRA_DAY_DIR set the day's scheme folder is left there for the viewer's half
// of the day (russian_folders_day_test.sh).
#include "DemoWindowFixture.h"

#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/printing/SchemePrintPreview.h"
#include "gui/preview/PreviewPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>

#include <cstdlib>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;
using testing::commandOutput;
using testing::inQuotes;

class RussianFoldersDayTest : public testing::DemoWindowFixture {
protected:
    fs::path productDir() const override { return dir.path() / "Тевра продукт"; }
    fs::path schemeFolder() const { return productDir() / "Project" / "Мои схемы"; }

    void useWindow(TfrmEdMain* target)
    {
        editor = target;
        box = target->frmPaint()->PaintBox();
    }
};

TEST_F(RussianFoldersDayTest, EveryFileLandsUnderItsNameAndReadsBack)
{
    EXPECT_EQ(editor->Session().GetCatalogueDir(), productDir().string() + "/");

    // The demo saved whole as a fragment, into a folder of its own.
    const fs::path fragment = productDir() / "Фрагменты схем" / "Весь демо.wgrf";
    fs::create_directories(fragment.parent_path());
    selectAll();
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return fragment.string();
    };
    window->action("acStdSaveFragment")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_TRUE(fs::exists(fragment));
    EXPECT_TRUE(fs::exists(productDir() / "Фрагменты схем" / "Весь демоpot.dbf"));

    // "Создать" with the name it proposes, in the folder of the day.
    QString proposed;
    TfrmEdMain* scheme = createScheme(schemeFolder(), &proposed);
    EXPECT_EQ(proposed.toStdString(), "Cхема1");
    ASSERT_NE(scheme, nullptr) << firstMessage();
    const fs::path prefix = schemeFolder() / "Cхема1";
    EXPECT_EQ(scheme->FileName, prefix.string());
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_TRUE(fs::exists(prefix.string() + ".wgrf"));

    // The fragment inserted, dropped and merged.
    ASSERT_NO_FATAL_FAILURE(insertFragment(*scheme, fragment));
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();

    // Closed and opened again by its path, as the next morning begins (the demo, whose view the
    // selection changed, is left unsaved).
    ui.answerNext(MessageAnswer::No);
    window->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_TRUE(window->EditorWindows().empty()) << firstMessage();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Сохранить изменения в схеме " + demoDir().string() + "/DEMO.wgrf?");
    ui.clear();
    window->OpenSchemePath(prefix.string());
    scheme = window->ActiveEditorWindow();
    ASSERT_NE(scheme, nullptr) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    useWindow(scheme);
    DEntity* consumer = object("Дом-5");
    ASSERT_NE(consumer, nullptr) << "the demo's consumer arrived with the fragment: "
                                 << commandOutput("/usr/bin/python3 -c \"import dbfread,sys; print([r['NAIM'] for r in "
                                                  "dbfread.DBF(sys.argv[1], encoding='cp866')])\" " +
                                                  inQuotes(prefix.string() + "pot.dbf"))
                                 << commandOutput("ls " + inQuotes(schemeFolder()));

    // A card edit: the consumer's height typed on its card.
    const testing::Shown shown = cardToolOn(*consumer, [](QWidget& card) { typeIntoField(card, "VYSOTA", "21"); });
    EXPECT_TRUE(shown.shown && shown.closed) << firstMessage();
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(readRecord(prefix.string() + "pot.dbf", consumer->entityId())["VYSOTA"], "21");
    EXPECT_EQ(readRecord(prefix.string() + "pot.dbf", consumer->entityId())["NAIM"], "Дом-5");

    // The pages of the scheme as ".EMF" files beside it, under the name the preview proposes.
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((dir.path() / "unused.pdf").string()));
        SchemePrintPreview preview(scheme->Shape(), printer);
        ASSERT_GT(preview.pageCount(), 0);
        EXPECT_EQ(preview.proposedPageFileName().toStdString(), "Cхема1");
        gui::TRyPrinter& engine = preview.engine();
        engine.EndDocument();
        engine.setOwner(&preview);
        engine.SaveAsEMF(preview.proposedPageFileName());
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
        for (int page = 1; page <= preview.pageCount(); ++page) {
            const fs::path emf = prefix.string() + std::to_string(page) + ".EMF";
            ASSERT_TRUE(fs::exists(emf)) << emf;
            const fs::path svg = dir.path() / ("page" + std::to_string(page) + ".svg");
            commandOutput("emf2svg-conv -i " + inQuotes(emf) + " -o " + inQuotes(svg));
            EXPECT_NE(commandOutput("cat " + inQuotes(svg)).find("<path"), std::string::npos) << emf;
        }
    }

    // Closed, calculated by the engine as the engineer starts it, and opened again by its path:
    // the scheme comes back with its tables.
    const size_t objects = scheme->Shape().layer(kLayerObjects).entities().size();
    const int64_t shapeId = scheme->Shape().GetShapeID();
    window->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    EXPECT_TRUE(window->EditorWindows().empty()) << firstMessage();
    fs::create_directories(dir.path() / "run");
    const std::string calculate = "cd " + inQuotes(dir.path() / "run") + " && " +
                                  inQuotes(fs::path(TEVRA_BINARY_DIR) / "bin" / "netcalc") + " " + inQuotes(prefix);
    ASSERT_EQ(std::system((calculate + " > netcalc.out 2>&1").c_str()), 0)
        << commandOutput("cat " + inQuotes(dir.path() / "run" / "netcalc.out"));
    EXPECT_EQ(commandOutput("/usr/bin/python3 -c \"import dbfread,sys; print([r['O_ARTSET'] for r in "
                            "dbfread.DBF(sys.argv[1], encoding='cp866')][0])\" " +
                            inQuotes(prefix.string() + "oid.dbf")),
              "0\n")
        << commandOutput("cat " + inQuotes(dir.path() / "run" / "protocol"));
    window->OpenSchemePath(prefix.string());
    scheme = window->ActiveEditorWindow();
    ASSERT_NE(scheme, nullptr) << firstMessage();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_EQ(scheme->Shape().GetShapeID(), shapeId);
    EXPECT_EQ(scheme->Shape().layer(kLayerObjects).entities().size(), objects);

    // The drawing exported under the name the dialog proposes, read by ezdxf.
    fs::path drawing;
    window->saveFileDialog = [&](const QString&, const QString& fileName,
                                 const QString&) -> std::optional<std::string> {
        drawing = fileName.toStdString();
        return drawing.string();
    };
    window->menuItem("mnExportToDXF")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    ASSERT_EQ(drawing, prefix.string() + ".dxf");
    const std::string entities = commandOutput(
        "/usr/bin/python3 -c \"import ezdxf,sys; print(len(ezdxf.readfile(sys.argv[1]).modelspace()))\" " +
        inQuotes(drawing));
    EXPECT_GT(std::atoi(entities.c_str()), 20) << entities;

    // Imported again: beside the scheme it is asked about, and goes to the first free name.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmImportDlg*>(&d);
        if (dialog == nullptr)
            return false;
        dialog->edImportFileName()->setText(QString::fromStdString(drawing.string()));
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        return true;
    };
    ui.answerNext(MessageAnswer::Yes); // "Схема ... уже существует. Импортировать чертеж в новую схему ...?"
    ui.typeNext("1"); // the scale factor
    window->menuItem("mnImportDXF")->trigger();
    window->runDialog = nullptr;
    TfrmEdMain* imported = window->ActiveEditorWindow();
    ASSERT_NE(imported, scheme);
    EXPECT_EQ(imported->FileName, prefix.string() + "1");
    EXPECT_EQ(imported->windowTitle().toStdString(), prefix.string() + "1.wgrf");
    window->action("acStdSave")->trigger();
    EXPECT_TRUE(fs::exists(prefix.string() + "1.wgrf"));
    EXPECT_FALSE(imported->Shape().allEntities().empty());
    ui.clear();

    if (const char* day = std::getenv("TEVRA_DAY_DIR")) {
        window->mdiArea()->closeAllSubWindows();
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
        QApplication::processEvents();
        fs::copy(schemeFolder(), fs::path(day) / "Мои схемы", fs::copy_options::recursive);
    }
}

} // namespace
} // namespace tevra::app
