// The straightening of a dragged vertex against its neighbours.
#include "editor/model/polylines/VertexStraightening.h"

#include "editor/model/core/KeyPoint.h"
#include "editor/model/polylines/Straighten.h"

#include <cmath>

namespace tevra::model {

namespace {

// One straightening step and whether it snapped.
struct Snap {
    // The step's result; when nothing snapped it is the target as given, so callers may use it
    // either way.
    WorldPoint point;
    bool snapped = false;
};

// Binds the dragged point m and the tolerance so each rule takes only neighbour points. The
// tolerance is held by reference, so a VertexRules must not outlive the AngleTolerance it was
// built from.
class VertexRules {
public:
    VertexRules(WorldPoint m, const AngleTolerance& tolerance) : m_(m), tolerance_(tolerance) {}

    // axis(q): m drawn to an axis through q.
    Snap axis(WorldPoint q) const
    {
        const WorldPoint r = StraightenToAxis(q, m_, tolerance_(q, m_));
        // Whether it snapped is read from the global StraightenAngle that the call above just set,
        // negative when the point was left alone. It must be read before any other straightening
        // call.
        return {r, StraightenAngle >= 0};
    }
    // rel(x, q): m drawn to continue x->q, or to turn from it by a right angle.
    Snap rel(WorldPoint x, WorldPoint q) const { return relTo(x, q, m_); }
    Snap relTo(WorldPoint x, WorldPoint q, WorldPoint target) const
    {
        // The tolerance is taken for q->target, not q->m, because the target may already have been
        // moved by another rule.
        const WorldPoint r = StraightenToSegment(x, q, target, tolerance_(q, target));
        return {r, StraightenAngle >= 0};
    }
    // fix(q) on a result: when m snaps to an axis through q, the result takes that axis's
    // coordinate (y for a horizontal axis, x for a vertical one).
    WorldPoint fix(WorldPoint result, WorldPoint q) const
    {
        // axis(q) also sets StraightenAngle, which the test below reads. The result is not
        // straightened here; only one of its coordinates is replaced.
        const Snap s = axis(q);
        if (!s.snapped)
            return result;
        // A horizontal axis (0, 180 or 360 degrees) fixes y, a vertical one x.
        if (std::fmod(StraightenAngle, 180.0L) == 0)
            result.y = s.point.y;
        else
            result.x = s.point.x;
        return result;
    }

private:
    WorldPoint m_;
    const AngleTolerance& tolerance_;
};

// Moves a by the vector from c to b: a = (10, 0), b = (5, 5), c = (0, 0) gives (15, 5). With a =
// N, b = the snapped vertex and c = P, the segment from the result to N points the way from the
// vertex to P. relTo then makes N->vertex parallel or square to the side P->vertex.
WorldPoint plus(WorldPoint a, WorldPoint b, WorldPoint c) // a + (b - c)
{
    return {a.x + (b.x - c.x), a.y + (b.y - c.y)};
}

} // namespace

// Each line is put as y = k*x + c, and a vertical line (equal x) is handled apart so no slope
// divides by zero. Example: p = (0, 0), a = (10, 10) give k1 = 1, c1 = 0; n = (0, 10), b = (10, 0)
// give k2 = -1; x = (10 - 0) / (1 + 1) = 5 and y = 5.
WorldPoint IntersectConstraintLines(WorldPoint p, WorldPoint a, WorldPoint n, WorldPoint b)
{
    const bool firstVertical = p.x == a.x;
    const bool secondVertical = n.x == b.x;
    if (firstVertical && secondVertical)
        return a;
    if (firstVertical) {
        const long double k2 = static_cast<long double>(b.y - n.y) / (b.x - n.x);
        const long double c2 = n.y - k2 * n.x;
        return {a.x, roundEven(c2 + k2 * a.x)};
    }
    const long double k1 = static_cast<long double>(a.y - p.y) / (a.x - p.x);
    const long double c1 = p.y - k1 * p.x;
    int32_t x = b.x;
    if (!secondVertical) {
        const long double k2 = static_cast<long double>(b.y - n.y) / (b.x - n.x);
        if (k1 == k2)
            return a; // parallel: no meeting point
        // From k1*x + c1 = k2*x + c2. When the second line is vertical, x stays b.x and only y
        // comes from the first line.
        x = roundEven((n.y - k2 * n.x - c1) / (k1 - k2));
    }
    return {x, roundEven(c1 + k1 * x)};
}

WorldPoint StraightenVertexBetween(const VertexNeighbours& around, WorldPoint m, const AngleTolerance& tolerance)
{
    const VertexRules rules(m, tolerance);
    const auto& P = around.previous;
    const auto& N = around.next;
    const auto& PP = around.beforePrevious;
    const auto& NN = around.afterNext;
    // Only a previous neighbour, as at the end of an open polyline. Continuing or turning square
    // from PP->P wins; otherwise P->m goes to an axis, or stays m.
    if (P && !N) {
        if (PP)
            if (const Snap a = rules.rel(*PP, *P); a.snapped)
                return a.point;
        return rules.axis(*P).point;
    }
    if (N && !P) {
        if (NN)
            if (const Snap b = rules.rel(*NN, *N); b.snapped)
                return b.point;
        return rules.axis(*N).point;
    }
    if (!P && !N)
        return m;
    // Neither side has a second neighbour. P->m is drawn to an axis, and if N->m also snaps, the
    // result takes that axis's coordinate.
    if (!PP && !NN)
        return rules.fix(rules.axis(*P).point, *N);
    // If the previous side continues a segment and N->m snaps to an axis, the vertex goes where
    // the two lines meet; if only the first snaps, its point is kept.
    if (PP && !NN) {
        const Snap a = rules.rel(*PP, *P);
        if (a.snapped) {
            const Snap b = rules.axis(*N);
            return b.snapped ? IntersectConstraintLines(*P, a.point, *N, b.point) : a.point;
        }
        return rules.fix(rules.axis(*P).point, *N);
    }
    if (NN && !PP) {
        const Snap b = rules.rel(*NN, *N);
        if (b.snapped) {
            const Snap a = rules.axis(*P);
            return a.snapped ? IntersectConstraintLines(*P, a.point, *N, b.point) : b.point;
        }
        return rules.fix(rules.axis(*N).point, *P);
    }
    // Both sides have second neighbours. If both snap, their lines are intersected; if only one
    // snaps, the other side is drawn relative to it through plus.
    const Snap a = rules.rel(*PP, *P);
    if (a.snapped) {
        const Snap b = rules.rel(*NN, *N);
        if (b.snapped)
            return IntersectConstraintLines(*P, a.point, *N, b.point);
        const Snap b2 = rules.relTo(plus(*N, a.point, *P), *N, a.point);
        return b2.snapped ? IntersectConstraintLines(*P, a.point, *N, b2.point) : a.point;
    }
    const Snap b = rules.rel(*NN, *N);
    if (b.snapped) {
        const Snap a2 = rules.relTo(plus(*P, b.point, *N), *P, b.point);
        return a2.snapped ? IntersectConstraintLines(*P, a2.point, *N, b.point) : b.point;
    }
    return rules.fix(rules.axis(*P).point, *N);
}

WorldPoint StraightenDraggedVertex(const DShape& shape, const DKeyPoint& vertex, WorldPoint m)
{
    VertexNeighbours around;
    const DKeyPoint* p = vertex.previous;
    const DKeyPoint* n = vertex.next;
    if (p) {
        around.previous = *p->position;
        // In a ring so short that two steps lead back to the dragged vertex, that vertex is not
        // taken as its own second neighbour.
        if (p->previous && p->previous != &vertex)
            around.beforePrevious = *p->previous->position;
    }
    if (n) {
        around.next = *n->position;
        if (n->next && n->next != &vertex)
            around.afterNext = *n->next->position;
    }
    // The lambda becomes a temporary AngleTolerance that lives until this full expression ends,
    // long enough for the reference inside VertexRules.
    return StraightenVertexBetween(around, m,
                                   [&](WorldPoint q, WorldPoint t) { return StraightenToleranceFor(shape, q, t); });
}

} // namespace tevra::model
