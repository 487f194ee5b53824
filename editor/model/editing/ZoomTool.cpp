// The zoom tool's release: the view zooms to the rubber band as one history record, unless the
// scale or the trackbar positions would leave their ranges.
#include "editor/model/editing/ZoomTool.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/BandZoom.h"
#include "editor/model/history/ViewHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevra::model {

BandZoom ComputeBandZoom(WorldPoint start, WorldPoint end, double oldZoom, int64_t viewWidth, int64_t viewHeight)
{
    BandZoom result;
    result.horizontal = start.x + (end.x - start.x) / 2;
    result.vertical = -(end.y + (start.y - end.y) / 2);
    const auto n = static_cast<int64_t>(std::nearbyint(1.0L / oldZoom));
    const int64_t bandWidth = std::llabs(static_cast<int64_t>(end.x) - start.x);
    const int64_t bandHeight = std::llabs(static_cast<int64_t>(end.y) - start.y);
    const auto ratio = [n](int64_t band, int64_t view) -> int64_t {
        if (view == 0)
            return 0;
        return static_cast<int64_t>(std::nearbyint(static_cast<long double>(n * band) / std::llabs(view)));
    };
    int64_t m = std::max(ratio(bandWidth, viewWidth), ratio(bandHeight, viewHeight));
    if (m == 0)
        m = 1;
    result.zoom = 1.0 / static_cast<double>(m);
    return result;
}

void ZoomTool::MouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/)
{
    if (!shape_.rubberBand().active())
        return;
    shape_.rubberBand().draw(); // erased
    shape_.rubberBand().reset();
    const WorldPoint start = shape_.rubberBand().start();
    const WorldPoint end = shape_.rubberBand().end();
    if (start == end)
        return;
    const int64_t viewWidth =
        static_cast<int64_t>(shape_.ScreenToWorldX(shape_.ViewWidth())) - shape_.ScreenToWorldX(0);
    const int64_t viewHeight =
        static_cast<int64_t>(shape_.ScreenToWorldY(0)) - shape_.ScreenToWorldY(shape_.ViewHeight());
    BandZoom band = ComputeBandZoom(start, end, shape_.view().scale().Zoom, viewWidth, viewHeight);
    // The trackbar positions name the world point at the screen centre; the band's centre goes to
    // the middle of the paint box, which is smaller than the screen.
    const PixelPoint screen = shape_.GetScreenCentre();
    const long double newPixelsPerUnitX = band.zoom * shape_.view().pixelsPerMmX();
    const long double newPixelsPerUnitY = band.zoom * shape_.view().pixelsPerMmY();
    if (newPixelsPerUnitX > 0 && newPixelsPerUnitY > 0) {
        band.horizontal += roundEven((screen.x - shape_.ViewWidth() / 2.0L) / newPixelsPerUnitX);
        band.vertical += roundEven((screen.y - shape_.ViewHeight() / 2.0L) / newPixelsPerUnitY);
    }
    const DShapeExtents& range = shape_.extents();
    const bool zoomInRange = band.zoom >= kSmallestZoom && band.zoom <= kLargestZoom;
    const bool positionsInRange = band.horizontal >= range.horizontalMin && band.horizontal <= range.horizontalMax &&
                                  band.vertical >= range.verticalMin && band.vertical <= range.verticalMax;
    if (!zoomInRange || !positionsInRange)
        return; // silently not done
    if (THistoryList* history = shape_.host().history())
        AddZoom(*history, band.vertical, band.horizontal, shape_.view().scale().Zoom, band.zoom);
}

} // namespace tevra::model
