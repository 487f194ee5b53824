// A text drawn between two columns of the page, writing only what shows. A painter's clip hides
// what lies outside it, but a PDF still holds the hidden characters: a search finds them and a
// copy takes them ("ма" of a header cut at a page's edge). The report cells therefore draw their
// texts through DrawVisibleText.
//
// A character belongs to the columns its middle lies in and is written there as text. A text cut
// at a line between two columns (a page's edge, a column line) is written by one of them only and
// reads once; the part of a cut character that shows in the other is painted there as a shape,
// which no search finds.
#pragma once

#include <QString>

class QPainter;

namespace viewer {

// Draws `text` in the painter's font and pen, its baseline starting at (x, baseline), showing only
// between the columns [left, right): a character wholly outside them is not drawn at all.
void DrawVisibleText(QPainter& painter, double x, double baseline, const QString& text, double left, double right);

} // namespace viewer
