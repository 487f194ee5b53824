// Reading a card's limits from the configuration table.
#include "editor/cards/base/CardLimits.h"

#include "platform/ui/UiServices.h"
#include "tevra/dbf/field_value.h"
#include "tevra/dbf/table.h"

#include <stdexcept>

namespace tevra::cards {

namespace {

double configuredValue(dbf::Table& table, const dbf::Record& record, const std::string& name)
{
    int index = table.field_index(name);
    if (index < 0)
        throw std::runtime_error(MissingConfigFieldText(name, table.file_name()));
    // The field's own type decides: a field with decimals keeps its fraction.
    return dbf::parse_number(record.field(index)).value_or(0);
}

} // namespace

std::string MissingConfigFieldText(const std::string& field, const std::string& tableFile)
{
    return "Неверное имя поля <" + field + "> в базе данных: " + tableFile;
}

void ApplyCardLimits(dbf::Table& configuration, const std::vector<FieldLimit>& limits)
{
    // A configuration table that cannot be read gives no limits (every pair reads 0 and 0).
    std::optional<dbf::Record> record;
    if (configuration.top() == dbf::ErrorCode::Ok)
        record = configuration.read_record();
    dbf::Record first = record ? *record : configuration.blank_record();
    for (const FieldLimit& limit : limits) {
        if (limit.key.empty()) {
            limit.field->setMaxValue(limit.maximum);
            limit.field->setMinValue(limit.minimum);
            continue;
        }
        limit.field->setMaxValue(configuredValue(configuration, first, limit.key + "_Max"));
        limit.field->setMinValue(configuredValue(configuration, first, limit.key + "_Min"));
    }
}

void ReadCardLimits(dbf::Table* configuration, const std::vector<FieldLimit>& limits, const std::string& caption)
{
    if (!configuration)
        return;
    try {
        ApplyCardLimits(*configuration, limits);
    } catch (const std::exception& error) {
        currentUiServices().showError(caption, error.what());
    }
}

} // namespace tevra::cards
