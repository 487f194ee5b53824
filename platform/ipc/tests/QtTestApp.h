// One Qt application object for the whole test program: the endpoints wait
// in event loops, which need it.
#pragma once

#include "tools/testsupport/TestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tevra::ipc::test {

inline void EnsureApplication()
{
    tevra::testing::ensureApplication<QCoreApplication>("ipc_tests");
}

// Runs the event loop until `done` holds or the time runs out.
template <typename Done>
bool RunEventsUntil(Done done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace tevra::ipc::test
