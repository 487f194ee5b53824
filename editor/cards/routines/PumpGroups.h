// Checks of a pump group on the source and pump station cards: a group with pumps installed
// needs the pump's name and both points of its characteristic, and the running pumps never
// exceed the installed ones.
#pragma once

#include "editor/cards/dataaware/DataSet.h"

#include "editor/data/record/DRecord.h"

#include <string>
#include <vector>

namespace tevra::cards {

// Group n ("1" to "6") of the record: when "X"+n+"_Kol" is above 0 and one of "Nas_Naim"+n,
// "X"+n+"_G1", "_H1", "_G2", "_H2" is empty, one error box (caption n + " группа насосов") names
// the first empty one in that order, and the result is true (the group is incomplete).
bool CheckPumpGroup(const DataSet& table, const std::string& group);

// After the float field `changed` took a new value: the first float field of `cardFields`
// (in the card's order) whose trimmed name differs from it and contains its name (the running
// pumps "X1_KOL_R" of the installed "X1_KOL") gets the new value as its maximum, and is moved
// into its range (edited and posted) when it lies outside.
void BoundDependentField(const std::vector<Field*>& cardFields, Field& changed);

// Copies a pump chosen from the pump catalogue into group n of the record (which must be
// editing): impeller diameter, the two points of the characteristic, the cavitation reserve and
// the greatest inlet head.
void CopyChosenPump(DataSet& table, const storage::DRecord& pump, int group);

} // namespace tevra::cards
