// Text painters of the reports (see ReportText.h).
#include "ReportText.h"

#include <cmath>

namespace viewer {

namespace {

// Half of a pixel difference, rounded halves to even.
int HalfRounded(int value)
{
    return static_cast<int>(std::nearbyint(value / 2.0));
}

// The gaps between a text and its cell's edges are screen pixels, grown on
// paper (ReportCanvas::Pixels).
int VerticalStart(unsigned char vertical, const ReportRect& r, int textHeight, ReportCanvas& canvas)
{
    if (vertical == kAlignMiddle)
        return r.top + HalfRounded(r.bottom - r.top - textHeight);
    if (vertical == kAlignEnd)
        return r.bottom - textHeight - canvas.Pixels(2);
    return r.top + canvas.Pixels(2);
}

int HorizontalStart(unsigned char horizontal, const ReportRect& r, int textWidth, int leftGap, ReportCanvas& canvas)
{
    if (horizontal == kAlignMiddle)
        return r.left + HalfRounded(r.right - r.left - textWidth);
    if (horizontal == kAlignEnd)
        return r.right - textWidth - canvas.Pixels(2);
    return r.left + canvas.Pixels(leftGap);
}

} // namespace

void DrawCellText(unsigned char horizontal, unsigned char vertical, const std::vector<std::string>& lines,
                  unsigned borders, const ReportRect& clip, const ReportRect& cell, ReportCanvas& canvas)
{
    int totalHeight = 0;
    for (const std::string& line : lines)
        totalHeight += canvas.TextHeight(line);
    int y = VerticalStart(vertical, cell, totalHeight, canvas);
    for (const std::string& line : lines) {
        const int x = HorizontalStart(horizontal, cell, canvas.TextWidth(line), 2, canvas);
        canvas.TextOut(x, y, line, clip);
        y += canvas.TextHeight(line);
    }
    DrawBorders(canvas, clip, borders);
}

void DrawReportText(unsigned char horizontal, unsigned char vertical, std::string_view text, unsigned borders,
                    const ReportRect& rect, ReportCanvas& canvas)
{
    const int y = VerticalStart(vertical, rect, canvas.TextHeight(text), canvas);
    const int x = HorizontalStart(horizontal, rect, canvas.TextWidth(text), 1, canvas);
    canvas.TextOut(x, y, text, rect);
    DrawBorders(canvas, rect, borders);
}

void DrawBorders(ReportCanvas& canvas, const ReportRect& r, unsigned borders)
{
    // One line's width: a screen pixel, grown on paper.
    const int w = canvas.Pixels(1);
    const bool raised = (borders & kBorderRaised) != 0;
    if (borders & kBorderLeft) {
        canvas.Line(r.left - w, r.bottom, r.left - w, r.top - w, LineColour::Black);
        if (raised)
            canvas.Line(r.left, r.bottom - w, r.left, r.top - w, LineColour::ButtonHighlight);
    }
    if (borders & kBorderTop) {
        canvas.Line(r.left, r.top, r.right, r.top, LineColour::Black);
        if (raised)
            canvas.Line(r.left, r.top + w, r.right, r.top + w, LineColour::ButtonHighlight);
    }
    if (borders & kBorderBottom)
        canvas.Line(r.left, r.bottom, r.right, r.bottom, LineColour::Black);
    if (borders & kBorderRight)
        canvas.Line(r.right - w, r.bottom, r.right - w, r.top - w, LineColour::Black);
}

} // namespace viewer
