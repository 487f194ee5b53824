// A canvas for the tests: every byte is 6 pixels wide, every line 10 high;
// painted texts and lines are recorded.
#pragma once

#include "ReportCanvas.h"

#include <string>
#include <vector>

namespace viewer::test {

class FixedPitchCanvas : public ReportCanvas {
public:
    struct Text {
        int x, y;
        std::string text;
        ReportRect clip;
    };
    struct Stroke {
        int x1, y1, x2, y2;
        LineColour colour;
    };

    int TextWidth(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
    int TextHeight(std::string_view) override { return 10; }
    void TextOut(int x, int y, std::string_view text, const ReportRect& clip) override
    {
        texts.push_back({x, y, std::string(text), clip});
    }
    void Line(int x1, int y1, int x2, int y2, LineColour colour) override
    {
        strokes.push_back({x1, y1, x2, y2, colour});
    }

    std::vector<Text> texts;
    std::vector<Stroke> strokes;
};

} // namespace viewer::test
