// A graph canvas that records what is drawn, with fixed text metrics: each
// character 7 pixels wide, texts 12 pixels high (14 in bold), all times
// `scale` (a printer's resolution is many screens').
#pragma once

#include "viewer/interfaces/GraphCanvas.h"

#include <array>
#include <string>
#include <vector>

namespace viewer::test {

struct RecordedLine {
    int x1, y1, x2, y2;
    GraphColour colour;
    int width;
    PenStyle style;
};

struct RecordedText {
    int x, y;
    std::string text;
    bool bold;
    // Turned a quarter turn to read upwards; (x, y) is then its box's top-left.
    bool upright = false;
};

class RecordingCanvas : public GraphCanvas {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kNormalHeight = 12;
    static constexpr int kBoldHeight = 14;

    void SetPen(GraphColour colour, int width, PenStyle style) override
    {
        colour_ = colour;
        width_ = width;
        style_ = style;
    }
    void Line(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2, colour_, width_, style_}); }
    void FillWhite(int left, int top, int right, int bottom) override { fills.push_back({left, top, right, bottom}); }
    void Frame(int left, int top, int right, int bottom) override { frames.push_back({left, top, right, bottom}); }
    void HatchedPolygon(const std::array<GraphPoint, 4>& points, GraphColour colour, bool opaque) override
    {
        polygons.push_back({points, colour, opaque});
    }
    void SetFont(bool bold, int) override { bold_ = bold; }
    void Text(int x, int y, std::string_view text) override { texts.push_back({x, y, std::string(text), bold_}); }
    void UprightText(int x, int y, std::string_view text) override
    {
        texts.push_back({x, y, std::string(text), bold_, true});
    }
    int TextWidth(std::string_view text) override { return scale * kCharWidth * CodePoints(text); }
    int TextHeight(std::string_view) override { return scale * (bold_ ? kBoldHeight : kNormalHeight); }

    int scale = 1;

    static int CodePoints(std::string_view text)
    {
        int n = 0;
        for (unsigned char c : text) {
            if ((c & 0xC0) != 0x80)
                ++n;
        }
        return n;
    }

    // The lines drawn in one colour and pen width, in drawing order.
    std::vector<RecordedLine> LinesOf(GraphColour colour, int width) const
    {
        std::vector<RecordedLine> out;
        for (const RecordedLine& l : lines) {
            if (l.colour == colour && l.width == width)
                out.push_back(l);
        }
        return out;
    }
    // The text drawn with exactly that content, or nullptr.
    const RecordedText* FindText(const std::string& text) const
    {
        for (const RecordedText& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
    void Clear()
    {
        lines.clear();
        texts.clear();
        fills.clear();
        frames.clear();
        polygons.clear();
    }

    struct Rect {
        int left, top, right, bottom;
    };
    struct Polygon {
        std::array<GraphPoint, 4> points;
        GraphColour colour;
        bool opaque;
    };
    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;
    std::vector<Rect> fills, frames;
    std::vector<Polygon> polygons;

private:
    GraphColour colour_{};
    int width_ = 1;
    PenStyle style_ = PenStyle::Solid;
    bool bold_ = false;
};

// A line's end points as {x1, y1, x2, y2}, to compare drawings without their pens.
using Segment = std::array<int, 4>;

inline std::vector<Segment> Segments(const std::vector<RecordedLine>& lines)
{
    std::vector<Segment> out;
    for (const RecordedLine& l : lines)
        out.push_back({l.x1, l.y1, l.x2, l.y2});
    return out;
}

} // namespace viewer::test
