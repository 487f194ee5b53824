// Writes small dBASE tables for the tests: fields as "NAME C 10" or
// "NAME N 8 2", rows as field=value pairs. Texts are given in UTF-8 and
// stored in code page 866, as the scheme's tables hold them; a value is
// written as given, so "NNNNNN" or "******" can stand in a numeric field.
#pragma once

#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace viewer::test {

using Row = std::map<std::string, std::string>;

inline std::vector<tevra::dbf::FieldSpec> Fields(const std::vector<std::string>& specs)
{
    std::vector<tevra::dbf::FieldSpec> fields;
    for (const std::string& spec : specs) {
        std::istringstream in(spec);
        tevra::dbf::FieldSpec f;
        in >> f.name >> f.type >> f.length;
        if (!(in >> f.decimals))
            f.decimals = 0;
        fields.push_back(f);
    }
    return fields;
}

// Writes the table; raw=true stores the values byte for byte into the
// record (for values a numeric field would not accept).
inline void WriteTable(const std::filesystem::path& path, const std::vector<std::string>& specs,
                       const std::vector<Row>& rows)
{
    tevra::dbf::ErrorCode error = tevra::dbf::ErrorCode::Ok;
    auto table = tevra::dbf::Table::create(path.string(), Fields(specs), {}, &error);
    ASSERT_TRUE(table) << path << " " << tevra::dbf::error_text(error);
    for (const Row& row : rows) {
        ASSERT_EQ(table->append_blank(), tevra::dbf::ErrorCode::Ok);
        tevra::dbf::Record record = *table->read_record();
        for (const auto& [name, value] : row) {
            const int index = table->field_index(name);
            ASSERT_GE(index, 0) << name;
            const tevra::dbf::FieldInfo& field = table->field(index);
            std::string bytes = tevra::fromUtf8(tevra::CodePage::Oem866, value);
            // Right-align numbers, left-align texts, as the engine writes them.
            if (bytes.size() < static_cast<std::size_t>(field.length)) {
                const std::string pad(field.length - bytes.size(), ' ');
                bytes = field.type == 'C' ? bytes + pad : pad + bytes;
            }
            ASSERT_EQ(bytes.size(), static_cast<std::size_t>(field.length)) << name << "=" << value;
            record.set_raw(index, bytes);
        }
        ASSERT_EQ(table->write_record(record), tevra::dbf::ErrorCode::Ok);
    }
}

} // namespace viewer::test
