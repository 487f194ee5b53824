// The process-wide version of the scheme stream being read.
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/exchange/schemefile/SchemeFileHead.h"

namespace tevra::exchange {

namespace {

std::string& storedVersion()
{
    static std::string version(SchemeFileVersion);
    return version;
}

} // namespace

const std::string& SchemeStreamVersion()
{
    return storedVersion();
}

void SetSchemeStreamVersion(std::string_view version)
{
    storedVersion() = std::string(version);
}

} // namespace tevra::exchange
