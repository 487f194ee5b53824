// What a document keeps of the entity a drawing tool is creating: the entity (owned until it is
// committed or cancelled), the current tool's maker of a new one, and the line type of the
// section being drawn. The document holds one (`DShape::creation()`).
#pragma once

#include <functional>
#include <memory>

namespace tevra::storage {
struct LineType;
} // namespace tevra::storage

namespace tevra::model {

class DEntity;

class CreationState {
public:
    CreationState();
    ~CreationState();
    CreationState(const CreationState&) = delete;
    CreationState& operator=(const CreationState&) = delete;

    // The entity being drawn; none when no creation runs.
    DEntity* entity() const { return entity_; }
    void setEntity(DEntity* entity) { entity_ = entity; }
    // Makes the entity the one being drawn; kept until the creation is committed or cancelled.
    void Begin(std::unique_ptr<DEntity> entity);
    // Forgets the entity being drawn and frees it; nothing is recorded.
    void Cancel();
    // The entity handed over to whoever lists it from now on (its layer or its owner); it stays
    // the one being drawn until cleared.
    void Release();

    // Takes the entity being drawn aside for a moment (an insertion menu puts it aside while
    // another entity begins) and gives it back; ownership goes with it.
    struct Aside {
        DEntity* entity = nullptr;
        std::unique_ptr<DEntity> owned;
    };
    Aside SetAside();
    void Restore(Aside aside);

    // The current drawing tool's maker of a new entity at a paint-box point; may be empty.
    using Factory = std::function<void(int x, int y)>;
    void setFactory(Factory factory) { factory_ = std::move(factory); }
    const Factory& factory() const { return factory_; }

    // The line type of the section being drawn (the window's library keeps it); none otherwise.
    const storage::LineType* lineType() const { return lineType_; }
    void setLineType(const storage::LineType* lineType) { lineType_ = lineType; }

private:
    DEntity* entity_ = nullptr;
    std::unique_ptr<DEntity> owned_;
    Factory factory_;
    const storage::LineType* lineType_ = nullptr;
};

} // namespace tevra::model
