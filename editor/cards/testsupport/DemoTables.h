// The demo network's table set for a card test: written by netfixture into a temporary
// directory under the test's scheme identifier, calculated by netcalc, and read back by
// python3-dbfread, independently of the program's own table engine.
#pragma once

#include "editor/cards/testsupport/CardTestTables.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TextPatterns.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace tevra::cards::testing {

// Writes the demo network's tables as `directory`/DEMO*.dbf with the scheme identifier `shapeId`
// (the card finds the common data by it); false when netfixture failed.
inline bool WriteDemoTables(const std::filesystem::path& directory, std::uint64_t shapeId)
{
    std::string text = tevra::testing::readWholeFile(std::string(TEVRA_SOURCE_DIR) + "/product/demo/demo.net");
    text = tevra::testing::replaceMatches(text, "\nscheme [0-9]+", "\nscheme " + std::to_string(shapeId));
    std::ofstream(directory / "demo.net") << text;
    std::string command = std::string(TEVRA_BINARY_DIR) + "/bin/netfixture '" + (directory / "demo.net").string() +
                          "' '" + (directory / "DEMO").string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// Calculates the demo tables of `directory` with netcalc (run in that directory, where it
// writes its protocol); false when netcalc did not end with status 0.
inline bool CalculateDemo(const std::filesystem::path& directory)
{
    std::string command = "cd '" + directory.string() + "' && " + std::string(TEVRA_BINARY_DIR) + "/bin/netcalc '" +
                          (directory / "DEMO").string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// The NAME=VALUE lines a reader script of the tests (a path from the source root, run by python3
// with `arguments`) prints, as a map.
inline std::map<std::string, std::string> ReadScriptValues(const std::string& script, const std::string& arguments)
{
    std::string command = "/usr/bin/python3 " + std::string(TEVRA_SOURCE_DIR) + "/" + script + " " + arguments;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    std::map<std::string, std::string> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::size_t equal = line.find('=');
        if (equal != std::string::npos)
            values[line.substr(0, equal)] = line.substr(equal + 1);
    }
    return values;
}

// The live records of a scheme table as python3-dbfread reads them: "<NAIM>.<FIELD>" -> the
// stored text, trimmed, decoded from code page 866.
inline std::map<std::string, std::string> ReadObjects(const std::filesystem::path& prefix, const std::string& suffix)
{
    return ReadScriptValues("editor/cards/tk/tests/read_objects.py", "'" + prefix.string() + "' " + suffix);
}

// The identifier of the record of `table` whose NAIM begins with `name` (UTF-8); 0 when none.
inline long long EntityIdOf(const std::filesystem::path& table, const std::string& name)
{
    auto opened = OpenTable(table);
    for (tevra::dbf::ErrorCode moved = opened->top(); moved == tevra::dbf::ErrorCode::Ok && !opened->eof();
         moved = opened->skip())
        if (opened->field_text(opened->field_index("NAIM")).rfind(Oem(name), 0) == 0)
            return std::stoll(opened->field_text(opened->field_index("ENTITYID")));
    return 0;
}

// Writes fields of the record whose ENTITYID is `id` straight through the table engine, as
// another program would: field name -> text (UTF-8; an empty text blanks the field).
inline void WriteStoredFields(const std::filesystem::path& table, long long id,
                              const std::map<std::string, std::string>& values)
{
    auto opened = OpenTable(table);
    if (opened->select_tag("entityID") != dbf::ErrorCode::Ok ||
        opened->seek(std::to_string(id)) != dbf::SeekResult::Found)
        throw std::runtime_error("no record " + std::to_string(id));
    for (const auto& [name, text] : values) {
        int index = opened->field_index(name);
        if (index < 0 || opened->write_field(index, Oem(text)) != dbf::ErrorCode::Ok)
            throw std::runtime_error("cannot write field " + name);
    }
}

} // namespace tevra::cards::testing
