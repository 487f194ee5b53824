// The pump group rows.
#include "editor/cards/routines/PumpGroupRows.h"

#include "editor/cards/base/CardChoice.h"
#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/routines/PumpGroups.h"

namespace tevra::cards {

namespace {

std::string pumpGroupField(const char* prefix, int group, const char* suffix = "")
{
    // ("X", 2, "_KOL") gives "X2_KOL".
    return prefix + std::to_string(group) + suffix;
}

} // namespace

// All four vectors hold nulls until the add methods fill slot group - 1, so `group` must run from
// 1 to `groups`.
PumpGroupRows::PumpGroupRows(int groups)
    : groupCaptions(static_cast<std::size_t>(groups)),
      pumpNames(static_cast<std::size_t>(groups)),
      installedEdits(static_cast<std::size_t>(groups)),
      runningEdits(static_cast<std::size_t>(groups))
{}

void PumpGroupRows::DeclarePumpGroupFields(DataSet& table, int group, const char* nameWidthTable,
                                           std::initializer_list<const char*> moreFloats)
{
    if (nameWidthTable != nullptr)
        AddSchemaStringFields(table, nameWidthTable, {pumpGroupField("NAS_NAIM", group)});
    else
        table.addField(pumpGroupField("NAS_NAIM", group), FieldKind::String);
    table.addField(pumpGroupField("DK", group), FieldKind::Float);
    for (const char* suffix : {"_KOL", "_KOL_R", "_G1", "_H1", "_G2", "_H2"})
        table.addField(pumpGroupField("X", group, suffix), FieldKind::Float);
    for (const char* prefix : {"KAVIT_", "W_PRESS_"})
        table.addField(pumpGroupField(prefix, group), FieldKind::Float);
    for (const char* prefix : moreFloats)
        table.addField(pumpGroupField(prefix, group), FieldKind::Float);

    // The handler keeps a reference to `table`, which must outlive the field. It hands all fields
    // in declaration order to BoundDependentField, which bounds "X"n"_KOL_R" by the new installed
    // count.
    table.fieldByName(pumpGroupField("X", group, "_KOL")).OnChange = [&table](Field& changed) {
        std::vector<Field*> fields;
        for (const auto& field : table.fields())
            fields.push_back(field.get());
        BoundDependentField(fields, changed);
    };
}

void PumpGroupRows::PreparePumpGroupFields(DataSet& table, int group)
{
    Field& installed = table.fieldByName(pumpGroupField("X", group, "_KOL"));
    // The handler is called by hand so the bound also holds for the values just loaded. This needs
    // DeclarePumpGroupFields for the same group first, since that sets OnChange.
    installed.OnChange(installed);
    installed.setDisplayLabel("Количество установленных насосов  " + std::to_string(group) + " группы");
    table.fieldByName(pumpGroupField("X", group, "_KOL_R"))
        .setDisplayLabel("Количество работающих насосов " + std::to_string(group) + " группы");
    table.fieldByName(pumpGroupField("NAS_NAIM", group)).Tag = -1;
}

void PumpGroupRows::addPumpGroupRow(int group, int shown, QWidget* parent, const EditMaker& edit,
                                    const std::function<void(int group)>& pick)
{
    // This order is the order in which the edit maker sees the edits.
    addRunningCount(group, parent, edit);
    addInstalledCount(group, parent, edit);
    addPumpName(group, parent, edit, pick);
    addGroupCaption(group, shown, parent);
}

void PumpGroupRows::addGroupCaption(int group, int shown, QWidget* parent)
{
    // Any `shown` other than 1 or 2 gives "3 группа".
    const char* caption = shown == 1 ? "1 группа" : shown == 2 ? "2 группа" : "3 группа";
    // The label is parented to `parent`, which owns it under Qt.
    groupCaptions[static_cast<std::size_t>(group - 1)] = new QLabel(Utf8(caption), parent);
}

void PumpGroupRows::addPumpName(int group, QWidget* parent, const EditMaker& edit,
                                const std::function<void(int group)>& pick)
{
    DBEdit* name = edit(pumpGroupField("NAS_NAIM", group), 110, parent);
    // Being read only, the name changes only through the picker.
    name->setReadOnly(true);
    // `pick` and `group` are copied into the slot, so the caller's function object need not
    // outlive this call.
    QObject::connect(name, &DBEdit::clicked, name, [pick, group] { pick(group); });
    pumpNames[static_cast<std::size_t>(group - 1)] = name;
}

void PumpGroupRows::addInstalledCount(int group, QWidget* parent, const EditMaker& edit)
{
    DBEdit* installed = edit(pumpGroupField("X", group, "_KOL"), 60, parent);
    // followInstalledCount touches the group's caption, name and running edit, so all three must
    // exist before this text first changes.
    QObject::connect(installed, &QLineEdit::textChanged, installed, [this, group] { followInstalledCount(group); });
    installedEdits[static_cast<std::size_t>(group - 1)] = installed;
}

void PumpGroupRows::addRunningCount(int group, QWidget* parent, const EditMaker& edit)
{
    runningEdits[static_cast<std::size_t>(group - 1)] = edit(pumpGroupField("X", group, "_KOL_R"), 60, parent);
}

void PumpGroupRows::followInstalledCount(int group)
{
    const auto index = static_cast<std::size_t>(group - 1);
    bool ok = false;
    // "2" enables the row. "0", an empty text, "abc" and "1.5" disable it, because toInt rejects
    // "1.5".
    int count = installedEdits[index]->text().trimmed().toInt(&ok);
    bool enabled = ok && count != 0;
    groupCaptions[index]->setEnabled(enabled);
    pumpNames[index]->setEnabled(enabled);
    runningEdits[index]->setEnabled(enabled);
}

void PumpGroupRows::preparePumpChoice(const std::string& tableAlias, int group)
{
    pumpChoice.TableAlias = tableAlias;
    pumpChoice.DataField = pumpGroupField("NAS_NAIM", group);
    // Resetting Chosen keeps a pick from an earlier group from being taken again.
    pumpChoice.Chosen = false;
}

void PumpGroupRows::takeChosenPump(DataSet& table, DCardChoiceParams& choice, int group)
{
    // The copy runs inside TakeChosenRecord's callback, which also posts the record.
    TakeChosenRecord(table, choice, [&](const storage::DRecord& pump) { CopyChosenPump(table, pump, group); });
}

} // namespace tevra::cards
