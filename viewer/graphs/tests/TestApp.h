// The application object of the graph window tests (widgets and fonts need
// it). TestMain.cpp makes it on main's stack, so that Qt is torn down before
// the program's static objects.
#pragma once

#include <QApplication>

namespace viewer::test {

inline QApplication& App()
{
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

} // namespace viewer::test
