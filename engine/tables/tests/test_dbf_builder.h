// Test-only builder of small dBASE III tables, byte by byte, so that tests
// can describe a table in a few lines and write it to memory or disk.
#pragma once

#include "tools/testsupport/ReadWholeFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace netcalc::test {

struct TestField {
    std::string name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
};

struct TestRecord {
    std::vector<std::string> values; // one per field, padded or cut to the width
    bool deleted = false;
};

class TestTable {
public:
    explicit TestTable(std::vector<TestField> fields) : fields_(std::move(fields)) {}

    TestTable& add(std::vector<std::string> values, bool deleted = false)
    {
        records_.push_back({std::move(values), deleted});
        return *this;
    }

    int recordLength() const
    {
        int length = 1;
        for (const TestField& f : fields_)
            length += f.width;
        return length;
    }
    int headerLength() const { return 32 + 32 * static_cast<int>(fields_.size()) + 1; }
    int fieldOffset(const std::string& name) const
    {
        int offset = 1;
        for (const TestField& f : fields_) {
            if (f.name == name)
                return offset;
            offset += f.width;
        }
        return -1;
    }
    // File offset of a field of record r (1-based).
    int64_t fileOffset(int record, const std::string& name) const
    {
        return headerLength() + int64_t{record - 1} * recordLength() + fieldOffset(name);
    }

    std::string bytes() const
    {
        std::string out(32, '\0');
        out[0] = 0x03;
        out[1] = 126;
        out[2] = 1;
        out[3] = 1;
        putLittle(out, 4, static_cast<uint32_t>(records_.size()), 4);
        putLittle(out, 8, static_cast<uint32_t>(headerLength()), 2);
        putLittle(out, 10, static_cast<uint32_t>(recordLength()), 2);
        out[29] = 0x65;
        for (const TestField& f : fields_) {
            std::string d(32, '\0');
            d.replace(0, std::min<size_t>(f.name.size(), 11), f.name.substr(0, 11));
            d[11] = f.type;
            d[16] = static_cast<char>(f.width);
            d[17] = static_cast<char>(f.decimals);
            out += d;
        }
        out += '\r';
        for (const TestRecord& r : records_) {
            out += r.deleted ? '*' : ' ';
            for (size_t k = 0; k < fields_.size(); ++k) {
                const std::string value = k < r.values.size() ? r.values[k] : std::string();
                out += fitted(value, fields_[k]);
            }
        }
        out += '\x1a';
        return out;
    }

    void write(const std::filesystem::path& path) const
    {
        std::ofstream file(path, std::ios::binary);
        const std::string b = bytes();
        file.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

private:
    static void putLittle(std::string& out, size_t at, uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    static std::string fitted(const std::string& value, const TestField& f)
    {
        std::string text = value.substr(0, static_cast<size_t>(f.width));
        const auto pad = static_cast<size_t>(f.width) - text.size();
        return f.type == 'N' ? std::string(pad, ' ') + text : text + std::string(pad, ' ');
    }

    std::vector<TestField> fields_;
    std::vector<TestRecord> records_;
};

inline std::string readFile(const std::filesystem::path& path)
{
    return tevra::testing::readWholeFile(path);
}

} // namespace netcalc::test
