// What the tests of the editor window on the product's demo scheme share: a program directory
// copied from the product's (library, templates, catalogues, configuration, the demo scheme), the
// demo opened as an engineer opens it, its objects and sections found by name, mouse presses on
// the paint box, a modal window scripted and closed as the user closes it, a field of a card
// typed into, the whole demo selected, a new scheme made and a fragment inserted through the
// real commands, a record read back with python3-dbfread, an outside program's output, and a
// folder's files with their bytes.
#pragma once

#include "AppTestSupport.h"

#include "editor/app/dialogs/InsertFragmentDialog.h"
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/testsupport/BoundFieldName.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "platform/codepage/CodePage.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace tevra::app::testing {

using namespace tevra::model;

inline std::string oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

// What a shell command line writes on its standard output and standard error ("" when it cannot
// be started); a redirection in the command line itself still applies.
inline std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(("(" + command + ") 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// A path as one word of a shell command line.
inline std::string inQuotes(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// What happened to the modal card (or dialog) the step under test showed.
struct Shown {
    bool shown = false;
    std::string className;
    std::string title;
    bool closed = false; // it closed by its own close check
};

class DemoWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (productDir() == dir.path()) {
            copyProductIntoProgramDir();
        } else {
            // The product directory lies elsewhere: the program runs on it, settings included.
            std::filesystem::copy(std::filesystem::path(TEVRA_BINARY_DIR) / "product", productDir(),
                                  std::filesystem::copy_options::recursive);
            SetProgramDir(productDir());
            LoadSettings(productDir());
        }
        ASSERT_TRUE(std::filesystem::exists(demoDir() / "DEMO.wgrf")) << "the build writes the demo scheme";
        PrepareDemo();
        window->show();
        window->OpenSchemePath((demoDir() / "DEMO").string());
        editor = window->ActiveEditorWindow();
        ASSERT_NE(editor, nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
        box = editor->frmPaint()->PaintBox();
        ui.clear();
    }

    // What a test does to the demo's files before the demo opens (a calculation, say).
    virtual void PrepareDemo() {}

    // The program's and the product's directory: the test's own folder unless a test names another.
    virtual std::filesystem::path productDir() const { return dir.path(); }
    std::filesystem::path demoDir() const { return productDir() / "Project" / "DEMO"; }

    // The network object of the demo named `name`.
    DEntity* object(const std::string& name)
    {
        for (DEntity* entity : editor->Shape().layer(kLayerObjects).entities())
            if (entity != nullptr && entity->GetName(editor->Shape()) != nullptr &&
                storage::TrimBlanks(*entity->GetName(editor->Shape())) == oem(name))
                return entity;
        return nullptr;
    }
    // The section from one object to another.
    DPipe* section(const std::string& from, const std::string& to)
    {
        for (DEntity* entity : editor->Shape().layer(kLayerPipes).entities()) {
            auto* pipe = dynamic_cast<DPipe*>(entity);
            if (pipe != nullptr && pipe->startObject() == object(from) && pipe->endObject() == object(to))
                return pipe;
        }
        return nullptr;
    }

    // A paint-box point on the entity, with the entity brought into the view: an object's
    // place, a section's first segment's middle.
    QPoint pointOn(DEntity& entity)
    {
        editor->CentreEntity(entity);
        editor->Shape().ClearSelection();
        const std::vector<WorldPoint>& v = entity.vertices();
        WorldPoint at = v.front();
        if (entity.kind() == kKindPipe && v.size() >= 2)
            at = {v[0].x + (v[1].x - v[0].x) / 2, v[0].y + (v[1].y - v[0].y) / 2};
        const PixelPoint s = editor->Shape().WorldToScreen(at);
        return {s.x, s.y};
    }

    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
    void click(QPoint at)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // Runs `step`; when a modal window shows meanwhile, `script` works on it, then it is closed
    // as the user closes it (through its close check). A window that refuses to close is closed
    // by force so that the test goes on, and reported as not closed.
    Shown whileModal(const std::function<void()>& step, const std::function<void(QWidget&)>& script = {})
    {
        Shown result;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            result.shown = true;
            result.className = modal->metaObject()->className();
            result.title = modal->windowTitle().toStdString();
            if (script)
                script(*modal);
            modal->close();
            result.closed = !modal->isVisible();
            if (!result.closed)
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
        });
        step();
        QApplication::processEvents();
        return result;
    }

    // The card tool pressed on the entity.
    Shown cardToolOn(DEntity& entity, const std::function<void(QWidget&)>& script = {})
    {
        window->action("acCard")->trigger();
        const QPoint at = pointOn(entity);
        return whileModal([&] { click(at); }, script);
    }

    // One record of a scheme table as python3-dbfread reads it: field -> trimmed text (UTF-8).
    std::map<std::string, std::string> readBack(const std::string& table, int64_t entityId)
    {
        return readRecord(demoDir() / (table + ".dbf"), entityId);
    }
    // The same for the table file of any scheme (empty when no live record has the identifier).
    static std::map<std::string, std::string> readRecord(const std::filesystem::path& tableFile, int64_t entityId)
    {
        const std::string output = commandOutput("/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) +
                                                 "/editor/cards/testsupport/read_record.py " + inQuotes(tableFile) +
                                                 " " + std::to_string(entityId));
        std::map<std::string, std::string> values;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t equal = line.find('=');
            if (equal != std::string::npos)
                values[line.substr(0, equal)] = line.substr(equal + 1);
        }
        return values;
    }

    // Types `text` into the field `field` (upper case) of a card and presses Enter, as the user
    // edits it.
    static void typeIntoField(QWidget& card, const std::string& field, const QString& text)
    {
        for (cards::DBEdit* edit : card.findChildren<cards::DBEdit*>()) {
            if (cards::testing::BoundFieldName(*edit) != field)
                continue;
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    // The whole demo in view and selected, with the window's actions brought up to date.
    void selectAll()
    {
        editor->menuItem("mnZoomAll")->trigger();
        editor->menuItem("mnSelectAll")->trigger();
        ASSERT_GT(editor->Shape().SelectedCount(), 10);
        window->UpdateActions();
    }

    // A new scheme made with "Создать" in `folder`, as the user makes it: OK with what the dialog
    // proposes but the folder (the name it proposed goes to `proposedName` when one is given).
    // The new scheme's window, or nullptr when none was made.
    TfrmEdMain* createScheme(const std::filesystem::path& folder, QString* proposedName = nullptr)
    {
        std::filesystem::create_directories(folder);
        window->runDialog = [&](QDialog& d) {
            auto* dialog = qobject_cast<TfrmNewSchemeDlg*>(&d);
            if (dialog == nullptr)
                return false;
            if (proposedName != nullptr)
                *proposedName = dialog->Edit1()->text();
            dialog->SetDirectory(folder.string());
            dialog->OkBtn()->click();
            return d.result() == QDialog::Accepted;
        };
        window->menuItem("mnNewScheme")->trigger();
        window->runDialog = nullptr;
        TfrmEdMain* made = window->ActiveEditorWindow();
        return made != editor ? made : nullptr;
    }

    // "Вставить фрагмент" of the fragment file `fragment` into `target`: dropped with Enter where it
    // stands, then merged with a second Enter, its layers dialog answered OK with the layers it
    // proposes.
    void insertFragment(TfrmEdMain& target, const std::filesystem::path& fragment)
    {
        window->openFileDialog = [fragment](const QString&, const QString&) -> std::optional<std::string> {
            return fragment.string();
        };
        window->action("acInsertFragment")->trigger();
        ASSERT_NE(dynamic_cast<DInsertedFragment*>(target.Shape().creation().entity()), nullptr) << firstMessage();
        QTest::keyClick(target.frmPaint()->PaintBox(), Qt::Key_Return);
        ASSERT_EQ(target.Shape().SelectedCount(), 1) << "dropped";
        window->runDialog = [&](QDialog& dialog) {
            QTimer::singleShot(0, [&dialog] {
                if (auto* layers = qobject_cast<TfrmInsertFragment*>(&dialog))
                    layers->BitBtn1()->click();
                if (dialog.isVisible())
                    dialog.reject();
            });
            return dialog.exec() == QDialog::Accepted;
        };
        QTest::keyClick(target.frmPaint()->PaintBox(), Qt::Key_Return);
        window->runDialog = nullptr;
    }

    std::string firstMessage() const { return ui.shown().empty() ? std::string() : ui.shown()[0].text; }

    // Every file of `directory` by name, with its bytes.
    static std::map<std::string, std::string> folderFiles(const std::filesystem::path& directory)
    {
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::directory_iterator(directory))
            files[item.path().filename().string()] = tevra::testing::readWholeFile(item.path());
        return files;
    }

    TfrmEdMain* editor = nullptr;
    QWidget* box = nullptr;
};

} // namespace tevra::app::testing
