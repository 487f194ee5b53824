// Empty bodies of the routines that are not built yet (see module_hooks.h).
// Each does nothing: no count, flag or array changes, and no result is made up.
#include "module_hooks.h"

namespace netcalc {


} // namespace netcalc
