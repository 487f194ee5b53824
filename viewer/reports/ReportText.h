// The text painters of the reports: one line or several lines placed in a
// rectangle by their alignment, and the cell borders.
#pragma once

#include "ReportCanvas.h"

#include <string>
#include <vector>

namespace viewer {

// Several lines positioned inside `cell`, painted clipped to `clip`; the
// borders are drawn on the clip rectangle.
void DrawCellText(unsigned char horizontal, unsigned char vertical, const std::vector<std::string>& lines,
                  unsigned borders, const ReportRect& clip, const ReportRect& cell, ReportCanvas& canvas);

// One line in a rectangle, clipped to it, with the borders on it.
void DrawReportText(unsigned char horizontal, unsigned char vertical, std::string_view text, unsigned borders,
                    const ReportRect& rect, ReportCanvas& canvas);

void DrawBorders(ReportCanvas& canvas, const ReportRect& rect, unsigned borders);

} // namespace viewer
