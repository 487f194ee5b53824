// The one QApplication of the print support tests, with Qt's Russian texts loaded as the programs load them.
#pragma once

#include "gui/qtsupport/QtTranslations.h"

#include <QApplication>

namespace tevra::gui::testing {

inline void EnsurePrintTestApplication()
{
    static int argc = 1;
    static char name[] = "print_support_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        new QApplication(argc, argv);
        LoadQtTranslations(*qApp);
    }
}

} // namespace tevra::gui::testing
