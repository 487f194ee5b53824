// Conversion of the DOS records into entities of a new scheme. Coordinates are DOS units times
// 1,000,000, rounded halves to even; every converted value is checked to fit the 32-bit world
// before an entity is made of it.
#include "editor/exchange/dos/DosSchemeImport.h"

#include "editor/common/Numbers.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/document/WaitCursor.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/texts/InLineResText.h"
#include "editor/model/texts/ResText.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/UiServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

namespace tevra::dos {

using namespace tevra::model;

namespace {

// The bounds of the points a DOS scheme names (object centres, link points, text anchors), from
// which its extents are made.
struct DosBounds {
    // Coordinates are kept in 64 bits so that widening and the margin arithmetic cannot overflow
    // before the final 32-bit check; run() seeds all four from the first object's centre, and with
    // no objects they stay at zero, which keeps the origin inside the bounds.
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    void widen(WorldPoint p)
    {
        minX = std::min<int64_t>(minX, p.x);
        maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y);
        maxY = std::max<int64_t>(maxY, p.y);
    }
    // The bounds widened on each side by a tenth of their width, the vertical pair turned over as
    // the trackbars count it; none when that leaves the 32-bit world.
    std::optional<DShapeExtents> extentsWithMargin() const
    {
        // The margin is taken from the horizontal span only and used on both axes. For example,
        // minX 0 and maxX 1000000 give m = 100000.
        const int64_t m = static_cast<int64_t>(std::nearbyint(0.1L * static_cast<long double>(maxX - minX)));
        // Continuing the example with minY 0 and maxY 2000000: horizontal max 1100000, horizontal
        // min -100000, vertical min -2100000, vertical max 100000.
        const int64_t values[4] = {maxX + m, minX - m, -(maxY + m), m - minY};
        for (int64_t v : values)
            if (v > INT32_MAX || v < INT32_MIN)
                return std::nullopt;
        DShapeExtents e;
        e.horizontalMax = static_cast<int32_t>(values[0]);
        e.horizontalMin = static_cast<int32_t>(values[1]);
        e.verticalMin = static_cast<int32_t>(values[2]);
        e.verticalMax = static_cast<int32_t>(values[3]);
        return e;
    }
};

// DosColour reads this table and clamps any index above 15 to the last entry.
constexpr std::array<Colour, kDosColourCount> kPalette = {
    0x000000, 0xFF0000, 0x008000, 0xFFFF00, 0x0000FF, 0x800080, 0x000080, 0x808080,
    0xC0C0C0, 0xFF00FF, 0x00FF00, 0xFFFF00, 0x0000FF, 0x800080, 0x00FFFF, 0xFFFFFF,
};

constexpr double kUnitsPerDosUnit = 1000000.0;

// A world coordinate checked to fit 32 bits.
int32_t fitWorld(long double value)
{
    // A NaN or infinity fails isfinite, so it is refused here as well; in range, the cast
    // truncates toward zero.
    if (!std::isfinite(value) || value > INT32_MAX || value < INT32_MIN)
        throw DosFormatError("a coordinate outside the scheme's range");
    return static_cast<int32_t>(value);
}

// Rounds with std::nearbyint under the default rounding mode, so halves go to even: 2.5 gives 2
// and 3.5 gives 4. The result is then range-checked by fitWorld.
int32_t nearest(long double value)
{
    if (!std::isfinite(value))
        throw DosFormatError("a coordinate that is not a number");
    return fitWorld(std::nearbyint(value));
}

// The product is formed in long double before rounding, e.g. 1.5 DOS units give 1500000.
int32_t world(double dos)
{
    return nearest(static_cast<long double>(dos) * kUnitsPerDosUnit);
}

WorldPoint worldPoint(const DosPoint& p)
{
    return {world(p.x), world(p.y)};
}

class DosConverter {
public:
    DosConverter(DShape& shape, const DDosGrf& grf) : shape_(shape), grf_(grf) {}

