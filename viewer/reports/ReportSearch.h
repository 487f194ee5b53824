// The object search of a report window: a case-sensitive substring search
// over the fixed (name) columns, row by row from a stored position.
#pragma once

#include "ReportPages.h"

#include <optional>

namespace viewer {

struct SearchPosition {
    std::size_t row = 0;
    std::size_t column = 0;
};

// The first cell from `from` on whose text contains `text`: in the first
// row scanned from the stored column, in later rows from column 0. An empty
// text matches nothing.
std::optional<SearchPosition> FindInFixedColumns(const ReportBody& body, const std::string& text, SearchPosition from);

} // namespace viewer
