// Whether a button looks disabled as the user sees it, for the tests of the preview's page
// buttons in the programs' own windows.
#pragma once

#include <QImage>
#include <QPushButton>

#include <algorithm>

namespace tevra::gui::testing {

// Whether a button's caption is painted in the style's grey of a disabled button: its darkest
// pixel is lighter than black text would leave.
inline bool paintedGreyed(QPushButton& button)
{
    const QImage picture = button.grab().toImage();
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    return darkest > 64;
}

} // namespace tevra::gui::testing
