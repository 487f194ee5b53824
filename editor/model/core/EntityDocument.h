// What an entity asks of the document it lives in. The entity's own members are defined beside
// the entity and reach the document through this interface; the scheme document (DShape)
// answers it, and a test of the entity alone can answer it with a small fake.
#pragma once

namespace tevra::model {

class EntityDocument {
public:
    virtual ~EntityDocument() = default;

    // --- drawing, the rectangle index and the body stream ---------------------------------

    // --- records, captions, undo states and selection marks -------------------------------

protected:
    EntityDocument() = default;
    EntityDocument(const EntityDocument&) = default;
    EntityDocument& operator=(const EntityDocument&) = default;
};

} // namespace tevra::model
