// The pump group checks.
#include "editor/cards/routines/PumpGroups.h"

#include "editor/cards/dataaware/CardTableOperations.h"

#include "editor/data/tables/RecordOperations.h"
#include "platform/ui/UiServices.h"

namespace tevra::cards {

bool CheckPumpGroup(const DataSet& table, const std::string& group)
{
    const std::string prefix = "X" + group;
    // An installed count below 1 means the group has no pumps, and nothing else is checked.
    if (table.fieldByName(prefix + "_Kol").asFloat() < 1)
        return false;
    struct Required {
        std::string field;
        const char* message;
    };
    // The fields are checked in this order, and only the first null one is reported.
    const Required required[] = {
        {"Nas_Naim" + group, "Не указана марка насоса !"},
        {prefix + "_G1", "Не указана левая граница рабочей области !"},
        {prefix + "_H1", "Не указан развиваемый напор H1 !"},
        {prefix + "_G2", "Не указана правая граница рабочей области !"},
        {prefix + "_H2", "Не указан развиваемый напор H2 !"},
    };
    for (const Required& item : required) {
        if (table.fieldByName(item.field).isNull()) {
            currentUiServices().showError(group + " группа насосов", item.message);
            return true;
        }
    }
    // The result is false both for a complete group and for a group without pumps.
    return false;
}

void BoundDependentField(const std::vector<Field*>& cardFields, Field& changed)
{
    const std::string name = storage::TrimBlanks(changed.fieldName());
    for (Field* dependent : cardFields) {
        // Only numeric fields can be bounded, and other kinds are skipped.
        if (dependent->kind() != FieldKind::Float && dependent->kind() != FieldKind::Integer)
            continue;
        const std::string other = storage::TrimBlanks(dependent->fieldName());
        // The changed field itself is skipped. The match is by substring, so "X1_KOL" finds
        // "X1_KOL_R".
        if (other == name || other.find(name) == std::string::npos)
            continue;
        const double maximum = changed.asFloat();
        dependent->setMaxValue(maximum);
        double value = dependent->asFloat();
        // With maximum 3 and minimum 0, a value of 5 becomes 3 and a value of -1 becomes 0. When
        // the minimum exceeds the maximum, the minimum wins.
        double bounded = value < dependent->minValue() ? dependent->minValue() : value > maximum ? maximum : value;
        if (bounded != value) {
            DataSet& set = dependent->dataSet();
            set.edit();
            dependent->setAsFloat(bounded);
            set.post();
        }
        // Only the first matching field is handled, even when its value stayed inside the range.
        return;
    }
}

void CopyChosenPump(DataSet& table, const storage::DRecord& pump, int group)
{
    const std::string n = std::to_string(group);
    // Each pair is a target in the card's record and a source in the pump record: group 2 takes
    // "X2_H1" from the pump's "H1".
    const std::pair<std::string, std::string> copies[] = {
        {"Dk" + n, "Dk"},        {"X" + n + "_H1", "H1"},     {"X" + n + "_H2", "H2"},     {"X" + n + "_G1", "G1"},
        {"X" + n + "_G2", "G2"}, {"Kavit_" + n, "Kavit_Zap"}, {"W_Press_" + n, "W_Press"},
    };
    for (const auto& names : copies)
        RestoreFieldFromRecord(table, pump, names);
}

} // namespace tevra::cards
