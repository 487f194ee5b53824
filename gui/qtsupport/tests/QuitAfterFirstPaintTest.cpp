// The start-up benchmark's switch ends the process with code 0 right after
// the first paint of the program's content, and only then: not without the
// variable, not with it empty, not at the paint of another widget. Each case
// runs in a process of its own, whose painted widget ends it with its own
// code once its paint is over, so a switch that does not fire shows as that
// code.
#include "gui/qtsupport/QuitAfterFirstPaint.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace quit_after_first_paint_test {

constexpr const char* kVariable = "TEVRA_TEST_QUIT_AFTER_FIRST_PAINT";
constexpr int kStillRunning = 7;

// Ends the process with kStillRunning after its paint, queued behind
// anything the switch queued when it saw the same paint.
class PaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                std::fflush(nullptr);
                std::_Exit(kStillRunning);
            },
            Qt::QueuedConnection);
    }
};

enum class Variable { unset, empty, set };
enum class Content { painted, other };

void PaintOnce(Variable variable, Content content)
{
    qunsetenv(kVariable);
    if (variable != Variable::unset)
        qputenv(kVariable, variable == Variable::set ? "1" : "");
    tevra::testing::ensureApplication<QApplication>();
    PaintedWidget painted;
    QWidget other;
    const QWidget* accepted = content == Content::painted ? static_cast<QWidget*>(&painted) : &other;
    const tevra::gui::QuitAfterFirstPaint quit(kVariable,
                                               [accepted](const QObject* widget) { return widget == accepted; });
    painted.resize(200, 100);
    painted.show();
    QApplication::exec();
    std::_Exit(EXIT_FAILURE); // the loop ended without either exit
}

TEST(QuitAfterFirstPaint, EndsTheProcessAtTheContentsFirstPaintOnlyWhenAsked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        Variable variable;
        Content content;
        int exitCode;
    };
    for (const Case& c : {Case{"variable set, content painted", Variable::set, Content::painted, 0},
                          Case{"variable unset", Variable::unset, Content::painted, kStillRunning},
                          Case{"variable empty", Variable::empty, Content::painted, kStillRunning},
                          Case{"another widget painted", Variable::set, Content::other, kStillRunning}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(PaintOnce(c.variable, c.content), ::testing::ExitedWithCode(c.exitCode), "");
    }
}

} // namespace quit_after_first_paint_test
