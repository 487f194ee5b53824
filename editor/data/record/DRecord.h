// The in-memory copy of one table record: field names with their values, and for a recorded
// change the values the fields had before it. The scheme model records every change it makes to a
// scheme table as such a record, and the undo history writes the new or the old values back.
#pragma once

#include "editor/common/SilentAbort.h"
#include "editor/data/tables/FieldVariant.h"
#include "editor/data/tables/FieldWrite.h"
#include "tevra/dbf/table.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tevra::storage {

// A value asked of a record under a name the record does not hold.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DRecord {
public:
    // A snapshot from names with their values (parallel lists), such as the current record of a
    // card's data set.
    static DRecord CreateFromValues(std::vector<std::string> names, std::vector<FieldVariant> values);

    // The change record of the table's current record: of the given fields (parallel to
    // `newValues`), only those the table has and whose value changes, with their new and old
    // values. An empty `oldValues` stands for the fields' current values; a text reference needs
    // a text reference as its old value. Throws model::SilentAbort when no field changes, and,
    // after the box "Нарушение структуры базы данных", when a text reference lacks its old one.
    static DRecord CreateChanges(dbf::Table& table, const std::vector<std::string>& names,
                                 const std::vector<FieldVariant>& oldValues,
                                 const std::vector<FieldVariant>& newValues);

    // The first stored name equal to `name` after trimming and upper-casing (Latin letters) both;
    // -1 when none.
    int IndexOfField(const std::string& name) const;
    // The value under the name; DatabaseError "Отсутствует поле с именем NAME" when not stored.
    const FieldVariant& GetValue(const std::string& name) const;
    // Replaces the value under the name; a name not stored is ignored.
    void SetValue(const std::string& name, const FieldVariant& value);

    // Writes the new values (or, for undo, the old ones) into the table's current record, each
    // into the field of its name when the table has it. The first write the table refused (the
    // other fields are still written).
    FieldWriteResult WriteValues(dbf::Table& table, bool oldSide) const;

    const std::vector<std::string>& names() const { return names_; }
    const std::vector<FieldVariant>& values() const { return values_; }
    const std::vector<FieldVariant>& oldValues() const { return oldValues_; } // empty for a snapshot
    bool empty() const { return names_.empty(); }

private:
    std::vector<std::string> names_;
    std::vector<FieldVariant> values_;
    std::vector<FieldVariant> oldValues_;
};

} // namespace tevra::storage
