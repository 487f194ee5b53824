// The nine report kinds: their names, default layouts (header description,
// column alignments, fixed columns), column counts and export file codes.
// Kinds 9 and 10 are the scheme-wide variants of 7 (sections) and
// 8 (orifices); they share the layouts of 7 and 8.
#pragma once

#include <array>
#include <string>

namespace viewer {

inline constexpr int kReportKindCount = 9;     // kinds 0..8 have a layout
inline constexpr int kReportRequestCount = 11; // 9 and 10 as scheme-wide variants

// What "reports.ini" holds for one kind. Texts are code page 1251 bytes.
struct ReportLayout {
    std::string header;    // "Заголовок"
    std::string alignment; // "Выравнивание для столбцов"
    int fixedColumns = 1;  // "Количество фиксированных столбцов"
};

using ReportLayouts = std::array<ReportLayout, kReportKindCount>;

// The built-in layouts, in code page 1251.
ReportLayouts DefaultReportLayouts();

// The kind's name (UTF-8): the section name in "reports.ini", the report
// window's caption and the name in the missing-font message.
const char* ReportKindName(int kind);

// Columns of a report request 0..10.
int ReportColumnCount(int request);

// The export file code of kinds 0..8 ("pos", "nas", ...).
const char* ReportFileCode(int kind);

// The layout kind of a request: 9 -> 7, 10 -> 8, others unchanged.
int ReportLayoutKind(int request);

} // namespace viewer
