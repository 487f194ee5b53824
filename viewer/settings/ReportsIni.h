// "reports.ini": the layout of each report kind in a section named after
// the kind, keys "Заголовок", "Выравнивание для столбцов" and
// "Количество фиксированных столбцов". Code page 1251; everything else in
// the file is kept as it is.
#pragma once

#include "viewer/reportdata/ReportTables.h"

#include <filesystem>
#include <string>

namespace viewer {

// Overwrites the layouts with what the file sets; keys and sections it
// lacks keep their current values. A missing file changes nothing. False
// when the file exists but cannot be read.
bool ReadReportLayouts(const std::filesystem::path& path, ReportLayouts& layouts);

// Rewrites every kind's three keys, keeping the rest of an existing file,
// through a temporary file and a rename. False on failure; the old file
// then stays as it was.
bool WriteReportLayouts(const std::filesystem::path& path, const ReportLayouts& layouts);

} // namespace viewer
