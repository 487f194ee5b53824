// The thin black frame of the framed controls, optionally with an inner three-dimensional
// edge, and the pixel-exact edge lines they are drawn with.
#pragma once

#include <QColor>
#include <QPainter>

#include <cstdint>

namespace tevra::app {

// The frame style: a set of obsPlain (bit 0) and obs3d (bit 1).
enum DBevelShapeType : uint8_t { obsPlain = 1, obs3d = 2 };
using DBevelShape = uint8_t;

// A horizontal or vertical line from (x0, y0) toward (x1, y1), leaving out the end pixel as the
// desktop line drawing does.
void drawEdgeLine(QPainter& painter, int x0, int y0, int x1, int y1, const QColor& colour);

// The frame of a control of client size width x height for a non-empty style.
void drawControlFrame(QPainter& painter, int width, int height, DBevelShape style, const QColor& highlight,
                      const QColor& shadow);

} // namespace tevra::app
