// What an entity asks of the document it lives in. The entity's own members are defined beside
// the entity and reach the document through this interface; the scheme document (DShape)
// answers it, and a test of the entity alone can answer it with a small fake.
#pragma once

#include <cstdint>
#include <string>

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::model {

class EntityDocument {
public:
    virtual ~EntityDocument() = default;

    // --- drawing, the rectangle index and the body stream ---------------------------------

    // --- records, captions, undo states and selection marks -------------------------------
    // The document's identifier, written into `ShapeID` of every record of its entities.
    virtual int64_t GetShapeID() const = 0;
    // The names the scheme's tables are found by (ANSI): the symbol library in upper case, the
    // scheme's name (the prefix of its table names), its directory and the template directory,
    // both with a trailing '/'.
    virtual std::string GetLibraryName() const = 0;
    virtual std::string GetSchemeName() const = 0;
    virtual std::string GetSchemeDir() const = 0;
    virtual std::string GetTemplateDir() const = 0;
    // The table of that full name (directory + name) among the tables the program holds open;
    // null when it is not open.
    virtual dbf::Table* FindOpenTable(const std::string& fullName) const = 0;
    // What the document is busy with; while every caption is re-created, caption expression
    // errors are not reported.
    virtual uint8_t documentState() const = 0;
    static constexpr uint8_t kStateUpdatingCaptions = 5;
    // A new identifier for an entity of the document.
    virtual int64_t generateId() const = 0;

protected:
    EntityDocument() = default;
    EntityDocument(const EntityDocument&) = default;
    EntityDocument& operator=(const EntityDocument&) = default;
};

} // namespace tevra::model
