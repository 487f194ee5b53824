// The shared pool of upper-case texts, kept sorted for binary search.
#include "editor/common/StringPool.h"

#include "editor/common/CommonState.h"
#include "platform/codepage/LetterCase.h"

#include <algorithm>

namespace tevra {

// The upper-cased text is searched by binary search, which finds either its pooled copy or the
// place that keeps texts_ sorted; inserting there keeps every later search valid.
void StringPool::Pool(std::string& text, std::string& result)
{
    std::vector<std::string>& texts = texts_;
    const std::string upper = toUpperCase(CodePage::Ansi1251, text);
    const auto place = std::lower_bound(texts.begin(), texts.end(), upper);
    // On a hit the caller's text is emptied and result gets the pooled copy; on a miss the
    // caller's text is left as it was.
    if (place != texts.end() && *place == upper) {
        text.clear();
        result = *place;
        return;
    }
    texts.insert(place, upper);
    result = upper;
}

void PoolString(std::string& text, std::string& result)
{
    ProgramCommonState::Current().strings.Pool(text, result);
}

} // namespace tevra
