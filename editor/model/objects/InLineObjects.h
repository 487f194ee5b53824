// Putting an object on a polyline or pipe: the one way an object gets onto a polyline (the
// insertion tool, the line types of new pipes, a pipe split, importers).
#pragma once

#include <cstdint>

namespace tevra::model {

class DInLineObject;
class DPolyline;
class DShape;

// Creates an object of the library symbol (its absolute value) on the polyline: segment
// number counts from 1 (0 and numbers beyond the last segment are taken into range), position
// along the segment 0..1; pen colour the polyline's, fill colour yellow. The polyline owns it and
// it is listed on the layer of objects on pipes. Nothing is drawn and no record written.
DInLineObject& AddInLineObject(int symbolIndex, DPolyline& polyline, DShape& shape, float position, int segmentNumber);

} // namespace tevra::model