    // Objects are converted before links because pipes look their end objects up in
    // objectEntities_. Texts come last, and setExtents must follow everything, because every
    // conversion step widens bounds_.
    void run()
    {
        // Keeps one slot per object record. A slot stays null for records that make no DObject:
        // skipped codes and proportional constructions.
        objectEntities_.assign(grf_.objects.size(), nullptr);
        if (!grf_.objects.empty()) {
            const WorldPoint first = centreOf(grf_.objects.front());
            bounds_ = {first.x, first.x, first.y, first.y};
        }
        for (size_t i = 0; i < grf_.objects.size(); ++i)
            convertObject(i);
        for (const DosLinkRecord& link : grf_.links)
            convertLink(link);
        for (const DosTextRecord& text : grf_.texts)
            convertText(text);
        setExtents();
    }

private:
    // The temporary identifier of a record: its code (or type) and number joined, unless that
    // is no 32-bit number or is taken already; then a generated one, so no two entities share
    // an identifier.
    int64_t identifier(int32_t code, int32_t number)
    {
        // A zero join and an already used value both fall through to shape_.generateId(), repeated
        // until the value is non-zero and unused. Only identifiers handed out here are remembered
        // in usedIds_.
        int64_t id = JoinNumbers(code, number);
        while (id == 0 || usedIds_.count(id))
            id = shape_.generateId();
        usedIds_.insert(id);
        return id;
    }

    // The centre is x plus half the width and y minus half the height. For example, x 1.0, y 2.0,
    // width 0.2 and height 0.4 give (1100000, 1800000).
    WorldPoint centreOf(const DosObjectRecord& o) const
    {
        return {nearest((static_cast<long double>(o.x) + o.width / 2.0L) * kUnitsPerDosUnit),
                nearest(static_cast<long double>(o.y) * kUnitsPerDosUnit - o.height / 2.0L * kUnitsPerDosUnit)};
    }

    // Every entity starts with the palette pen colour and a fill of 0xFFFFFF; callers override the
    // fill, the identifier and the kind where they need to.
    DEntityParams params(uint8_t kind, uint8_t layer, uint8_t colour, PointArray points) const
    {
        DEntityParams p;
        p.kind = kind;
        p.layer = layer;
        p.penColour = DosColour(colour);
        p.fillColour = 0xFFFFFF;
        p.vertices = std::move(points);
        return p;
    }

    void convertObject(size_t index)
    {
        const DosObjectRecord& o = grf_.objects[index];
        const WorldPoint centre = centreOf(o);
        DEntity* made = nullptr;
        // Captions of objects go to layer 10, captions of proportional constructions to layer 11.
        int captionLayer = 10;
        if (o.code == 31 || o.code == 32) {
            made = makeProportionalConstruction(o, centre);
            captionLayer = 11;
        } else {
            const int subtype = DosObjectSubtype(o.code);
            // Returning here also leaves the bounds untouched and the slot null, so a pipe ending
            // at this record's key is dropped later.
            if (subtype < 0)
                return; // a symbol the heat network has no object for
            bounds_.widen(centre);
            auto object = std::make_unique<DObject>();
            object->setSymbol(static_cast<int8_t>(subtype), 0.0f);
            DEntityParams p = params(kKindObject, kLayerObjects, o.colour, {centre});
            p.fillColour = shape_.colors().background;
            p.EntityID = identifier(o.code, o.number);
            object->createFromParams(shape_, p);
            object->calcScreenBounds(shape_);
            // The raw pointer is taken before ownership moves into the shape, so findObject can
            // hand it to pipes.
            objectEntities_[index] = object.get();
            made = &shape_.addEntity(std::move(object));
        }
        // Caption offsets are added to the entity's first vertex. For an object that is its
        // centre; for a proportional construction it is the first outline point.
        const WorldPoint first = made->vertices().front();
        auto at = [&](const DosPoint& offset) {
            return WorldPoint{fitWorld(static_cast<int64_t>(first.x) + world(offset.x)),
                              fitWorld(static_cast<int64_t>(first.y) + world(offset.y))};
        };
        // text2 is tried first. text1 is used only when text2 has fewer than two bytes or cuts to
        // nothing but empty lines, which makes makeText return false.
        bool captioned = false;
        if (o.text2.size() > 1)
            captioned = makeText(made, o.text2, static_cast<int>(o.text2.size()), captionLayer, 2, 0, at(o.offset2),
                                 o.colour, o.lines2);
        if (!captioned && o.text1.size() > 1)
            makeText(made, o.text1, static_cast<int>(o.text1.size()), captionLayer, 2, 0, at(o.offset1), o.colour,
                     o.lines1);
    }

