// printf as a test oracle speaks the C locale whatever locale the process has
// (a test program that starts Qt takes the user's, where "%.2f" writes 3,14):
// this scope sets the calling thread's numeric locale to "C" and puts the
// previous one back when it ends.
#pragma once

#include <clocale>
#include <locale.h>

namespace tevra::testing {

class CNumericLocaleScope {
public:
    CNumericLocaleScope() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0)))
    {
        if (c_ != static_cast<locale_t>(0))
            previous_ = uselocale(c_);
    }
    ~CNumericLocaleScope()
    {
        if (c_ != static_cast<locale_t>(0)) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(0);
};

} // namespace tevra::testing
