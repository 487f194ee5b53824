// The editor window's scheme files offscreen: a drawn scheme saved by the Save command opens
// again through the open-by-path command as the same scheme, at the stored trackbar positions,
// with the product's symbol library; saving over the file leaves no backup behind; a file that
// is not a scheme and a failed write show the program's messages, a write past the file size
// limit among them.
#include "AppTestSupport.h"

#include "editor/exchange/dos/tests/DosGrfWriter.h"
#include "gui/preview/PreviewForm.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/model/document/DocumentHost.h"
#include "gui/printing/tests/UnwritablePrintFiles.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/bytes/ByteWriter.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

std::string bodyOf(const model::DShape& shape)
{
    ByteWriter out;
    shape.saveToStream(out);
    return out.takeBytes();
}

class SchemeFileCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The library a heat-network scheme names lies beside the program.
        std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "HEAT.CML",
                                   dir.path() / "HEAT.CML");
        // So do the templates of a heat-network scheme's tables.
        std::filesystem::copy(std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "PROJECT", dir.path() / "PROJECT");
        // And the configuration table of the catalogues.
        std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "config.dbf",
                                   dir.path() / "config.dbf");
    }
    size_t windowCount() const { return window->mdiArea()->subWindowList().size(); }
    // Closes the scheme window as "Закрыть" does (a scheme open in a window opens there again,
    // not in a second one).
    void closeWindow(TfrmEdMain* editor)
    {
        qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
        QApplication::processEvents();
    }
};

TEST_F(SchemeFileCommandsTest, ASavedSchemeOpensAgainAsTheSameScheme)
{
    TfrmEdMain* editor = addSchemeWindow();
    editor->LibraryName = "heat.cml";
    editor->FileName = (dir.path() / "plan.wgrf").string();
    editor->SetCaption(editor->FileName); // as a scheme that has its file
    editor->PrepareNewTables();
    editor->frmPaint()->scbrHorz()->setValue(editor->frmPaint()->scbrHorz()->value() + 5000);
    editor->Changed = 1;
    const int horizontal = editor->frmPaint()->scbrHorz()->value();
    const int vertical = editor->frmPaint()->scbrVert()->value();

    window->action("acStdSave")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    EXPECT_EQ(editor->Changed, 0);
    const auto saved = dir.path() / "plan.wgrf";
    ASSERT_TRUE(std::filesystem::exists(saved));
    const std::string body = bodyOf(editor->Shape());
    closeWindow(editor);
    ASSERT_EQ(windowCount(), 0u) << "closed without a question: it was saved";

    window->OpenSchemePath((dir.path() / "plan").string());
    ASSERT_EQ(windowCount(), 1u);
    TfrmEdMain* opened = window->ActiveEditorWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_EQ(bodyOf(opened->Shape()), body);
    EXPECT_EQ(opened->GetLibraryName(), "HEAT.CML");
    EXPECT_EQ(opened->frmPaint()->scbrHorz()->value(), horizontal);
    EXPECT_EQ(opened->frmPaint()->scbrVert()->value(), vertical);
    EXPECT_NE(opened->Host().symbolLibrary(), nullptr);
    EXPECT_EQ(opened->Caption(), saved.string());

    // Saving the opened scheme over its own file keeps no backup in the directory.
    const size_t filesBefore = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    EXPECT_TRUE(opened->SaveScheme(opened->SchemeFilePath()));
    EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {})), filesBefore);
}

TEST_F(SchemeFileCommandsTest, AFileThatIsNotASchemeOpensNoWindow)
{
    std::ofstream(dir.path() / "notes.wgrf") << "not a scheme at all";
    window->OpenSchemePath((dir.path() / "notes").string());
    EXPECT_EQ(windowCount(), 0u);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Данный формат не поддеживается программой");
}

TEST_F(SchemeFileCommandsTest, ASchemeWhoseLibraryIsMissingOpensNoWindow)
{
    TfrmEdMain* editor = addSchemeWindow();
    editor->LibraryName = "other.cml";
    ASSERT_TRUE(editor->SaveScheme((dir.path() / "other.wgrf").string()));
    closeWindow(editor);
    ASSERT_EQ(windowCount(), 0u);
    ui.clear();
    window->OpenSchemePath((dir.path() / "other").string());
    EXPECT_EQ(windowCount(), 0u);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Библиотека " + (dir.path() / "OTHER.CML").string() + " отсутствует");
}

