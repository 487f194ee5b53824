// A guard that puts a document's reference point at its screen centre, where index bounds are
// computed, and back when the scope ends (also by an exception).
#pragma once

#include "editor/model/core/EntityDocument.h"

namespace tevra::model {

class ReferenceAtScreenCentre {
public:
    explicit ReferenceAtScreenCentre(EntityDocument& document) : document_(document), saved_(document.referencePoint())
    {
        document_.setReferencePoint(document_.GetScreenCentre());
    }
    ~ReferenceAtScreenCentre() { document_.setReferencePoint(saved_); }
    ReferenceAtScreenCentre(const ReferenceAtScreenCentre&) = delete;
    ReferenceAtScreenCentre& operator=(const ReferenceAtScreenCentre&) = delete;

private:
    EntityDocument& document_;
    PixelPoint saved_;
};

} // namespace tevra::model
