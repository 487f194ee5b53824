// The one QApplication of the report window tests, never destroyed (tools/testsupport/TestApplication.h).
#pragma once

#include "tools/testsupport/TestApplication.h"

#include <QApplication>

namespace viewer::test {

inline QApplication& App()
{
    tevra::testing::ensureApplication<QApplication>("viewer_reportwindow_tests");
    return *qApp;
}

} // namespace viewer::test
