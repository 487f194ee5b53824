// Report object search (see ReportSearch.h).
#include "ReportSearch.h"

#include <algorithm>

namespace viewer {

std::optional<SearchPosition> FindInFixedColumns(const ReportBody& body, const std::string& text, SearchPosition from)
{
    if (text.empty())
        return std::nullopt;
    const std::size_t fixed =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(body.fixedColumns, 0)), body.ColumnCount());
    for (std::size_t r = from.row; r < body.RowCount(); ++r) {
        for (std::size_t c = r == from.row ? from.column : 0; c < fixed; ++c) {
            if (body.Text(r, c).find(text) != std::string::npos)
                return SearchPosition{r, c};
        }
    }
    return std::nullopt;
}

} // namespace viewer
