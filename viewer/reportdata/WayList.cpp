// Way list texts (see WayList.h).
#include "WayList.h"

#include "platform/codepage/CodePage.h"

namespace viewer {

// Every name, the last one included, is followed by " ; ", so the line ends with the separator; an
// empty way gives an empty string.
std::string WayLineText(const TWay& way)
{
    std::string line;
    for (const TNode* node : way.Items())
        line += node->Name() + " ; ";
    return line;
}

// The strict comparison keeps the earliest of equal lengths; the check on best < 0 makes the first
// way the starting candidate whatever its length.
int LongestWayIndex(const std::vector<TWay*>& ways)
{
    int best = -1;
    std::int64_t bestLength = 0;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const std::int64_t length = ways[i]->Length();
        if (best < 0 || length > bestLength) {
            best = static_cast<int>(i);
            bestLength = length;
        }
    }
    return best;
}

std::string LongestWayMessage(const TWay& way)
{
    // An empty way gives an empty name. The name is converted from code page 1251 to UTF-8 before
    // it is joined to the text.
    const std::string name = way.Count() == 0 ? std::string() : way.At(way.Count() - 1)->Name();
    return "Узел " + tevra::toUtf8(tevra::CodePage::Ansi1251, name) + " - расстояние от источника " +
           std::to_string(way.Length()) + " м";
}

} // namespace viewer
