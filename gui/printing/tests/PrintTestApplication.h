// The one QApplication of the print support tests, with Qt's Russian texts loaded and a write
// past the file size limit refused rather than fatal, as the programs set themselves up.
#pragma once

#include "gui/qtsupport/QtTranslations.h"
#include "platform/process/FileSizeSignal.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>

namespace tevra::gui::testing {

inline void EnsurePrintTestApplication()
{
    IgnoreFileSizeSignal();
    if (tevra::testing::ensureApplication<QApplication>())
        LoadQtTranslations(*qApp);
}

} // namespace tevra::gui::testing