TEST_F(SchemeFileCommandsTest, AFailedSaveIsReportedAndKeepsTheSchemeChanged)
{
    TfrmEdMain* editor = addSchemeWindow();
    editor->Changed = 1;
    EXPECT_FALSE(editor->SaveScheme((dir.path() / "no" / "such" / "dir" / "x.wgrf").string()));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Сохранение схемы");
    EXPECT_EQ(ui.shown()[0].text, "Ошибка сохранения схемы. Схема не сохранена.");
    EXPECT_EQ(editor->Changed, 1) << "a scheme that is not on disk must still ask to be saved";
}

// A DOS heat-network scheme "plan001.grf" opens as "plan" with the heat-network library, is saved
// at once as "plan.wgrf" by the open command, and that file opens as the same drawing.
TEST_F(SchemeFileCommandsTest, ADosSchemeIsImportedSavedAndOpensAgain)
{
    const std::vector<uint8_t> grf = dos::testing::writeGrf(dos::testing::sampleNetwork());
    // The DOS scheme's tables lie beside it, named without "001".
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "PROJECT"))
        std::filesystem::copy_file(entry.path(), dir.path() / ("plan" + entry.path().filename().string()));
    std::ofstream(dir.path() / "plan001.grf", std::ios::binary)
        .write(reinterpret_cast<const char*>(grf.data()), static_cast<std::streamsize>(grf.size()));
    window->show();
    window->OpenSchemePath((dir.path() / "plan").string());
    ASSERT_EQ(windowCount(), 1u);
    EXPECT_TRUE(ui.shown().empty()) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    TfrmEdMain* imported = window->ActiveEditorWindow();
    EXPECT_EQ(imported->GetLibraryName(), "HEAT.CML");
    EXPECT_EQ(imported->Imported, 1);
    EXPECT_GT(imported->Shape().layer(model::kLayerObjects).Count(), 0);
    EXPECT_EQ(imported->SchemeFilePath(), (dir.path() / "plan.wgrf").string());
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "plan.wgrf")) << "the open command saves an imported heat scheme";
    EXPECT_EQ(imported->Caption(), (dir.path() / "plan.wgrf").string());
    // A picture of the imported scheme for a person to look at.
    imported->mnZoomAllClick();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(testing::testOutputPath("dos_scheme_imported.png")));
    // What was imported, layer by layer: each entry's identifier and vertices, and whether it came
    // with a caption.
    struct Entry {
        int64_t id;
        model::PointArray vertices;
        bool captioned;
    };
    std::array<std::vector<Entry>, model::kLayerCount> imports;
    for (int layer = 0; layer < model::kLayerCount; ++layer)
        for (const model::DEntity* entity : imported->Shape().layer(layer).entities())
            imports[static_cast<size_t>(layer)].push_back(
                {entity->params().EntityID, entity->vertices(), entity->caption() != nullptr});
    ui.answerNext(MessageAnswer::No); // the zoom for the picture is not to be saved
    closeWindow(imported);
    ASSERT_EQ(windowCount(), 0u);

    window->OpenSchemePath((dir.path() / "plan").string());
    ASSERT_EQ(windowCount(), 1u);
    const model::DShape& reopened = window->ActiveEditorWindow()->Shape();
    // The same entities on the same layers (the file stores text faces pooled in upper case, so the
    // bytes of a freshly imported text differ in the face's letter case only). Opening a scheme
    // renews the captions from the tables, which an imported window leaves as imported: an entity
    // that came without a caption may have one now, after the captions that came with the file.
    auto sameEntity = [](const model::DEntity* a, const Entry& b) {
        return a->params().EntityID == b.id && a->vertices() == b.vertices;
    };
    for (int layer = 0; layer < model::kLayerCount; ++layer) {
        const std::vector<Entry>& before = imports[static_cast<size_t>(layer)];
        const auto& after = reopened.layer(layer).entities();
        const bool captionLayer = layer >= 8 && layer <= 11;
        if (captionLayer)
            ASSERT_GE(after.size(), before.size()) << "layer " << layer;
        else
            ASSERT_EQ(after.size(), before.size()) << "layer " << layer;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(sameEntity(after[i], before[i])) << "layer " << layer << " entry " << i;
        for (size_t i = before.size(); i < after.size(); ++i) {
            const model::DEntity* owner = nullptr;
            for (int number = 0; number < model::kLayerCount && owner == nullptr; ++number)
                for (const model::DEntity* entity : reopened.layer(number).entities())
                    if (entity != nullptr && entity->caption() == after[i])
                        owner = entity;
            ASSERT_NE(owner, nullptr) << "a new caption belongs to an entity";
            for (const std::vector<Entry>& entries : imports)
                for (const Entry& entry : entries)
                    if (entry.id == owner->params().EntityID) {
                        EXPECT_FALSE(entry.captioned) << "only an entity imported without a caption gets one";
                    }
        }
    }
}

