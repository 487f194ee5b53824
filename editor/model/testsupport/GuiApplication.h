// The one Qt application object the painting tests need (fonts, painter), made on first use.
#pragma once

#include "tools/testsupport/TestApplication.h"

#include <QGuiApplication>

namespace tevra::model::testing {

inline void ensureGuiApplication()
{
    tevra::testing::ensureApplication<QGuiApplication>("model_paint_tests");
}

} // namespace tevra::model::testing
