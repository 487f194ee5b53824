// ensureApplication makes the test program's application once, of the kind asked for, keeps the
// one that is there when it can serve, and refuses, naming both kinds, one that cannot; a program
// whose application it made ends, failing, at a key that two actions answer in one window.
#include "tools/testsupport/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace tevra::testing {
namespace {

TEST(TestApplication, MakesOneAndKeepsItForEveryKindItServes)
{
    ensureApplication<QApplication>("testsupport_tests");
    QCoreApplication* const made = QCoreApplication::instance();
    ASSERT_NE(qobject_cast<QApplication*>(made), nullptr);
    EXPECT_FALSE(ensureApplication<QApplication>("again"));
    EXPECT_FALSE(ensureApplication<QGuiApplication>("painting_tests"));
    EXPECT_FALSE(ensureApplication<QCoreApplication>("event_loop_tests"));
    EXPECT_EQ(QCoreApplication::instance(), made);
}

// In a process of its own, which has no application yet.
TEST(TestApplicationDeathTest, ACoreApplicationCannotServeWidgets)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!ensureApplication<QCoreApplication>("event_loop_tests"))
                std::exit(2);
            try {
                ensureApplication<QApplication>("widget_tests");
            } catch (const std::logic_error& refusal) {
                std::cerr << refusal.what() << std::endl;
                std::exit(0);
            }
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "is a QCoreApplication, not the QApplication widget_tests needs");
}

// A test that asks for the application without a name gets one named after its program.
TEST(TestApplicationDeathTest, WithoutANameTheApplicationBearsTheProgramsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!ensureApplication<QCoreApplication>())
                std::exit(2);
            const QString program = QString::fromLocal8Bit(program_invocation_short_name);
            std::exit(QCoreApplication::applicationName() == program ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A window whose `owners` actions all answer Ctrl+S, shown and given the key as the platform gives
// it; the process ends with 0 when the key was taken (by one owner) and the program goes on.
[[noreturn]] void pressTheKeyOf(int owners)
{
    ensureApplication<QApplication>("shortcut_tests");
    QWidget window;
    int saved = 0;
    for (int i = 0; i < owners; ++i) {
        auto* save = new QAction(&window);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
        window.addAction(save);
    }
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        std::exit(2);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    std::exit(saved == 1 ? 0 : 1);
}

TEST(TestApplicationDeathTest, AKeyOfOneOwnerActsAndTheProgramGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pressTheKeyOf(1), ::testing::ExitedWithCode(0), "");
}

TEST(TestApplicationDeathTest, AKeyOfTwoOwnersEndsTheProgramNamingTheWarning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(pressTheKeyOf(2), "Ambiguous shortcut overload: Ctrl\\+S(.|\n)*two shortcuts in one place");
}

} // namespace
} // namespace tevra::testing