    DEntity* makeProportionalConstruction(const DosObjectRecord& o, WorldPoint centre)
    {
        const storage::SymbolLibrary* library = shape_.host().symbolLibrary();
        // Code 31 selects library symbol 0 and code 32 selects symbol 1.
        const int symbolNumber = o.code - 31;
        const storage::ConstructionSymbol* symbol =
            library != nullptr ? library->constructionSymbol(symbolNumber) : nullptr;
        // A missing library or an empty symbol aborts the whole conversion, not just this record.
        if (symbol == nullptr || symbol->points.empty())
            throw DosFormatError("the library has no construction symbol " + std::to_string(symbolNumber));
        // The symbol is scaled so that its largest absolute coordinate reaches half the larger
        // side of the record.
        const int64_t half =
            std::max(nearest(o.width / 2.0L * kUnitsPerDosUnit), nearest(o.height / 2.0L * kUnitsPerDosUnit));
        int64_t m = 0;
        for (const auto& p : symbol->points)
            m = std::max<int64_t>({m, std::llabs(p.x), std::llabs(p.y)});
        PointArray outline;
        for (const auto& p : symbol->points) {
            // A symbol of no extent stands at the centre.
            const int64_t dx = m == 0 ? 0 : p.x * half / m;
            const int64_t dy = m == 0 ? 0 : p.y * half / m;
            const WorldPoint point{fitWorld(dx + centre.x), fitWorld(dy + centre.y)};
            bounds_.widen(point);
            outline.push_back(point);
        }
        DEntityParams p = params(kKindProportionalConstruction, kLayerConstructions, o.colour, std::move(outline));
        // The symbol number travels with the entity in its per-kind byte.
        p.perKindByte = static_cast<uint8_t>(symbolNumber);
        p.EntityID = identifier(o.code, o.number);
        auto construction = std::make_unique<DProportionalConstruction>();
        construction->createFromParams(shape_, p);
        return &shape_.addEntity(std::move(construction));
    }

    PointArray linkPoints(const DosLinkRecord& link)
    {
        PointArray points;
        for (const DosPoint& p : link.points) {
            points.push_back(worldPoint(p));
            bounds_.widen(points.back());
        }
        return points;
    }

    void convertLink(const DosLinkRecord& link)
    {
        // Link types not listed here produce nothing, and their points do not widen the bounds.
        switch (link.type) {
        case 5:
        case 6:
        case 16:
            convertFigure(link);
            break;
        case 10:
        case 17:
        case 18:
        case 19:
        case 20:
            convertPipe(link);
            break;
        default:
            break;
        }
    }

