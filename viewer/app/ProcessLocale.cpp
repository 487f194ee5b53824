// The numeric locale reset (see ProcessLocale.h).
#include "ProcessLocale.h"

#include <clocale>

namespace viewer {

void ResetNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace viewer
