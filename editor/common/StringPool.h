// A process-wide pool of upper-case texts (CP1251), so that entities share
// one copy of texts such as font names.
#pragma once

#include <cstddef>
#include <string>

namespace tevra {

// When the pool holds `text` (compared ignoring letter case), `text` is
// emptied and `result` becomes the pooled copy; otherwise `result` becomes
// `text` in upper case, which is added to the pool.
void PoolString(std::string& text, std::string& result);

// Empties the pool (start-up and shut-down).
void ClearStringPool();
size_t StringPoolSize();

} // namespace tevra
