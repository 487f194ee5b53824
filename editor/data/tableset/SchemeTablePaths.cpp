// The template directory of the program.
#include "editor/data/tableset/SchemeTablePaths.h"

namespace tevra::storage {

std::string TemplateDirOf(const std::string& programDir)
{
    std::string dir = programDir;
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir + "PROJECT/";
}

} // namespace tevra::storage
