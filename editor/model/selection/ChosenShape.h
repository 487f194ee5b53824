// The chosen part of a scheme written as a fragment (fragment files, the clipboard): a shape
// whose layers hold some of the source scheme's entities, shared, not copied, and which names
// itself after its own file.
#pragma once

#include "editor/model/document/Shape.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace tevra::model {

class DChosenShape : public DShape {
public:
    // An empty part of `source` with its view, colours, scale record and origin; it shares the
    // source's extents record.
    static std::unique_ptr<DChosenShape> Create(const std::string& fileName, DShape& source);
    // Frees the lists only: the entities belong to the source.
    ~DChosenShape() override;

    std::string GetLibraryName() const override { return libraryName_; }
    std::string GetFileName() const override { return fileName_; }
    std::string GetSchemeName() const override;
    std::string GetSchemeDir() const override;

    // Writes the body with the entities numbered for this part; the source's list indexes are
    // put back afterwards. A link to an entity outside the part is written with target -1,
    // which a reader skips.
    void saveToStream(tevra::ByteWriter& out) const override;

    // Appends the entity to its layer here unless the part holds it already, then its caption
    // the same way.
    void take(DEntity& entity);
    // A pipe section with its objects on the pipe and the entities at its two ends.
    void takePipe(DEntity& pipe);
    bool holds(const DEntity& entity) const { return taken_.count(&entity) != 0; }

private:
    DChosenShape(DShape& source, std::string fileName);

    std::string fileName_;
    std::string libraryName_;
    std::unordered_set<const DEntity*> taken_;
};

// The entities attached to the first and to the last key point of a pipe section (through the
// key point it is attached to, or the first one attached to it); none for a free end.
std::vector<DEntity*> PipeEndEntities(const DEntity& pipe);

} // namespace tevra::model
