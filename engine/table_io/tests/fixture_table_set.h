// Table sets the engine's tests read, written by the fixture builder
// (tools/fixtures, `netfixture`, found at NETCALC_NETFIXTURE, which a test
// that includes this defines) from a network description.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace netcalc::test {

// Writes the ten tables `prefix` + "oid.dbf" ... from the description file;
// true when the builder succeeded.
inline bool writeTableSet(const std::filesystem::path& description, const std::filesystem::path& prefix)
{
    const std::string command =
        "\"" + std::string(NETCALC_NETFIXTURE) + "\" \"" + description.string() + "\" \"" + prefix.string() + "\"";
    return std::system(command.c_str()) == 0;
}

// The same from the text of a description, kept beside the tables as
// `prefix` + ".net".
inline bool writeTableSetFromText(const std::string& description, const std::filesystem::path& prefix)
{
    std::filesystem::path file = prefix;
    file += ".net";
    std::ofstream(file) << description;
    return writeTableSet(file, prefix);
}

} // namespace netcalc::test
