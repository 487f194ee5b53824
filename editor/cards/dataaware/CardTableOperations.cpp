// Posting, sizing and record copies of the cards' data sets.
#include "editor/cards/dataaware/CardTableOperations.h"

#include "editor/cards/dataaware/DataErrors.h"
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/data/tableset/SchemaField.h"
#include "platform/ui/UiServices.h"

namespace tevra::cards {

bool PostCardTable(DataSet& dataSet)
{
    // A data set in any state other than Edit counts as having nothing to post.
    if (dataSet.state() != DataSetState::Edit)
        return true;
    try {
        dataSet.post();
        return true;
    } catch (const RecordLockedError&) {
        currentUiServices().showError(kCardCloseCaption, kRecordLockedMessage);
    } catch (const std::exception&) {
        currentUiServices().showError(kCardCloseCaption, kNotSavedMessage);
    }
    return false;
}

void AddSchemaStringFields(DataSet& dataSet, const char* tableName, std::initializer_list<std::string> names)
{
    for (const std::string& name : names)
        dataSet.addField(name, FieldKind::String, storage::SchemaField(tableName, name).length);
}

void RestoreFieldFromRecord(DataSet& dataSet, const storage::DRecord& record,
                            const std::pair<std::string, std::string>& names)
{
    Field* field = dataSet.findField(names.first);
    // Both the data set's field and the record's field are checked before anything is written.
    if (!field || record.IndexOfField(names.second) < 0) {
        // The message names the data set's table (a data set held in memory has none).
        const auto* table = dynamic_cast<const TableDataSet*>(&dataSet);
        const std::string tableName = table ? table->tableName() : std::string();
        currentUiServices().showError("Нарушение структуры базы данных",
                                      "Поле " + names.first + " отсутствует в базе данных " + tableName);
        return;
    }
    field->setValue(record.GetValue(names.second));
}

storage::DRecord RecordFromDataSet(const DataSet& dataSet)
{
    std::vector<std::string> names;
    std::vector<storage::FieldVariant> values;
    // Names and values are gathered in the same order, so the nth name belongs to the nth value.
    for (const auto& field : dataSet.fields()) {
        names.push_back(field->fieldName());
        values.push_back(field->value());
    }
    return storage::DRecord::CreateFromValues(std::move(names), std::move(values));
}

} // namespace tevra::cards
