// Scheme entities made from the DXF entry tree.
#include "editor/exchange/dxf/DxfImport.h"

#include "editor/exchange/dxf/DxfColors.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/polylines/FilledPolygon.h"
#include "editor/model/polylines/Polygon.h"
#include "editor/model/polylines/Polyline.h"
#include "platform/ui/UiServices.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>

namespace tevra::dxf {

using namespace tevra::model;

namespace {

// Caption of every message box ReadDxfFile shows.
constexpr const char* kCaption = "Импорт DXF";
constexpr float kImportMarginFactor = 0.1f;

// An integer group (a flag word, a colour number) as an int, range-checked before the conversion:
// a value that is not a number or lies beyond 32 bits is none.
std::optional<int> dxfGroupInteger(double value)
{
    // The test is a negated range check, so NaN, for which both comparisons are false, is rejected
    // as well. For example 3e9 gives none and -5.0 gives -5; a fraction would truncate toward
    // zero.
    if (!(value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX)))
        return std::nullopt;
    return static_cast<int>(value);
}

// Turns complete entries of the ENTITIES section into scheme entities of shape_, multiplying every
// DXF coordinate and radius by factor_. A value that leaves the 32-bit range throws
// DxfLineError(0), which aborts the whole import.
class EntityMaker {
public:
    EntityMaker(DShape& shape, double factor) : shape_(shape), factor_(factor) {}

    // The product is formed in long double and rounded by nearbyint in the current rounding mode,
    // which is to nearest with halves to even by default: 2.5 with factor 1 gives 2, and 3.5 gives
    // 4. NaN, infinities and values beyond int32 throw.
    int32_t scaled(double value) const
    {
        const long double v = std::nearbyint(static_cast<long double>(value) * factor_);
        if (!std::isfinite(v) || v > INT32_MAX || v < INT32_MIN)
            throw DxfLineError(0);
        return static_cast<int32_t>(v);
    }
    // Adds an already scaled offset (a radius times cos or sin) to a scaled centre, rounding only
    // the offset, with the same range check as scaled.
    int32_t offset(int32_t base, long double delta) const
    {
        const long double v = base + std::nearbyint(delta);
        if (!std::isfinite(v) || v > INT32_MAX || v < INT32_MIN)
            throw DxfLineError(0);
        return static_cast<int32_t>(v);
    }
    // Reads the first values of both groups, so the entry must be complete and keep both codes;
    // otherwise value throws std::logic_error.
    WorldPoint point(const DxfEntry& e, int xCode, int yCode) const
    {
        return {scaled(e.value(xCode)), scaled(e.value(yCode))};
    }

    // Each call takes a new id from the shape. The layer and colours are defaults that the
    // closed-outline, circle, arc and SOLID branches overwrite.
    DEntityParams initParams(uint8_t kind, PointArray points) const
    {
        DEntityParams p;
        p.EntityID = shape_.generateId();
        p.kind = kind;
        p.layer = 2;
        p.penColour = 0x008000;
        p.fillColour = 0xFFFFFF;
        p.vertices = std::move(points);
        return p;
    }

    // Builds an entity of class T from params and hands its ownership to the shape. A chain of
    // fewer than two vertices is dropped without a message.
    template <class T>
    void add(DEntityParams params)
    {
        if (params.vertices.size() < 2)
            return; // nothing to draw
        auto entity = std::make_unique<T>();
        entity->createFromParams(shape_, params);
        shape_.addEntity(std::move(entity));
    }

    // A closed outline: a construction on a heat-network scheme, else a polygon.
    void addClosed(PointArray points)
    {
        DEntityParams p = initParams(kKindPolygon, std::move(points));
        p.penColour = 0x0000FF;
        // Exact, case-sensitive comparison of the library name.
        if (shape_.GetLibraryName() == "HEAT.CML") {
            p.kind = kKindConstruction;
            p.layer = kLayerConstructions;
            add<DConstruction>(std::move(p));
        } else {
            add<DPolygon>(std::move(p));
        }
    }

