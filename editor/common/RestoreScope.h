// A change taken back when its scope ends, unless it is kept. The restore runs when the scope is
// left by an exception, and on the normal way out too unless commit() was called first:
// - a value changed only while some work runs (a reference point, a state flag, a cursor) is
//   never committed, so it is put back whichever way the work ends;
// - a change that must be undone when the work fails (a table opened for a data set that then
//   cannot bind its fields) is committed as the work's last step.
// The restore should not throw: one thrown while an exception is already on its way ends the
// program.
#pragma once

#include <utility>

namespace tevra {

template <class Restore>
class [[nodiscard]] RestoreScope {
public:
    explicit RestoreScope(Restore restore) : restore_(std::move(restore)) {}
    ~RestoreScope() noexcept(false)
    {
        if (!committed_)
            restore_();
    }
    RestoreScope(const RestoreScope&) = delete;
    RestoreScope& operator=(const RestoreScope&) = delete;

    // The work succeeded: what it changed stays.
    void commit() noexcept { committed_ = true; }

private:
    Restore restore_;
    bool committed_ = false;
};

// `variable` holds `value` until the scope ends and then its value from before, whichever way the
// scope is left.
template <class T, class U>
[[nodiscard]] auto TemporaryValue(T& variable, U&& value)
{
    auto restore = [&variable, saved = variable] { variable = saved; };
    variable = std::forward<U>(value);
    return RestoreScope<decltype(restore)>(std::move(restore));
}

} // namespace tevra
