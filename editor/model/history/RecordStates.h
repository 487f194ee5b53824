// The table fields a change touched, kept beside the change in the history: per table record its
// number and a DRecord with the changed fields' new and old values. Undo writes the old values
// back, redo the new ones.
#pragma once

#include "editor/model/core/RecordedChange.h"

#include "editor/data/record/DRecord.h"
#include "tevra/dbf/table.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevra::model {

using DBaseStates = std::vector<DRecordState>;

// Writes the old (undo) or new values of every state into its table, in array order. Null writes
// nothing. A state whose record can no longer be reached is skipped: the others still get written.
void ApplyRecordStates(const DBaseStates* states, bool undo);

} // namespace tevra::model
