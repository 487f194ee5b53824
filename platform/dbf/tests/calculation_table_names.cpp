// Compiled, not run: the calculation tables' names made from their one list at compile time, and
// (with UNLISTED_TABLE) a suffix the list does not hold, which must stop the build.
#include "tevra/dbf/calculation_tables.h"

namespace {

using namespace tevra::dbf;

static_assert(CalculationTableIndex("oid") == 0 && CalculationTableIndex("obp") == 9);
static_assert(CalculationTableCapitalName("tk") == "TK.DBF");
static_assert(CalculationTableCapitalName("krd") == "KRD.DBF");
static_assert(std::string_view(CalculationTableSuffix("uch")) == "uch");

// Every name in capitals is its suffix upper-cased with ".DBF", and no suffix is listed twice.
constexpr bool NamesFollowTheList()
{
    for (std::size_t i = 0; i < kCalculationTableSuffixes.size(); ++i) {
        const std::string_view suffix = kCalculationTableSuffixes[i];
        const std::string_view name = kCalculationTableCapitalNames[i].view();
        if (name.size() != suffix.size() + 4 || name.substr(suffix.size()) != ".DBF")
            return false;
        for (std::size_t c = 0; c < suffix.size(); ++c)
            if (name[c] != (suffix[c] >= 'a' && suffix[c] <= 'z' ? suffix[c] - 'a' + 'A' : suffix[c]))
                return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCalculationTableSuffixes[j] == suffix)
                return false;
    }
    return true;
}
static_assert(NamesFollowTheList());

#ifdef UNLISTED_TABLE
// Pump points have no table of their own.
constexpr std::size_t kUnlisted = CalculationTableIndex("pk");
#endif

} // namespace
