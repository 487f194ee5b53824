// ensureApplication makes the test program's application once, of the kind asked for, keeps the
// one that is there when it can serve, and refuses, naming both kinds, one that cannot.
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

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

} // namespace
} // namespace tevra::testing
