// The start-up benchmark's switch (see QuitAfterFirstPaint.h).
#include "gui/qtsupport/QuitAfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tevra::gui {

namespace {

bool Requested(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    return value != nullptr && *value != '\0';
}

void EndProcess()
{
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so buffered output is flushed by hand
    // first.
    std::_Exit(EXIT_SUCCESS);
}

} // namespace

QuitAfterFirstPaint::QuitAfterFirstPaint(const char* variable, ContentTest isContent)
    : isContent_(std::move(isContent)), active_(Requested(variable))
{
    if (active_)
        QCoreApplication::instance()->installEventFilter(this);
}

QuitAfterFirstPaint::~QuitAfterFirstPaint()
{
    // The application object may already be gone when this filter outlives it.
    if (active_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool QuitAfterFirstPaint::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && isContent_(watched)) {
        // Removed at once, so paints that come before the queued end runs no longer call the test.
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so that the paint this filter sees finishes first.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &EndProcess, Qt::QueuedConnection);
    }
    // Every event, the first paint included, still goes on to its receiver.
    return false;
}

} // namespace tevra::gui
