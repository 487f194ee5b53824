// A shape whose entities are shown and indexed in the view of another scheme (its owner): the
// selection, and the own shapes of fragments. Holders share it by reference count.
#pragma once

#include "editor/model/document/Shape.h"

#include <type_traits>
#include <utility>

namespace tevra::model {

class DMovingShape : public DShape {
public:
    DShape& owner() const { return *owner_; }
    void setOwner(DShape& owner) { owner_ = &owner; }

    // The creator holds the first reference. Every further holder (a history record of a move,
    // a selection frame's cached copy) adds one; the last release destroys the shape, which
    // must therefore have been made with new.
    int32_t referenceCount() const { return references_; }
    void AddRef() { ++references_; }
    static void Release(DMovingShape* shape);

    // The passes over every layer for the view of another document (the owner, as a rule),
    // under the hourglass cursor: new bound records, visible lists, index bounds.
    void BuildIndexFor(DShape& view);
    void UpdateVisibleFor(DShape& view);
    virtual void RecalcBoundsFor(DShape& view);
    // The visible lists for the owner's view.
    void UpdateVisible() override;

protected:
    explicit DMovingShape(DShape& owner);

private:
    DShape* owner_;
    int32_t references_ = 1;
};

// Holds one reference to a moving shape and releases it when it goes.
template <class Shape>
class ShapeReference {
public:
    ShapeReference() = default;
    // Takes over a reference the caller has already counted.
    static ShapeReference adopt(Shape* shape)
    {
        ShapeReference reference;
        reference.shape_ = shape;
        return reference;
    }
    ShapeReference(const ShapeReference& other) : shape_(other.shape_)
    {
        if (shape_)
            shape_->AddRef();
    }
    ShapeReference(ShapeReference&& other) noexcept : shape_(std::exchange(other.shape_, nullptr)) {}
    // Another reference to a shape of a derived class.
    template <class Other>
    requires std::is_convertible_v<Other*, Shape*>
    explicit ShapeReference(const ShapeReference<Other>& other) : shape_(other.get())
    {
        if (shape_)
            shape_->AddRef();
    }
    ShapeReference& operator=(ShapeReference other) noexcept
    {
        std::swap(shape_, other.shape_);
        return *this;
    }
    ~ShapeReference() { reset(); }

    void reset()
    {
        if (shape_)
            DMovingShape::Release(std::exchange(shape_, nullptr));
    }
    Shape* get() const { return shape_; }
    Shape* operator->() const { return shape_; }
    Shape& operator*() const { return *shape_; }
    explicit operator bool() const { return shape_ != nullptr; }

private:
    Shape* shape_ = nullptr;
};

} // namespace tevra::model
