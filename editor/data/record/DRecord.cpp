// The in-memory record: snapshots and change records of a table's current record.
#include "editor/data/record/DRecord.h"

#include "editor/common/SilentAbort.h"
#include "editor/data/record/VariantComparison.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableCache.h"
#include "platform/ui/UiServices.h"

#include <filesystem>

namespace tevra::storage {

namespace {

constexpr const char* kStructureErrorCaption = "Нарушение структуры базы данных";

// Names are compared after trimming and Latin upper-casing, so " naim " finds "NAIM".
std::string comparedName(const std::string& name)
{
    return UpperLatin(TrimBlanks(name));
}

// The text a new value is compared as: a text, the text of a reference, else nothing.
std::string comparisonText(const FieldVariant& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* reference = std::get_if<TextReference>(&value))
        return reference->text ? *reference->text : std::string();
    return {};
}

// A referenced new text needs its old text referenced too: the box, then the abort.
[[noreturn]] void failMissingOldReference(const dbf::Table& table, const std::string& field)
{
    // Only the file-name part of the table's path is used, for example "s1pos.dbf".
    const std::string text = "Ошибка при добавлении изменения поля " + field + " в базе данных " +
                             std::filesystem::path(table.file_name()).filename().string();
    currentUiServices().showMessage(MessageKind::Error, kStructureErrorCaption, text, MessageButtons::Ok);
    // The box is shown first, and the same text is carried by the SilentAbort.
    throw model::SilentAbort(text);
}

} // namespace

// Throws invalid_argument when the counts differ. oldValues_ stays empty, which marks a snapshot.
DRecord DRecord::CreateFromValues(std::vector<std::string> names, std::vector<FieldVariant> values)
{
    if (names.size() != values.size())
        throw std::invalid_argument("DRecord::CreateFromValues: names and values differ in number");
    DRecord record;
    record.names_ = std::move(names);
    record.values_ = std::move(values);
    return record;
}

// For each name the table knows, the old value is chosen and the new value's comparison text is
// compared with it. A number or other non-text new value compares as the empty text, so it matches
// only a nothing or empty-text old value.
DRecord DRecord::CreateChanges(dbf::Table& table, const std::vector<std::string>& names,
                               const std::vector<FieldVariant>& oldValues, const std::vector<FieldVariant>& newValues)
{
    if (names.size() != newValues.size())
        throw std::invalid_argument("DRecord::CreateChanges: names and new values differ in number");
    const bool oldGiven = !oldValues.empty();
    DRecord record;
    for (size_t i = 0; i < names.size(); ++i) {
        const int field = table.field_index(names[i]);
        if (field < 0)
            continue;
        const FieldVariant& newValue = newValues[i];
        FieldVariant oldValue;
        FieldVariant oldCompared;
        if (std::holds_alternative<TextReference>(newValue)) {
            // A reference needs the old list to be as long as the new one and to hold a reference
            // at the same position. Otherwise the box is shown and the call aborts.
            if (oldValues.size() != newValues.size() || !std::holds_alternative<TextReference>(oldValues[i]))
                failMissingOldReference(table, names[i]);
            oldValue = oldValues[i];
            oldCompared = comparisonText(oldValue);
        } else {
            // When old values are given but the list is shorter, positions past its end fall back
            // to the table's current field value.
            oldValue = oldGiven && i < oldValues.size() ? oldValues[i] : FieldToVariant(table, field);
            oldCompared = oldValue;
        }
        // Example: a new "1" against STATUS read as 1.0 is a text against a number. The text holds
        // 1, so the field is passed over.
        if (VariantsEqual(comparisonText(newValue), oldCompared))
            continue;
        record.names_.push_back(names[i]);
        record.values_.push_back(newValue);
        record.oldValues_.push_back(oldValue);
    }
    // Callers get a record only when at least one field changes.
    if (record.empty())
        throw model::SilentAbort("no field changes");
    return record;
}

int DRecord::IndexOfField(const std::string& name) const
{
    const std::string wanted = comparedName(name);
    // The first match wins, so with duplicate stored names the later ones are never found.
    for (size_t i = 0; i < names_.size(); ++i)
        if (comparedName(names_[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

const FieldVariant& DRecord::GetValue(const std::string& name) const
{
    const int index = IndexOfField(name);
    // The message carries the normalized name, so " missing " reports "MISSING".
    if (index < 0)
        throw DatabaseError("Отсутствует поле с именем " + comparedName(name));
    return values_[static_cast<size_t>(index)];
}

void DRecord::SetValue(const std::string& name, const FieldVariant& value)
{
    const int index = IndexOfField(name);
    if (index >= 0)
        values_[static_cast<size_t>(index)] = value;
}

// Each field is written even after an earlier refusal, and FieldWrites keeps the first failure.
// The loop stops at the shorter list, so a snapshot's empty old side writes nothing.
FieldWriteResult DRecord::WriteValues(dbf::Table& table, bool oldSide) const
{
    const std::vector<FieldVariant>& written = oldSide ? oldValues_ : values_;
    FieldWrites writes;
    for (size_t i = 0; i < names_.size() && i < written.size(); ++i)
        writes += SetFieldText(table, names_[i], VariantToFieldText(written[i]));
    return writes.failure();
}

} // namespace tevra::storage
