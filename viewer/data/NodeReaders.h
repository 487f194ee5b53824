// Filling a node record from the current record of its object table: the
// values every node has, and the part that depends on the object's kind.
#pragma once

#include "Table.h"
#include "viewer/network/NodeRecord.h"

namespace viewer {

// The values of all kinds: name, levels, heads, temperatures, limit heads.
void ReadCommonNodeValues(TTable& table, NodeRecord& record);

// The part of the record that depends on record.kind.
void ReadNodeVariant(TTable& table, NodeRecord& record);

} // namespace viewer
