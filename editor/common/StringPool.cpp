// The shared pool of upper-case texts, kept sorted for binary search.
#include "editor/common/StringPool.h"

#include "platform/codepage/LetterCase.h"

#include <algorithm>
#include <vector>

namespace tevra {

namespace {

std::vector<std::string>& pool()
{
    static std::vector<std::string> texts;
    return texts;
}

} // namespace

void PoolString(std::string& text, std::string& result)
{
    std::vector<std::string>& texts = pool();
    const std::string upper = toUpperCase(CodePage::Ansi1251, text);
    const auto place = std::lower_bound(texts.begin(), texts.end(), upper);
    if (place != texts.end() && *place == upper) {
        text.clear();
        result = *place;
        return;
    }
    texts.insert(place, upper);
    result = upper;
}

void ClearStringPool()
{
    pool().clear();
}

size_t StringPoolSize()
{
    return pool().size();
}

} // namespace tevra
