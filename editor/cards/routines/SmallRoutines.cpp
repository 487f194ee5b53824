// The address picker's text helper.
#include "editor/cards/routines/SmallRoutines.h"

namespace tevra::cards {

int PosOrLength(const std::string& a, const std::string& b, bool position)
{
    if (!position)
        return static_cast<int>(b.size());
    // An empty `a` returns 0 here, since find would match it at offset 0 and report position 1.
    if (a.empty())
        return 0;
    std::size_t found = b.find(a);
    // The byte offset becomes 1-based: "b" in "abc" is found at 1 and gives 2.
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

} // namespace tevra::cards