    void convertFigure(const DosLinkRecord& link)
    {
        PointArray points = linkPoints(link);
        // A figure with fewer than two points is dropped together with its caption.
        if (points.size() < 2)
            return;
        // The last point is copied here because the point array is moved into the entity's
        // parameters below.
        const WorldPoint last = points.back();
        std::unique_ptr<DEntity> entity;
        // Types 5 and 6 with at least three points become a construction with an identifier. Type
        // 16, and any two-point figure, becomes a polyline on layer 3 that is given no identifier
        // by identifier().
        if (link.type != 16 && points.size() >= 3) {
            DEntityParams p = params(kKindConstruction, kLayerConstructions, link.colour, std::move(points));
            p.EntityID = identifier(link.type, link.number);
            auto construction = std::make_unique<DConstruction>();
            construction->createFromParams(shape_, p);
            entity = std::move(construction);
        } else {
            auto line = std::make_unique<DPolyline>();
            line->createFromParams(shape_, params(kKindPolyline, 3, link.colour, std::move(points)));
            entity = std::move(line);
        }
        DEntity& added = shape_.addEntity(std::move(entity));
        // A figure's caption is anchored at its last point on layer 11.
        if (link.caption.size() > 1)
            makeText(&added, link.caption, static_cast<int>(link.caption.size()), 11, 0, 0, last, link.colour,
                     link.captionLines);
    }

    DObject* findObject(int16_t key) const
    {
        // This is a linear search in which the first record with a matching key wins. It returns
        // null when that record made no DObject.
        for (size_t i = 0; i < grf_.objects.size(); ++i)
            if (grf_.objects[i].key == key)
                return objectEntities_[i];
        return nullptr;
    }

    void convertPipe(const DosLinkRecord& link)
    {
        PointArray points = linkPoints(link);
        DObject* start = findObject(link.startKey);
        DObject* end = findObject(link.endKey);
        // The link's points have already widened the bounds by this point, even when the pipe is
        // then dropped.
        if (start == nullptr || end == nullptr)
            return; // a pipe whose ends are not both objects is left out
        // With zero or one point, the array is padded to two, and both ends are overwritten just
        // below.
        if (points.size() < 2)
            points.resize(2);
        // The pipe's ends are snapped to the end objects' centres, whatever the DOS points said.
        points.front() = start->vertices().front();
        points.back() = end->vertices().front();
        bounds_.widen(points.front());
        bounds_.widen(points.back());
        DEntityParams p = params(kKindPipe, kLayerPipes, link.colour, points);
        p.EntityID = identifier(link.type, link.number);
        auto pipe = std::make_unique<DPipe>();
        pipe->setEnds(start, end);
        pipe->createFromParams(shape_, p);
        auto& added = static_cast<DPipe&>(shape_.addEntity(std::move(pipe)));
        if (link.caption.size() > 1) {
            const WorldPoint first = points.front();
            const WorldPoint last = points.back();
            // The midpoint is computed in 64 bits. For example, ends (0, 0) and (1100000, 1800000)
            // give (550000, 900000).
            const WorldPoint middle{fitWorld(first.x + (static_cast<int64_t>(last.x) - first.x) / 2),
                                    fitWorld(first.y + (static_cast<int64_t>(last.y) - first.y) / 2)};
            makeText(&added, link.caption, static_cast<int>(link.caption.size()), 8, 0, 0, middle, link.colour,
                     link.captionLines);
        }
        if (link.type == 18 || link.type == 20) {
            // Types 18 and 20 add in-line object 8 on the record's valveSegment. It is placed at a
            // quarter of the segment for position 1, at three quarters for position 2, and halfway
            // for anything else.
            const float position = link.valvePosition == 1 ? 0.25f : link.valvePosition == 2 ? 0.75f : 0.5f;
            AddInLineObject(8, added, shape_, position, link.valveSegment);
        }
        // Types 19 and 20 add in-line object 9 halfway along the first segment.
        if (link.type == 19 || link.type == 20)
            AddInLineObject(9, added, shape_, 0.5f, 1);
    }

