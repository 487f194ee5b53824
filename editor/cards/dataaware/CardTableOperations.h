// The table operations the cards share on their data sets: posting a card's record with the
// user told why it failed, text fields as wide as the schema's, putting a
// field back from a record copy, and taking such a copy of the current record.
#pragma once

#include "editor/cards/dataaware/DataSet.h"
#include "editor/data/record/DRecord.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace tevra::cards {

inline constexpr const char* kCardCloseCaption = "Закрытие карточки";
inline constexpr const char* kRecordLockedMessage = "База данных заблокирована. Изменения не были сохранены";
inline constexpr const char* kNotSavedMessage = "Изменения не сохранены";

// Posts the data set when it is editing. A locked record shows kRecordLockedMessage, any other
// failure kNotSavedMessage, both in an error box captioned kCardCloseCaption, and gives false;
// the data set then stays in edit state with the user's changes. True when posted or when
// there was nothing to post.
bool PostCardTable(DataSet& dataSet);

// Adds text fields to the data set, each as wide as the field of that name in the product
// schema's table `tableName` (a scheme table's suffix, or a catalogue's name). Throws
// std::logic_error naming the table and the field when the schema has no such field.
void AddSchemaStringFields(DataSet& dataSet, const char* tableName, std::initializer_list<std::string> names);

// Sets the data set's field `names.first` to the record's value of `names.second`. When either
// lacks its field: the box "Поле %s отсутствует в базе данных %s" captioned "Нарушение
// структуры базы данных" and nothing is written. The data set must be editing.
void RestoreFieldFromRecord(DataSet& dataSet, const storage::DRecord& record,
                            const std::pair<std::string, std::string>& names);

// A copy of the data set's current record: every field with its value, in field order.
storage::DRecord RecordFromDataSet(const DataSet& dataSet);

} // namespace tevra::cards