TEST_F(SchemeFileCommandsTest, SmallObjectsShrinkTheObjectsAndASecondClickRestoresThem)
{
    const std::vector<uint8_t> grf = dos::testing::writeGrf(dos::testing::sampleNetwork());
    std::ofstream(dir.path() / "plan001.grf", std::ios::binary)
        .write(reinterpret_cast<const char*>(grf.data()), static_cast<std::streamsize>(grf.size()));
    window->show();
    window->OpenSchemePath((dir.path() / "plan").string());
    ASSERT_EQ(windowCount(), 1u);
    TfrmEdMain* editor = window->ActiveEditorWindow();
    model::DShape& shape = editor->Shape();
    model::DEntity* object = nullptr;
    for (model::DEntity* entity : shape.layer(model::kLayerObjects).entities())
        if (entity != nullptr) {
            object = entity;
            break;
        }
    ASSERT_NE(object, nullptr);
    const auto widthOf = [&] { return object->getIndexBounds().right - object->getIndexBounds().left; };
    const int32_t normal = widthOf();
    QAction* item = editor->menuItem("mnSmallObjects");
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_LT(widthOf(), normal) << "the small symbols are half the size";
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(widthOf(), normal);
}

TEST_F(SchemeFileCommandsTest, ADamagedDosSchemeIsReportedAndLeavesAnEmptyWindow)
{
    std::vector<uint8_t> grf = dos::testing::writeGrf(dos::testing::sampleNetwork());
    grf.resize(grf.size() / 2);
    std::ofstream(dir.path() / "cut001.grf", std::ios::binary)
        .write(reinterpret_cast<const char*>(grf.data()), static_cast<std::streamsize>(grf.size()));
    window->show();
    window->OpenSchemePath((dir.path() / "cut").string());
    ASSERT_EQ(windowCount(), 1u);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Невозможно конвертировать файл " + (dir.path() / "cut001.grf").string());
    EXPECT_EQ(window->ActiveEditorWindow()->Shape().layer(model::kLayerObjects).Count(), 0);
}

// The product's demo scheme opens with its tables and captions, as an engineer opens it.
TEST_F(SchemeFileCommandsTest, TheProductsDemoSchemeOpensWithItsTables)
{
    const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    ASSERT_TRUE(std::filesystem::exists(demo / "DEMO.wgrf")) << "the build writes the demo scheme";
    std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
    window->show();
    window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
    ASSERT_EQ(windowCount(), 1u);
    EXPECT_TRUE(ui.shown().empty()) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    TfrmEdMain* editor = window->ActiveEditorWindow();
    EXPECT_EQ(editor->GetLibraryName(), "HEAT.CML");
    EXPECT_EQ(editor->Shape().layer(model::kLayerObjects).Count(), 18);
    EXPECT_EQ(editor->Shape().layer(model::kLayerPipes).Count(), 17);
    ASSERT_NE(editor->Session().SchemeTable("pos"), nullptr);
    EXPECT_EQ(editor->Session().SchemeTable("uch")->record_count(), 17);
    editor->mnZoomAllClick();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(testing::testOutputPath("demo_scheme_opened.png")));
}

