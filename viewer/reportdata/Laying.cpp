// Main laying method (see Laying.h).
#include "Laying.h"

#include "ReportFormat.h"

#include <algorithm>

namespace viewer {

void LayingCount::Add(const std::string& laying)
{
    ++sections_;
    static const std::string channel = Ansi("К");
    static const std::string channelless = Ansi("Б");
    static const std::string aboveGround = Ansi("На");
    // The above-ground entry of the laying catalogue may begin with a Latin
    // "H" or with the Cyrillic letter of the same shape; the engine's heat
    // loss test accepts both forms the same way, and "На" keeps "Не ..."
    // texts out.
    if (laying.rfind(channel, 0) == 0) {
        ++channel_;
    } else if (laying.rfind(channelless, 0) == 0) {
        ++channelless_;
    } else if (laying.rfind("H", 0) == 0 || laying.rfind(aboveGround, 0) == 0) {
        ++aboveGround_;
    }
}

std::string LayingCount::MainMethod() const
{
    if (sections_ == 0)
        return {};
    // Ties go to the later name.
    std::string method = "Канальный";
    if (aboveGround_ >= channel_)
        method = "Наземный";
    if (channelless_ >= std::max(channel_, aboveGround_))
        method = "Беcканальный";
    return method;
}

} // namespace viewer