    void addChain(PointArray points, bool closedFlag)
    {
        // A chain is closed either by flag bit 1 or by repeating its first point at the end, and
        // the repeated point is kept. An empty chain is open and is then dropped by add.
        const bool closed = closedFlag || (!points.empty() && points.front() == points.back());
        if (closed)
            addClosed(std::move(points));
        else
            add<DPolyline>(initParams(kKindPolyline, std::move(points)));
    }

    void make(const DxfEntry& e)
    {
        // An incomplete entry yields nothing, which also keeps value from throwing on it.
        if (!e.isComplete())
            return;
        switch (e.kind()) {
        case DxfEntryKind::Line:
            // Only x and y are read, because the reader keeps no z groups.
            add<DPolyline>(initParams(kKindPolyline, {point(e, 10, 20), point(e, 11, 21)}));
            break;
        case DxfEntryKind::Polyline: {
            const std::optional<int> flagWord = dxfGroupInteger(e.value(70));
            // Only flag words up to 1 pass; for example 8 or 16 skips the whole polyline.
            if (!flagWord || *flagWord > 1)
                break; // three-dimensional and mesh polylines, or no flag word at all
            const int flags = *flagWord;
            PointArray points;
            // Only complete vertices contribute points, in file order.
            for (const auto& vertex : e.children())
                if (vertex->isComplete())
                    points.push_back(point(*vertex, 10, 20));
            addChain(std::move(points), flags & 1);
            break;
        }
        case DxfEntryKind::LWPolyline: {
            const std::optional<int> flags = dxfGroupInteger(e.value(70));
            if (!flags)
                break;
            PointArray points;
            const auto& xs = e.values(10);
            const auto& ys = e.values(20);
            // The entry's completeness guarantees as many y values as x values, so ys[i] is in
            // range.
            for (size_t i = 0; i < xs.size(); ++i)
                points.push_back({scaled(xs[i]), scaled(ys[i])});
            addChain(std::move(points), *flags & 1);
            break;
        }
        case DxfEntryKind::Circle: {
            const WorldPoint c = point(e, 10, 20);
            // The radius is scaled but not yet rounded; rounding happens once per offset.
            const long double r = static_cast<long double>(e.value(40)) * factor_;
            PointArray points;
            // Makes 72 points, one every 5 degrees, with the sine offset negated. For example k =
            // 0 gives (cx + r, cy) and k = 18 gives (cx, cy - r). The last point sits at 355
            // degrees.
            for (int k = 0; k < 72; ++k) {
                const long double a = 5.0L * k * std::numbers::pi_v<long double> / 180.0L;
                points.push_back({offset(c.x, r * std::cos(a)), offset(c.y, -(r * std::sin(a)))});
            }
            DEntityParams p = initParams(kKindPolygon, std::move(points));
            p.penColour = 0xFF0000;
            add<DPolygon>(std::move(p));
            break;
        }
        case DxfEntryKind::Arc: {
            const WorldPoint c = point(e, 10, 20);
            const long double r = static_cast<long double>(e.value(40)) * factor_;
            const double start = e.value(50);
            const double end = e.value(51);
            // The sweep runs counterclockwise from start to end: 30 to 90 gives 60, 350 to 10
            // gives 20, and equal angles give a full 360.
            const double sweep = end > start ? end - start : 360.0 - (start - end);
            // Seventy-two equal steps give 73 points with both ends included; a 60-degree sweep
            // makes each step 0.8333 degrees.
            const double step = sweep / 72.0;
            PointArray points;
            for (int k = 0; k <= 72; ++k) {
                const long double degrees = NormalizeDegrees(start + k * step);
                const long double a = degrees * std::numbers::pi_v<long double> / 180.0L;
                // Unlike the circle, the sine offset is added as it is.
                points.push_back({offset(c.x, r * std::cos(a)), offset(c.y, r * std::sin(a))});
            }
            DEntityParams p = initParams(kKindPolyline, std::move(points));
            p.penColour = 0x00FFFF;
            add<DPolyline>(std::move(p));
            break;
        }
        case DxfEntryKind::Solid:
        case DxfEntryKind::Trace: {
            // The reader requires the three corners. The fourth is used only when both its x and y
            // arrived, because value throws for an absent optional real group.
            PointArray points = {point(e, 10, 20), point(e, 11, 21), point(e, 12, 22)};
            if (e.hasValue(13) && e.hasValue(23))
                points.push_back(point(e, 13, 23));
            DEntityParams p = initParams(kKindFilledPolygon, std::move(points));
            p.layer = 0;
            // An absent group 62 reads as 0 through value's default, so value_or(-1) applies only
            // to a colour number outside the int range. Pen and fill get the same colour.
            p.penColour = p.fillColour = DxfColorToColor(dxfGroupInteger(e.value(62)).value_or(-1));
            add<DFilledPolygon>(std::move(p));
            break;
        }
        default:
            break;
        }
    }