    void convertText(const DosTextRecord& text)
    {
        // The anchor widens the bounds even when the text is too short to be made.
        const WorldPoint at = worldPoint(text.at);
        bounds_.widen(at);
        // L + 1 is passed because the record holds L + 1 bytes; cutLines then keeps exactly L
        // characters when there is no line count. The angle goes over in tenths of a degree, e.g.
        // 90 becomes 900.
        if (text.length > 1)
            makeText(nullptr, text.text, text.length + 1, 3, 2, static_cast<int16_t>(text.angle * 10), at, text.colour,
                     0);
    }

    // The lines of a DOS text: without a line count the first length - 1 characters; with one,
    // that many lines each ending at the next character 2 (a line with none left is empty).
    // Never more than the text holds.
    static std::vector<std::string> cutLines(const std::string& oem, int length, int lineCount)
    {
        const std::string ansi = oemToAnsi(oem);
        // Any byte up to the space character counts as blank, including the character 2 that ends
        // lines.
        auto trim = [](std::string s) {
            const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
            while (!s.empty() && blank(s.back()))
                s.pop_back();
            size_t start = 0;
            while (start < s.size() && blank(s[start]))
                ++start;
            return s.substr(start);
        };
        std::vector<std::string> lines;
        if (lineCount < 1) {
            // For an object text whose length is its size, the last byte is dropped: "abc"
            // followed by character 2 gives "abc".
            const size_t n = static_cast<size_t>(std::clamp(length - 1, 0, static_cast<int>(ansi.size())));
            lines.push_back(trim(ansi.substr(0, n)));
            return lines;
        }
        // The text is cut at length + 1, but never beyond what the string holds.
        const std::string text =
            ansi.substr(0, static_cast<size_t>(std::clamp(length + 1, 0, static_cast<int>(ansi.size()))));
        size_t pos = 0;
        for (int i = 0; i < lineCount; ++i) {
            // Once a search has run off the end, pos is past the size, so every later line is
            // empty. For example, "ab", char 2, "cd", char 2 with a count of 3 gives "ab", "cd"
            // and "".
            const size_t stop = pos <= text.size() ? text.find('\x02', pos) : std::string::npos;
            if (stop == std::string::npos) {
                lines.push_back("");
                pos = text.size() + 1;
                continue;
            }
            lines.push_back(trim(text.substr(pos, stop - pos)));
            pos = stop + 1;
        }
        return lines;
    }

    bool makeText(DEntity* owner, const std::string& oem, int length, int layer, uint8_t anchor, int16_t angle,
                  WorldPoint at, uint8_t colour, int lineCount)
    {
        std::vector<std::string> lines = cutLines(oem, length, lineCount);
        // An all-empty result makes no entity; the false return lets convertObject fall back to
        // text1.
        if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }))
            return false;
        DTextParams text;
        text.anchor = anchor;
        text.alignment = kAlignLeft;
        text.face = "Tahoma";
        text.angle = angle;
        text.height = 10;
        // The reference scale is read from the view, which BuildDosScheme sets before the
        // conversion runs.
        text.referenceScale = static_cast<float>(shape_.view().scale().PixelsPerUnitX);
        text.lines = std::move(lines);
        bounds_.widen(at);
        DEntityParams p = params(kKindText, static_cast<uint8_t>(layer), colour, {at});
        p.fillColour = 0;
        // Texts take fresh identifiers straight from the shape; they are not joined from the
        // record's code and number.
        p.EntityID = shape_.generateId();

        // A free text is added to the shape directly, with no owner and no bounds calculation
        // here.
        if (owner == nullptr) {
            auto free = std::make_unique<DText>();
            free->createTextFromParams(shape_, p, std::move(text));
            shape_.addEntity(std::move(free));
            return true;
        }
        std::unique_ptr<DText> caption;
        if (owner->kind() == kKindPipe) {
            p.kind = kKindInLineResText;
            auto onPipe = std::make_unique<DInLineResText>();
            onPipe->createTextFromParams(shape_, p, std::move(text));
            // The caption is put halfway along the middle segment. Three vertices give segment 0,
            // four give segment 1.
            onPipe->placement() = {static_cast<int16_t>((static_cast<int32_t>(owner->vertices().size()) - 2) / 2),
                                   0.5f};
            onPipe->attachToOwner(shape_, *owner);
            caption = std::move(onPipe);
        } else if (owner->kind() == kKindConstruction || owner->kind() == kKindProportionalConstruction) {
            caption = std::make_unique<DText>();
            caption->createTextFromParams(shape_, p, std::move(text));
        } else {
            p.kind = kKindResText;
            auto owned = std::make_unique<DResText>();
            owned->createTextFromParams(shape_, p, std::move(text));
            owned->attachToOwner(shape_, *owner);
            caption = std::move(owned);
        }
        caption->calcBounds();
        caption->calcScreenBounds(shape_);
        // The owner takes ownership of the caption. The layer receives only this raw pointer, so
        // it must be taken before the move.
        DEntity* raw = caption.get();
        owner->setCaption(std::move(caption));
        shape_.layer(layer).AddEntity(raw);
        return true;
    }

    void setExtents()
    {
        // A failure here throws away the whole scheme being built.
        const auto extents = bounds_.extentsWithMargin();
        if (!extents)
            throw DosFormatError("the drawing extents leave the scheme's range");
        shape_.setExtents(*extents);
    }

    DShape& shape_;
    const DDosGrf& grf_;
    DosBounds bounds_;
    std::vector<DObject*> objectEntities_;
    std::set<int64_t> usedIds_;
};

} // namespace

