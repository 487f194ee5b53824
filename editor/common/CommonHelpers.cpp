// Start-up and shut-down of the common helpers.
#include "editor/common/CommonHelpers.h"

namespace tevra {

void InitCommonHelpers()
{
    LoadSettings(programDirectory());
    ResetIdGenerator();
    ClearStringPool();
}

void ShutdownCommonHelpers()
{
    ClearStringPool();
    ResetSettings();
}

} // namespace tevra
