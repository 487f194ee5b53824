// One Qt application object for the whole test program: the endpoints wait
// in event loops, which need it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tevra::ipc::test {

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "ipc_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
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
