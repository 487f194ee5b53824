// What the main window and editor window tests share: the application object, a main window
// on a layout file of a temporary directory with scripted message boxes, an editor window with
// a small scheme built through the model API, and where pictures go for a person to look at.
#pragma once

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/CommonState.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/polylines/FilledPolygon.h"
#include "editor/model/document/Layer.h"
#include "editor/model/polylines/Polygon.h"
#include "editor/model/polylines/Polyline.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/SettingsHome.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tevra::app::testing {

// 1024 x 768 pixels at 4 pixels per millimetre, whatever screen the tests run on.
inline model::ScreenMetrics testScreen()
{
    return {1024, 768, 256.0, 192.0};
}

// The editor window's double-click timer, found among its objects: it runs while a drawing tool's
// press waits for a second press.
inline const QTimer& doubleClickTimer(const TfrmEdMain& editor)
{
    const auto* timer = editor.findChild<QTimer*>(QStringLiteral("doubleClickTimer"));
    if (timer == nullptr)
        throw std::logic_error("the editor window has no double-click timer");
    return *timer;
}

// Runs the event loop while a drawing tool's press waits out half the double-click time (a
// second press meanwhile would be a double click); false when it still waits after 5 s.
inline bool waitForDrawingPress(const TfrmEdMain& editor)
{
    const QTimer& timer = doubleClickTimer(editor);
    QElapsedTimer clock;
    clock.start();
    while (timer.isActive() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return !timer.isActive();
}

inline QString testOutputPath(const QString& name)
{
    QDir dir(QString::fromUtf8(TEVRA_BINARY_DIR));
    dir.mkpath("test-output/app");
    return dir.filePath("test-output/app/" + name);
}

inline model::DEntityParams polylineParams(uint8_t kind, std::vector<model::WorldPoint> vertices, model::Colour pen,
                                           model::Colour fill = 0xFFFFFF)
{
    model::DEntityParams params;
    params.kind = kind;
    params.layer = static_cast<uint8_t>(model::defaultLayerOfKind(kind));
    params.penColour = pen;
    params.fillColour = fill;
    params.vertices = std::move(vertices);
    return params;
}

template <class T>
T& addPolyline(model::DShape& shape, const model::DEntityParams& params)
{
    auto entity = std::make_unique<T>();
    entity->createFromParams(shape, params);
    T& added = *entity;
    shape.addEntity(std::move(entity));
    return added;
}

// The top-level menus the main window's menu bar holds, in their order.
inline std::vector<QAction*> menuBarMenus(const TfrmMain& window)
{
    const QList<QAction*> held = window.menuBar()->actions();
    return {held.begin(), held.end()};
}

// The menu bar while <editor> is the active scheme window: the main window's "Схема", the
// window's own menus, the main window's "Помощь".
inline std::vector<QAction*> schemeWindowMenuBar(const TfrmMain& window, const TfrmEdMain& editor)
{
    std::vector<QAction*> expected{window.menu("mnScheme")->menuAction()};
    for (QMenu* menu : editor.Menus())
        expected.push_back(menu->menuAction());
    expected.push_back(window.menu("mnHelp")->menuAction());
    return expected;
}

// A district drawn with the model's own classes: a filled block, the outline of a building,
// and a network of lines (world units are millimetres, y upwards).
inline void buildSmallScheme(model::DShape& shape)
{
    using model::WorldPoint;
    addPolyline<model::DFilledPolygon>(
        shape,
        polylineParams(model::kKindFilledPolygon, {{-60000, 40000}, {-10000, 40000}, {-10000, 10000}, {-60000, 10000}},
                       0x800000, 0x80FFFF));
    addPolyline<model::DPolygon>(shape, polylineParams(model::kKindPolygon,
                                                       {{10000, 40000}, {50000, 40000}, {50000, 15000}, {10000, 15000}},
                                                       0x000080));
    addPolyline<model::DPolyline>(
        shape, polylineParams(model::kKindPolyline, {{-70000, 0}, {0, 0}, {0, -30000}, {60000, -30000}}, 0x0000FF));
    addPolyline<model::DPolyline>(shape,
                                  polylineParams(model::kKindPolyline, {{0, 0}, {40000, 0}, {40000, 12000}}, 0x008000));
    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
}

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }
    void SetUp() override
    {
        SetProgramDir(dir.path());
        window = std::make_unique<TfrmMain>(dir.path() / "Tevraed.stg");
        window->resize(1000, 700);
        window->SetStandaloneMode();
        // A real save dialog would wait for a person; a test that needs one answers it itself.
        window->saveFileDialog = [](const QString& title, const QString&, const QString&) {
            ADD_FAILURE() << "unexpected save dialog " << title.toStdString();
            return std::optional<std::string>();
        };
    }
    void TearDown() override
    {
        window.reset();
        SetProgramDir({});
    }
    // The program directory becomes a copy of the product's: library, templates, catalogues,
    // configuration and the demo scheme.
    void copyProductIntoProgramDir()
    {
        std::filesystem::copy(std::filesystem::path(TEVRA_BINARY_DIR) / "product", dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    // A new editor window with the small scheme, added to the main window.
    TfrmEdMain* addSchemeWindow(bool withEntities = true)
    {
        window->show();
        TfrmEdMain* editor = TfrmEdMain::CreateEmpty(*window, kNewSchemeExtents, testScreen()).release();
        editor->FormCreate();
        window->AddEditorWindow(editor);
        if (withEntities) {
            buildSmallScheme(editor->Shape());
        }
        QApplication::processEvents();
        QApplication::processEvents();
        editor->ApplyScale();
        return editor;
    }

    // The test's own settings, identifiers and pool, the defaults at its start, as a run has them.
    CommonState common;
    ProgramCommonState::Scope commonScope{common};
    // Qt's file and colour dialogs keep their state here, not in the user's settings.
    tevra::testing::SettingsHome settingsHome;
    tevra::testing::TempDir dir;
    ScriptedUiServices ui;
    ScopedUiServices uiScope{ui};
    std::unique_ptr<TfrmMain> window;
};

} // namespace tevra::app::testing
