// The table sets of the run's tests, written by the fixture builder
// (tools/fixtures, `netfixture`) from a network description.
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
    const std::filesystem::path builder = std::filesystem::path(TEVRA_BINARY_DIR) / "bin" / "netfixture";
    const std::string command =
        "\"" + builder.string() + "\" \"" + description.string() + "\" \"" + prefix.string() + "\"";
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
