// A guard that puts a document's reference point at its screen centre, where index bounds are
// computed, and back when the scope ends (also by an exception).
#pragma once

#include "editor/model/document/Shape.h"

namespace tevra::model {

class ReferenceAtScreenCentre {
public:
    explicit ReferenceAtScreenCentre(DShape& shape) : shape_(shape), saved_(shape.view().referencePoint())
    {
        shape_.view().setReferencePoint(shape_.GetScreenCentre());
    }
    ~ReferenceAtScreenCentre() { shape_.view().setReferencePoint(saved_); }
    ReferenceAtScreenCentre(const ReferenceAtScreenCentre&) = delete;
    ReferenceAtScreenCentre& operator=(const ReferenceAtScreenCentre&) = delete;

private:
    DShape& shape_;
    PixelPoint saved_;
};

} // namespace tevra::model
