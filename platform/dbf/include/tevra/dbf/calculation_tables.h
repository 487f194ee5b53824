// The ten tables of a scheme's table set that the calculation engine reads and writes, by their
// suffix (the table's file is the scheme's path prefix, the suffix and ".dbf"), in the order the
// engine numbers them. This is the one list: the engine's table numbers, the editor's suffix
// names, the viewer's file names and the fixture builders' tables are made from it or checked
// against it when they compile (`CalculationTableIndex`). They are the scheme tables whose fields
// the product schema marks as the engine's (product/tests/schema_contents_test.cpp holds the two
// together).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace tevra::dbf {

inline constexpr std::array<std::string_view, 10> kCalculationTableSuffixes = {"oid", "pos", "ctp", "zdv", "tk",
                                                                               "pot", "nas", "krd", "uch", "obp"};

// The place of a calculation table's suffix in the list. Evaluated when the program compiles: a
// suffix the list does not hold stops the build.
consteval std::size_t CalculationTableIndex(std::string_view suffix)
{
    for (std::size_t i = 0; i < kCalculationTableSuffixes.size(); ++i)
        if (kCalculationTableSuffixes[i] == suffix)
            return i;
    throw "not a calculation table's suffix";
}

// The list's own spelling of a calculation table's suffix, as a C string; a suffix the list does not
// hold stops the build.
consteval const char* CalculationTableSuffix(std::string_view suffix)
{
    return kCalculationTableSuffixes[CalculationTableIndex(suffix)].data();
}

// A calculation table's file name in capitals, "TK.DBF": the engine's log and the viewer name the
// tables so (the tables are found on disk in any letter case).
struct CapitalTableName {
    std::array<char, 8> text{};
    std::size_t length = 0;
    constexpr std::string_view view() const { return std::string_view(text.data(), length); }
};

inline constexpr std::array<CapitalTableName, kCalculationTableSuffixes.size()> kCalculationTableCapitalNames = [] {
    std::array<CapitalTableName, kCalculationTableSuffixes.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        CapitalTableName& name = names[i];
        for (char c : kCalculationTableSuffixes[i])
            name.text[name.length++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        for (char c : std::string_view(".DBF"))
            name.text[name.length++] = c;
    }
    return names;
}();

// The capital file name of the calculation table of that suffix ("tk" gives "TK.DBF").
consteval std::string_view CalculationTableCapitalName(std::string_view suffix)
{
    return kCalculationTableCapitalNames[CalculationTableIndex(suffix)].view();
}

} // namespace tevra::dbf
