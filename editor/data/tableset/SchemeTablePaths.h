// Where an editor window's tables lie: the scheme's directory, the template directory and the
// product directory with the catalogues. Directories end in '/'.
#pragma once

#include <string>

namespace tevra::storage {

struct SchemeTablePaths {
    std::string schemeDir;
    std::string templateDir;
    std::string catalogueDir;
};

// The template directory of a program directory: it + "PROJECT/" (a '/' added after it first
// when it does not end in one).
std::string TemplateDirOf(const std::string& programDir);

} // namespace tevra::storage
