// Helpers shared by the consumer heat models: scheme codes, log lines and
// the checked division.
#include "engine/calc/consumers/consumer_models.h"

#include "engine/tables/engine_messages.h"
#include "platform/bytes/NumberText.h"

#include <cmath>
#include <limits>

namespace netcalc {

HeatingScheme heatingSchemeOf(std::string_view code)
{
    // Schemes are told apart by prefix; a code that matches neither the independent prefix nor
    // "fix" counts as dependent.
    if (code.starts_with(text_code::kCodeIndependent))
        return HeatingScheme::independent;
    if (code.starts_with("fix"))
        return HeatingScheme::fixed;
    return HeatingScheme::dependent;
}

std::string realText(float value)
{
    return tevra::formatNumber(value, tevra::NumberFormat::General, 7);
}

void ConsumerLog::header() const
{
    // The subscriber word, the name, the type word, the type and the closing text go out as
    // separate items of one line.
    log.line({text::kSubscriberWord.view(), name, text::kConsumerType.view(), type, text::kNameClose.view()});
}

void ConsumerLog::boundReached(std::string_view loop, int bound) const
{
    // The header comes first, so each log block names its consumer before the loop and its bound.
    header();
    log.line({text::kLoopBoundReached.view(), loop, text::kLoopIterations.view(), bound});
    log.line({text::kLastValuesKept.view()});
}

void ConsumerLog::notCalculated(std::string_view reason) const
{
    header();
    log.line({text::kConsumerNotCalculated.view(), reason});
    log.noteConsumerNotComputable(name);
}

} // namespace netcalc
