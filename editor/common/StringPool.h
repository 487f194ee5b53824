// A pool of upper-case texts (CP1251), so that entities share one copy of
// texts such as font names. The program's pool is part of its common state
// (CommonState.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tevra {

class StringPool {
public:
    // See PoolString.
    void Pool(std::string& text, std::string& result);

private:
    std::vector<std::string> texts_; // sorted, for binary search
};

// The functions below work on the program's pool.

// When the pool holds `text` (compared ignoring letter case), `text` is
// emptied and `result` becomes the pooled copy; otherwise `result` becomes
// `text` in upper case, which is added to the pool.
void PoolString(std::string& text, std::string& result);

} // namespace tevra
