// A caption description: which caption an entity carries and the dBASE expressions, one per
// line, that compute its lines from the entity's record. The editor window holds one per
// section, building, object symbol and construction symbol of a heat-network scheme. And the
// maker of the caption entities themselves, which are texts made above the entity base.
#pragma once

#include "editor/model/core/EntityTables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra::model {

class DEntity;
class EntityDocument;
struct DEntityParams;
struct DTextParams;

struct DResTextDescription {
    uint8_t captionKind = 9;              // entity kind of the caption: 8 text, 9 result text, 10 on a pipe
    int32_t layer = 10;                   // the caption layer that receives it
    DDatabaseDescription table;           // the table holding the record the lines are computed from
    std::vector<std::string> expressions; // OEM code page
};

// The three-line box shown when a caption expression does not parse (UTF-8).
inline constexpr const char* kCaptionErrorCaption = "Создание надписи над объектом";
std::string CaptionExpressionErrorText(const std::string& oemExpression);

// Makes, measures and renews the text entity that is an entity's caption. The entity's caption
// members (DEntity::UpdateCaption, DEntity::CreateCaptionEntity) hand their work to the maker
// their document gives (EntityDocument::captionMaker); the texts library implements it.
class CaptionMaker {
public:
    virtual ~CaptionMaker() = default;

    // Renews the owner's caption from its record by the description: the lines of a caption of
    // the description's kind are evaluated in place, a caption of another kind or none is
    // replaced by a new one (DEntity::CreateCaptionEntity). True when the caption changed.
    virtual bool renewCaption(EntityDocument& document, DEntity& owner, const DResTextDescription& description) = 0;
    // The caption the description asks for, made from the params and text parameters, placed on
    // its owner and measured (bounds and screen bounds).
    virtual std::unique_ptr<DEntity> makeCaption(EntityDocument& document, DEntity& owner,
                                                 const DResTextDescription& description, DEntityParams params,
                                                 const DTextParams& text, bool reposition) = 0;

protected:
    CaptionMaker() = default;
    CaptionMaker(const CaptionMaker&) = default;
    CaptionMaker& operator=(const CaptionMaker&) = default;
};

} // namespace tevra::model
