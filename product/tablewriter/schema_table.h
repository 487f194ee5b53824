// Creating tables from the schema and filling them with records given as
// field texts in UTF-8: the one way the generator and the fixture builder
// write tables. Texts are converted to code page 866; a value that does not
// fit its field is refused rather than cut or starred.
#pragma once

#include "schemalib/schema.h"
#include "tevra/dbf/table.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tevra::product {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;

class TableWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<dbf::FieldSpec> field_specs(const schema::Table& table);
std::vector<dbf::TagInfo> tag_infos(const schema::Table& table);

// Creates (overwriting) `path` + ".dbf" with the table's structure and, when
// the table has tags and `with_index` is set, its production index.
std::unique_ptr<dbf::Table> create_table(const schema::Table& table, const std::string& path, bool with_index = true);

// Appends one record. `where` names the record's origin in messages. Throws
// TableWriteError for a field the table lacks, a text longer than its field,
// a number that is not one or does not fit, a logical value other than T/F.
void append_record(dbf::Table& file, const schema::Table& table, const FieldTexts& values, bool deleted,
                   const std::string& where);

} // namespace tevra::product
