// Writing a measured value into a field of an entity's own record: the record is sought by the
// entity's identifier first, so the value never lands on whatever record the table happens to
// stand on; a missing table or record, or a write the table refuses, is reported with a message.
#pragma once

#include <string>

namespace tevra::dbf {
class Table;
}
namespace tevra::model {
class DEntity;
class DShape;
} // namespace tevra::model

namespace tevra::app {

// The refusal when the entity's record cannot be found (UTF-8; %s = the dialog's caption).
inline constexpr const char* kRecordMissingText = "Запись объекта не найдена в базе данных. Значение не перенесено.";

// Writes `value` (a number with '.') into `field` of the entity's record, cut to the field's
// decimals. False, after the message captioned `caption`, when the table is not open, holds no
// record of the entity or refuses the write (a record another program holds locked, a failed
// disk write).
bool TransferToRecord(model::DShape& shape, model::DEntity& entity, dbf::Table* table, const std::string& field,
                      const std::string& value, const std::string& caption);

} // namespace tevra::app
