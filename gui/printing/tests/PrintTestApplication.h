// The one QApplication of the print support tests, with Qt's Russian texts loaded as the programs load them.
#pragma once

#include "gui/qtsupport/QtTranslations.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>

namespace tevra::gui::testing {

inline void EnsurePrintTestApplication()
{
    if (tevra::testing::ensureApplication<QApplication>())
        LoadQtTranslations(*qApp);
}

} // namespace tevra::gui::testing
