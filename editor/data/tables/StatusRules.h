// The record status rules: after a save, records added since the last save become saved and
// records deleted since then go; when a window closes, both go. Status values: 0 saved, 1 added,
// 3 deleted since the last save.
#pragma once

#include "editor/data/tables/TableCache.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tevra::storage {

enum class StatusAction : uint8_t {
    MarkDeleted = 0, // set the record's deletion mark
    MarkSaved = 1,   // write 0 into Status
};

struct StatusRule {
    uint8_t value = 0;
    StatusAction action = StatusAction::MarkDeleted;
};

// Saving a scheme: added records become saved, deleted ones go.
inline constexpr std::array<StatusRule, 2> kSaveStatusRules{
    {{1, StatusAction::MarkSaved}, {3, StatusAction::MarkDeleted}}};
// Closing an editor window: records added or deleted since the last save go.
inline constexpr std::array<StatusRule, 2> kCloseStatusRules{
    {{1, StatusAction::MarkDeleted}, {3, StatusAction::MarkDeleted}}};

// A scheme saved under another name or directory leaves its old file as it was last saved: its
// old tables go back to that save too. Records added since then go; records deleted since then
// are the old file's again.
inline constexpr std::array<StatusRule, 2> kLeftBehindStatusRules{
    {{1, StatusAction::MarkDeleted}, {3, StatusAction::MarkSaved}}};

// For each cached table directory + name with a `Status` field: every record of the scheme
// (`ShapeID` equal to `shapeId`; every record when the table has no `ShapeID`) runs through the
// rules in order, each rule seeing what the earlier ones did; then the table is packed (unless
// another handle has it open: the marked records then wait for a later pack). Tables not in the
// cache are skipped. A write, move or pack a table refuses is reported once per table (an
// error box) and the other records and tables go on.
void ApplyStatusRules(TableCache& cache, const std::string& shapeId, const std::string& directory,
                      const std::vector<std::string>& names, std::span<const StatusRule> rules);

// The same for one table, open anywhere.
void ApplyStatusRulesToTable(dbf::Table& table, const std::string& shapeId, std::span<const StatusRule> rules);

} // namespace tevra::storage