// Under a file size limit (`prlimit --fsize`) a write past it fails, as the program meets it after
// ignoring SIGXFSZ first thing in main: the demo opens with the table it could not write named,
// and a save says the scheme was not saved and leaves its file as it was.
TEST_F(SchemeFileCommandsTest, TheDemoUnderAFileSizeLimitNamesWhatItCouldNotWriteAndIsNotSaved)
{
    IgnoreFileSizeSignal();
    const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    ASSERT_TRUE(std::filesystem::exists(demo / "DEMO.wgrf")) << "the build writes the demo scheme";
    std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
    // The entity table (about 1.6 KB) is written on opening; the scheme file is over 8 KB.
    constexpr rlim_t kLimit = 1024;
    window->show();
    {
        const gui::testing::FileSizeLimit limit(kLimit);
        ASSERT_TRUE(limit.active());
        window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
    }
    const std::string table = (dir.path() / "DEMO" / "DEMO.dbf").string();
    const auto namesTable = [&table](const ShownMessage& shown) {
        return shown.kind == MessageKind::Error && shown.text.find(table) != std::string::npos;
    };
    EXPECT_TRUE(std::any_of(ui.shown().begin(), ui.shown().end(), namesTable))
        << (ui.shown().empty() ? "nothing said" : ui.shown()[0].text);
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr);

    ui.clear();
    const std::string scheme = editor->SchemeFilePath();
    const std::string before = tevra::testing::readWholeFile(scheme);
    editor->Changed = 1;
    {
        const gui::testing::FileSizeLimit limit(kLimit);
        EXPECT_FALSE(editor->SaveScheme(scheme));
    }
    const auto notSaved = [](const ShownMessage& shown) { return shown.text.starts_with(exchange::kSaveFailedText); };
    EXPECT_TRUE(std::any_of(ui.shown().begin(), ui.shown().end(), notSaved))
        << (ui.shown().empty() ? "nothing said" : ui.shown()[0].text);
    EXPECT_EQ(tevra::testing::readWholeFile(scheme), before) << "the scheme file as it was";
    EXPECT_EQ(editor->Changed, 1) << "a scheme that is not on disk must still ask to be saved";
}

// Every file of a scheme's folder, by name, with its bytes.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = tevra::testing::readWholeFile(entry.path());
    }
    return files;
}

// Answering No when the window closes throws the unsaved changes away: what they wrote into the
// tables (the deletion's Status 3 on the objects', their sections' and those sections' objects'
// records) is rolled back before the tables are released, so the folder is as it was opened.
TEST_F(SchemeFileCommandsTest, ClosingWithoutSavingLeavesTheTablesAsTheyWereOpened)
{
    const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    ASSERT_TRUE(std::filesystem::exists(demo / "DEMO.wgrf")) << "the build writes the demo scheme";
    std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
    const auto before = folderBytes(dir.path() / "DEMO");
    window->show();
    window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    std::vector<model::DEntity*> objects;
    for (model::DEntity* entity : editor->Shape().layer(model::kLayerObjects).entities())
        if (entity != nullptr && objects.size() < 3)
            objects.push_back(entity);
    ASSERT_EQ(objects.size(), 3u);
    ASSERT_TRUE(editor->Shape().DeleteEntities(true, objects));
    ASSERT_TRUE(editor->IsModified());
    ASSERT_NE(folderBytes(dir.path() / "DEMO"), before) << "the deletion is written into the tables";

    ui.answerNext(MessageAnswer::No);
    auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    EXPECT_TRUE(sub->close());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the window is gone
    EXPECT_TRUE(window->EditorWindows().empty());
    const auto after = folderBytes(dir.path() / "DEMO");
    for (const auto& [name, bytes] : before) {
        const auto found = after.find(name);
        ASSERT_TRUE(found != after.end()) << name << " is gone";
        std::string now = found->second;
        std::string was = bytes;
        // An index written anew carries a new change counter (the header's word at offset 8),
        // which tells other programs to drop the pages they cached; its keys must be the same.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".cdx" && now.size() >= 12 && was.size() >= 12) {
            now.replace(8, 4, 4, '\0');
            was.replace(8, 4, 4, '\0');
        }
        EXPECT_TRUE(now == was) << name << " changed after closing without saving";
    }
    EXPECT_EQ(after.size(), before.size());
}

// "Предварительный просмотр" of the main window shows the active scheme in the shared preview on
// the main window's printer, and closing it gives the window its drawing back.
TEST_F(SchemeFileCommandsTest, PreviewCommandShowsTheSchemeOnThePrinterPages)
{
    TfrmEdMain* editor = addSchemeWindow();
    window->Printer().setOutputFormat(QPrinter::PdfFormat);
    window->Printer().setOutputFileName(QString::fromStdString((dir.path() / "printed.pdf").string()));
    const std::string bodyBefore = bodyOf(editor->Shape());
    QString status;
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<gui::TRyPreviewFrm*>(QApplication::activeModalWidget());
        if (form == nullptr)
            return;
        status = form->Panel2->text();
        form->Button6->click();
    });
    window->action("acPreview")->trigger();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Предварительный просмотр: страница 1 из "))) << status.toStdString();
    EXPECT_EQ(bodyOf(editor->Shape()), bodyBefore);
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace tevra::app
