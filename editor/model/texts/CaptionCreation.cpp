// Renewal of an entity's caption from its record: the lines of a caption of the right kind
// are evaluated in place; a caption of another kind, or none, is replaced by a new one.
#include "editor/model/texts/CaptionCreation.h"

#include "editor/model/core/CaptionDescription.h"
#include "editor/model/core/Entity.h"
#include "editor/model/texts/InLineResText.h"
#include "editor/model/document/Shape.h"
#include "editor/model/texts/TextDefaults.h"

#include "editor/data/tables/RecordOperations.h"

namespace tevra::model {

namespace {

// How far above the first vertex a new caption is placed, in pixels.
constexpr int32_t kCaptionLift = 4;

// Line lists match only when they have the same count and every pair matches after
// storage::TrimBlanks, so a renewal that only changes surrounding blanks reports no change.
bool sameLines(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (storage::TrimBlanks(a[i]) != storage::TrimBlanks(b[i]))
            return false;
    return true;
}

// The four polyline kinds are the only owners for which makeCaption builds a result text on a
// segment.
bool isPolylineKind(uint8_t kind)
{
    return kind == kKindPolyline || kind == kKindPolygon || kind == kKindFilledPolygon || kind == kKindPipe;
}

} // namespace

// The result reports whether the caption changed. Replacing a caption or creating one always
// counts as a change. Evaluating the lines in place counts only when they end up different.
bool TextCaptionMaker::renewCaption(EntityDocument& document, DEntity& owner, const DResTextDescription& description)
{
    DShape& shape = ShapeOf(document);
    const DEntityParams& ownerParams = owner.params();
    bool changed = true;
    auto* oldText = dynamic_cast<DText*>(owner.caption());
    if (oldText != nullptr && oldText->kind() == description.captionKind) {
        // The copy is taken first because EvaluateCaptionLines writes into this same vector.
        const std::vector<std::string> before = oldText->textParams().lines;
        owner.EvaluateCaptionLines(shape, description, oldText->textParams().lines);
        changed = !sameLines(before, oldText->textParams().lines);
    } else if (owner.caption() != nullptr) {
        // The old caption's params are kept, and so are its text settings if it was a text. With
        // reposition false, the replacement stays where the old caption stood.
        DEntityParams params = owner.caption()->params();
        DTextParams text = oldText != nullptr ? oldText->textParams() : InitTextParams(shape);
        owner.EvaluateCaptionLines(shape, description, text.lines);
        owner.CreateCaptionEntity(shape, description, std::move(params), text, false);
    } else {
        // With no caption yet, the new one takes a fresh id, the owner's pen colour and the
        // description's layer. It gets a vertex only if the owner has one.
        DTextParams text = InitTextParams(shape);
        DEntityParams params;
        params.EntityID = shape.generateId();
        params.penColour = ownerParams.penColour;
        params.layer = static_cast<uint8_t>(description.layer);
        if (!ownerParams.vertices.empty()) {
            PixelPoint at = shape.WorldToScreen(ownerParams.vertices.front());
            at.y -= kCaptionLift;
            // An object's caption clears the top of its symbol.
            if (ownerParams.kind == kKindObject)
                at.y -= std::max(0, at.y + kCaptionLift - owner.screenRect().top - 6);
            params.vertices.push_back(shape.ScreenToWorld(at));
        }
        owner.EvaluateCaptionLines(shape, description, text.lines);
        owner.CreateCaptionEntity(shape, description, std::move(params), text, true);
    }
    return changed;
}

// The caption kind picks the class. A result text on a pipe is made only for a polyline owner with
// at least two vertices. Every other case, including that kind on an unsuitable owner, falls back
// to a plain result text.
std::unique_ptr<DEntity> TextCaptionMaker::makeCaption(EntityDocument& document, DEntity& owner,
                                                       const DResTextDescription& description, DEntityParams params,
                                                       const DTextParams& text, bool reposition)
{
    DShape& shape = ShapeOf(document);
    const DEntityParams& ownerParams = owner.params();
    std::unique_ptr<DText> caption;
    if (description.captionKind == kKindText) {
        params.kind = kKindText;
        caption = std::make_unique<DText>();
        caption->createTextFromParams(shape, params, text);
    } else if (description.captionKind == kKindInLineResText && isPolylineKind(ownerParams.kind) &&
               ownerParams.vertices.size() >= 2) {
        const WorldPoint first = ownerParams.vertices.front();
        const WorldPoint last = ownerParams.vertices.back();
        // Halved toward zero, as the stored positions always were.
        if (reposition)
            params.vertices = {{first.x + (last.x - first.x) / 2, first.y + (last.y - first.y) / 2}};
        params.kind = kKindInLineResText;
        auto onPipe = std::make_unique<DInLineResText>();
        onPipe->createTextFromParams(shape, params, text);
        // The middle segment, (n − 2) / 2, at its halfway point: 5 vertices give segment 1, and 2
        // vertices give segment 0. It is set before attachToOwner because PlaceOnPipe computes the
        // anchor from it.
        onPipe->placement() = {static_cast<int16_t>((static_cast<int32_t>(ownerParams.vertices.size()) - 2) / 2), 0.5f};
        onPipe->attachToOwner(shape, owner);
        caption = std::move(onPipe);
    } else {
        params.kind = kKindResText;
        auto owned = std::make_unique<DResText>();
        owned->createTextFromParams(shape, params, text);
        owned->attachToOwner(shape, owner);
        caption = std::move(owned);
    }
    // The plain text kind is never attached, so bounds are computed here for every kind.
    caption->calcBounds();
    caption->calcScreenBounds(shape);
    return caption;
}

CaptionMaker& StandardCaptionMaker()
{
    // This is a single shared instance, constructed on first call.
    static TextCaptionMaker maker;
    return maker;
}

} // namespace tevra::model