Colour DosColour(uint8_t index)
{
    // Indices above 15 clamp to the last entry, e.g. 20 reads entry 15.
    return kPalette[std::min<size_t>(index, kDosColourCount - 1)];
}

int DosObjectSubtype(int code)
{
    // Code 35, and every code outside 33 to 41, returns -1; convertObject then makes no object for
    // it.
    switch (code) {
    case 33:
        return 4;
    case 34:
        return 0;
    case 36:
        return 7;
    case 37:
        return 2;
    case 38:
        return 5;
    case 39:
        return 1;
    case 40:
        return 3;
    case 41:
        return 6;
    default:
        return -1;
    }
}

std::unique_ptr<DShape> BuildDosScheme(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors,
                                       const DDosGrf& grf)
{
    // The zoom is 1 / (10 N); a scale of 1:500 gives 0.0002.
    if (!isValidZoom(grf.scaleFactor()))
        throw DosFormatError("a drawing scale the editor cannot show");
    // The shape starts with empty extents; the converter sets them once all entities are made.
    auto shape = DShape::Create(host, screen, DShapeExtents{}, colors);
    DScaleParams& scale = shape->view().scale();
    scale.ScaleIndex = 0;
    scale.Zoom = grf.scaleFactor();
    scale.GridRequested = 0;
    scale.RequestedStepX = -1;
    scale.RequestedStepY = -1;
    // The scale is recomputed before the conversion because texts take their reference scale from
    // it.
    shape->view().recomputeScale();
    shape->UpdateGridStep();
    DosConverter(*shape, grf).run();
    // Indexes and visibility are rebuilt only after every entity, caption and in-line object has
    // been added.
    shape->RebuildIndexes();
    shape->UpdateVisible();
    return shape;
}

std::unique_ptr<DShape> ConvertDosScheme(DocumentHost& host, const ScreenMetrics& screen, const DShapeColors& colors,
                                         const std::string& path)
{
    std::unique_ptr<DShape> shape;
    {
        // The wait cursor is scoped to this block, so it is gone before any error message appears.
        WaitCursor wait(host);
        try {
            shape = BuildDosScheme(host, screen, colors, ReadDosGrfFile(path));
        } catch (const std::exception&) {
            shape.reset();
        }
    }
    if (!shape)
        currentUiServices().showError("Конвертирование GRF->WGRF", "Невозможно конвертировать файл " + path);
    return shape;
}

} // namespace tevra::dos
