// What the endpoint tests share: the test program's application, which they make through
// tools/testsupport/TestApplication.h, and the event loop, which the endpoints wait in, run
// until a condition holds.
#pragma once

#include "tools/testsupport/TestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tevra::ipc::test {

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
