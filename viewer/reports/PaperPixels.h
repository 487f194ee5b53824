// Lengths chosen in screen pixels (a gap beside a text, a margin, a line's
// width) drawn at a printer's resolution. A gap of 3 pixels beside a text
// 12 pixels high is plain on the screen and nothing on paper, where the same
// text is 150 pixels high; such a length grows with the text, by the text's
// height on the paper over its height on the screen. It never shrinks.
#pragma once

namespace viewer {

// `pixels` of the screen beside a text that is `textHeight` pixels high on
// the canvas and `screenTextHeight` on the screen.
inline int PaperPixels(int pixels, int textHeight, int screenTextHeight)
{
    if (screenTextHeight <= 0 || textHeight <= screenTextHeight)
        return pixels;
    return pixels * textHeight / screenTextHeight;
}

} // namespace viewer
