// The starting parameters of new texts and captions, from the window or the defaults.
#include "editor/model/texts/TextDefaults.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

DTextParams InitTextParams(const DShape& shape)
{
    const DocumentHost& host = shape.host();
    if (std::optional<DTextParams> preset = host.presetTextParams()) {
        preset->lines.clear();
        return *preset;
    }
    DTextParams params;
    if (std::optional<DTextParams> dialog = host.dialogTextParams()) {
        params = *dialog;
    } else {
        params.height = kDefaultTextHeight;
        params.anchor = kDefaultTextAnchor;
    }
    params.referenceScale = static_cast<float>(shape.view().scale().PixelsPerUnitX);
    return params;
}

} // namespace tevra::model
