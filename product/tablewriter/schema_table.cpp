// Writes tables described by the schema through the table engine.
#include "tablewriter/schema_table.h"

#include "platform/codepage/CodePage.h"
#include "tevra/dbf/field_value.h"

namespace tevra::product {
namespace {

[[noreturn]] void fail(const std::string& where, const std::string& message)
{
    throw TableWriteError(where + ": " + message);
}

// The field's bytes for a UTF-8 text, or a TableWriteError.
std::string field_bytes(const dbf::FieldInfo& info, const std::string& text, const std::string& where)
{
    const std::string field = "field " + info.name + ": ";
    // The result starts as info.length spaces, so any value shorter than its field is padded with
    // spaces on the right, and an empty logical value stays a single space.
    std::string bytes(static_cast<size_t>(info.length), ' ');
    switch (info.type) {
    case 'C': {
        // The length check is made on the code page 866 bytes, not on the UTF-8 text, so each
        // Cyrillic letter counts once; an 11-character name such as "Котельная-1" is refused for a
        // 10-wide field even though its UTF-8 form is longer still.
        std::string oem = fromUtf8(CodePage::Oem866, text);
        if (oem.size() > bytes.size())
            fail(where, field + "\"" + text + "\" is longer than " + std::to_string(info.length));
        // Only oem.size() bytes are copied over the leading spaces, which leaves the text
        // left-aligned with its trailing spaces intact.
        oem.copy(bytes.data(), oem.size());
        return bytes;
    }
    case 'N':
    case 'F': {
        // An empty number is stored as all spaces rather than as zero; the deleted record in the
        // table test reads back "        " for GEO_OTM.
        if (text.empty())
            return bytes;
        std::optional<double> value = dbf::parse_number(text);
        if (!value)
            fail(where, field + "\"" + text + "\" is not a number");
        // The formatter works with the field's own length and decimals; for example, "120.5" in an
        // 8.2 field becomes "  120.50".
        bytes = dbf::format_number(*value, info.length, info.decimals);
        // A '*' in the formatted text is taken to mean the value overflowed its width. For
        // example, 123456 needs nine characters as 123456.00, which is too wide for 8.2. The value
        // is then refused rather than stored starred.
        if (bytes.find('*') != std::string::npos)
            fail(where,
                 field + text + " does not fit " + std::to_string(info.length) + "." + std::to_string(info.decimals));
        return bytes;
    }
    case 'L':
        // Only the exact upper-case "T" or "F" or an empty text is accepted, so "t" or "yes"
        // throws.
        if (text != "T" && text != "F" && !text.empty())
            fail(where, field + "a logical value is T or F");
        if (!text.empty())
            bytes[0] = text[0];
        return bytes;
    default:
        // Every other field type is left to the engine's assign_text, which writes directly into
        // the padded buffer.
        if (dbf::assign_text(info, bytes.data(), text) != dbf::ErrorCode::Ok)
            fail(where, field + "bad value");
        return bytes;
    }
}

} // namespace

// Fields are passed in schema order, and that order becomes the file's field order.
std::vector<dbf::FieldSpec> field_specs(const schema::Table& table)
{
    std::vector<dbf::FieldSpec> specs;
    for (const schema::Field& field : table.fields)
        specs.push_back({field.name, field.type, field.width, field.decimals});
    return specs;
}

std::vector<dbf::TagInfo> tag_infos(const schema::Table& table)
{
    std::vector<dbf::TagInfo> tags;
    for (const schema::Tag& tag : table.tags)
        tags.push_back({tag.name, tag.key, tag.filter, tag.unique, tag.descending});
    return tags;
}

std::unique_ptr<dbf::Table> create_table(const schema::Table& table, const std::string& path, bool with_index)
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    // Without an index, the tag list is empty and no index file is created; the refusal test
    // checks that no .cdx appears.
    std::vector<dbf::TagInfo> tags = with_index ? tag_infos(table) : std::vector<dbf::TagInfo>{};
    std::unique_ptr<dbf::Table> file = dbf::Table::create(path + ".dbf", field_specs(table), tags, &error);
    if (!file)
        throw TableWriteError(path + ".dbf: cannot create: " + dbf::error_text(error));
    return file;
}

void append_record(dbf::Table& file, const schema::Table& table, const FieldTexts& values, bool deleted,
                   const std::string& where)
{
    // Fields that are absent from values keep whatever blank_record gives them.
    dbf::Record record = file.blank_record();
    for (const auto& [name, text] : values) {
        // find_field accepts any letter case and a field's aka name. The file is then searched by
        // the schema's own name, so "naim" finds NAIM.
        const schema::Field* field = table.find_field(name);
        int index = field ? file.field_index(field->name) : -1;
        // A name that the schema lacks and a schema field that the file lacks are reported the
        // same way.
        if (index < 0)
            fail(where, "table " + table.name + " has no field " + name);
        // The file's field description, not the schema's, decides the width and decimals, so the
        // bytes always match the created structure.
        record.set_raw(index, field_bytes(file.field(index), text, where));
    }
    record.set_deleted(deleted);
    // A value that fails throws before this point, so a refused record never reaches the file; the
    // refusal test ends with record_count 0.
    dbf::ErrorCode error = file.append(record);
    if (error != dbf::ErrorCode::Ok)
        fail(where, std::string("cannot append: ") + dbf::error_text(error));
}

} // namespace tevra::product
