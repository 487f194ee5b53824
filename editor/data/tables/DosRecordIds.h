// Record identifiers of tables imported from a DOS scheme: the DOS tables know their records by
// type code and number, so each record gets the scheme's ShapeID and an EntityID made of the
// digits of `Tip` followed by those of `Nomer`, and the pipe ends (`Nomer1`, `Nomer2`) name their
// objects the same way. A later renewal of the identifiers replaces them.
#pragma once

#include "editor/data/tables/TableCache.h"

#include <string>
#include <vector>

namespace tevra::storage {

// For every record of each cached table directory + name (others skipped): `ShapeID` := shapeId;
// `EntityID` := the 32-bit integer whose digits are Tip's then Nomer's (each 0 when not an
// integer; 0 when the joined digits are not a 32-bit integer); `Nomer1` := Tip1 + Nomer1 and
// `Nomer2` := Tip2 + Nomer2 (trimmed texts), where the table has both fields. A write the table
// refuses is reported (an error box) and ends that table's conversion.
void ConvertDosRecordIds(TableCache& cache, const std::string& shapeId, const std::string& directory,
                         const std::vector<std::string>& names);

} // namespace tevra::storage
