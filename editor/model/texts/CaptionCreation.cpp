// Renewal of an entity's caption from its record: the lines of a caption of the right kind
// are evaluated in place; a caption of another kind, or none, is replaced by a new one.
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

bool sameLines(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (storage::TrimBlanks(a[i]) != storage::TrimBlanks(b[i]))
            return false;
    return true;
}

bool isPolylineKind(uint8_t kind)
{
    return kind == kKindPolyline || kind == kKindPolygon || kind == kKindFilledPolygon || kind == kKindPipe;
}

} // namespace

bool DEntity::UpdateCaption(DShape& shape)
{
    const DResTextDescription* description = CaptionDescription(shape);
    if (description == nullptr)
        return false;
    bool changed = true;
    auto* oldText = dynamic_cast<DText*>(caption_.get());
    if (oldText != nullptr && oldText->kind() == description->captionKind) {
        const std::vector<std::string> before = oldText->textParams().lines;
        EvaluateCaptionLines(shape, *description, oldText->textParams().lines);
        changed = !sameLines(before, oldText->textParams().lines);
    } else if (caption_ != nullptr) {
        DEntityParams params = caption_->params();
        DTextParams text = oldText != nullptr ? oldText->textParams() : InitTextParams(shape);
        EvaluateCaptionLines(shape, *description, text.lines);
        CreateCaptionEntity(shape, *description, std::move(params), std::move(text), false);
    } else {
        DTextParams text = InitTextParams(shape);
        DEntityParams params;
        params.EntityID = shape.generateId();
        params.penColour = params_.penColour;
        params.layer = static_cast<uint8_t>(description->layer);
        if (!params_.vertices.empty()) {
            PixelPoint at = shape.WorldToScreen(params_.vertices.front());
            at.y -= kCaptionLift;
            // An object's caption clears the top of its symbol.
            if (params_.kind == kKindObject)
                at.y -= std::max(0, at.y + kCaptionLift - screenRect_.top - 6);
            params.vertices.push_back(shape.ScreenToWorld(at));
        }
        EvaluateCaptionLines(shape, *description, text.lines);
        CreateCaptionEntity(shape, *description, std::move(params), std::move(text), true);
    }
    if (caption_ != nullptr && caption_->boundRecord() != nullptr)
        caption_->reindex(shape);
    return changed;
}

void DEntity::CreateCaptionEntity(DShape& shape, const DResTextDescription& description, DEntityParams params,
                                  DTextParams text, bool reposition)
{
    std::unique_ptr<DText> caption;
    if (description.captionKind == kKindText) {
        params.kind = kKindText;
        caption = std::make_unique<DText>();
        caption->createTextFromParams(shape, params, std::move(text));
    } else if (description.captionKind == kKindInLineResText && isPolylineKind(params_.kind) &&
               params_.vertices.size() >= 2) {
        const WorldPoint first = params_.vertices.front();
        const WorldPoint last = params_.vertices.back();
        // Halved toward zero, as the stored positions always were.
        if (reposition)
            params.vertices = {{first.x + (last.x - first.x) / 2, first.y + (last.y - first.y) / 2}};
        params.kind = kKindInLineResText;
        auto onPipe = std::make_unique<DInLineResText>();
        onPipe->createTextFromParams(shape, params, std::move(text));
        onPipe->placement() = {static_cast<int16_t>((static_cast<int32_t>(params_.vertices.size()) - 2) / 2), 0.5f};
        onPipe->attachToOwner(shape, *this);
        caption = std::move(onPipe);
    } else {
        params.kind = kKindResText;
        auto owned = std::make_unique<DResText>();
        owned->createTextFromParams(shape, params, std::move(text));
        owned->attachToOwner(shape, *this);
        caption = std::move(owned);
    }
    caption->calcBounds();
    caption->calcScreenBounds(shape);
    caption_ = std::move(caption);
}

} // namespace tevra::model
