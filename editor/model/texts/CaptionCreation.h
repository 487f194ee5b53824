// The model's caption maker: an entity's caption is a text (kind 8), a result text (kind 9) or
// a result text on a pipe (kind 10), measured on the document's screen.
#pragma once

#include "editor/model/core/CaptionDescription.h"

namespace tevra::model {

class TextCaptionMaker : public CaptionMaker {
public:
    bool renewCaption(EntityDocument& document, DEntity& owner, const DResTextDescription& description) override;
    std::unique_ptr<DEntity> makeCaption(EntityDocument& document, DEntity& owner,
                                         const DResTextDescription& description, DEntityParams params,
                                         const DTextParams& text, bool reposition) override;
};

// The caption maker the hosts of real documents give their documents (it keeps no state).
CaptionMaker& StandardCaptionMaker();

} // namespace tevra::model