    // An angle reduced by whole turns below 360.
    static double NormalizeDegrees(double degrees) { return degrees >= 360.0 ? std::fmod(degrees, 360.0) : degrees; }

private:
    DShape& shape_;
    // Multiplier applied to every DXF coordinate and radius before rounding.
    double factor_;
};

// Asks for the multiplier with "1.0" as the default text. A cancelled dialog, an empty answer or
// text that is not wholly a number gives 1.0. Only spaces around the answer are trimmed, and
// parsing ignores the locale, so "2,5" gives 1.0 and " 0.25 " gives 0.25.
double askScaleFactor()
{
    const auto answer = currentUiServices().askText("Масштабный множитель", "Множитель", "1.0");
    if (!answer)
        return 1.0;
    std::string text = *answer;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    size_t start = text.find_first_not_of(' ');
    text = start == std::string::npos ? "" : text.substr(start);
    float factor = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 1.0;
    return factor;
}

} // namespace

// Only sections parsed as ENTITIES contribute, and their entities are added in file order.
void AddDxfEntities(DShape& shape, const DxfEntry& root, double scaleFactor)
{
    EntityMaker maker(shape, scaleFactor);
    for (const auto& section : root.children())
        if (section->kind() == DxfEntryKind::Entities)
            for (const auto& entity : section->children())
                maker.make(*entity);
}

std::unique_ptr<DShape> ReadDxfFile(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors,
                                    const std::string& path)
{
    UiServices& ui = currentUiServices();
    std::unique_ptr<DShape> shape;
    try {
        // The scheme is created before the file is opened, with empty extents that are set only at
        // the end.
        shape = DShape::Create(host, screen, DShapeExtents{}, colors);
        std::ifstream file(path, std::ios::binary);
        // A file that cannot be opened fails before the scale question is shown.
        if (!file)
            throw std::runtime_error("cannot open " + path);
        const double factor = askScaleFactor();
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::unique_ptr<DxfEntry> root;
        try {
            root = ParseDxf(text);
        } catch (const DxfLineError& error) {
            // A parse error first gets its own message with the line number. The rethrow then
            // reaches the outer handler, so the user sees two boxes.
            ui.showError(kCaption, "Ошибка.\r\nВставка невозможна.\r\n<" + path + ">, строка <" +
                                       std::to_string(error.line) + ">.");
            throw;
        }
        AddDxfEntities(*shape, *root, factor);
    } catch (const std::exception&) {
        // Every other failure also lands here with the access message, including DxfLineError(0)
        // from out-of-range coordinates and std::logic_error from value.
        ui.showError(kCaption, "Вставка невозможна.\r\nНет доступа к файлу " + path);
        return nullptr;
    }
    // A file whose entities were all skipped or too short leaves the scheme empty, and no scheme
    // is returned.
    if (shape->isEmpty()) {
        ui.showError(kCaption, "Вставка невозможна.\r\nОбъекты не распознаны.");
        return nullptr;
    }
    shape->UpdateGridStep();
    shape->RebuildIndexes();
    // The new scheme reaches a tenth of the drawing's width beyond what it draws on every side.
    DShapeExtents extents;
    shape->CalcExtent(extents, kImportMarginFactor);
    shape->setExtents(extents);
    shape->UpdateVisible();
    return shape;
}

} // namespace tevra::dxf
