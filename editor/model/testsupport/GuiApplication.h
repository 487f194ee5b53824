// The one Qt application object the painting tests need (fonts, painter), made on first use.
#pragma once

#include <QGuiApplication>

namespace tevra::model::testing {

inline void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "model_paint_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

} // namespace tevra::model::testing
