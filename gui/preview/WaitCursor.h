// The hourglass for long steps of the preview and the normal cursor while it is shown, each
// for one scope (the cursor before comes back when it ends).
#pragma once

#include <QGuiApplication>

namespace tevra::gui {

class ScopedCursor {
public:
    explicit ScopedCursor(Qt::CursorShape shape)
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(shape));
        active_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }
    ~ScopedCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

private:
    bool active_ = false;
};

class WaitCursor : public ScopedCursor {
public:
    WaitCursor() : ScopedCursor(Qt::WaitCursor) {}
};

class NormalCursor : public ScopedCursor {
public:
    NormalCursor() : ScopedCursor(Qt::ArrowCursor) {}
};

} // namespace tevra::gui
