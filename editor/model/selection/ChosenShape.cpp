// The chosen part of a scheme: what the selection brings into it, its names, and writing it
// with list indexes of its own.
#include "editor/model/selection/ChosenShape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/KeyPoint.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/SelectedShape.h"

#include "editor/common/Paths.h"

namespace tevra::model {

namespace {

// The entity at a key point: the owner of the key point it is connected to, else the owner of the
// first key point attached to it, else null.
DEntity* entityAtKeyPoint(const DKeyPoint& keyPoint)
{
    if (keyPoint.connected && keyPoint.connected->owner)
        return keyPoint.connected->owner;
    if (!keyPoint.attached.empty())
        return keyPoint.attached.front()->owner;
    return nullptr;
}

// Remembers the list indexes of some entities and puts them back when it goes.
class ListIndexKeeper {
public:
    // Records the index as it is now, so call it before any renumbering. An entity kept twice gets
    // two equal records, so putting both back does no harm.
    void keep(DEntity& entity) { kept_.push_back({&entity, entity.listIndex()}); }
    // Runs when saveToStream returns or unwinds, so the source's indexes come back even if writing
    // throws.
    ~ListIndexKeeper()
    {
        for (const Kept& k : kept_)
            k.entity->setListIndex(k.listIndex);
    }

private:
    struct Kept {
        DEntity* entity;
        int32_t listIndex;
    };
    std::vector<Kept> kept_;
};

} // namespace

// An empty key point list gives no ends. With a single key point the front and back are the same,
// so one end entity can be listed twice. A link back to the pipe itself is dropped.
std::vector<DEntity*> PipeEndEntities(const DEntity& pipe)
{
    std::vector<DEntity*> ends;
    const auto& keyPoints = pipe.keyPoints();
    if (keyPoints.empty())
        return ends;
    for (const DKeyPoint* end : {keyPoints.front().get(), keyPoints.back().get()})
        if (DEntity* entity = entityAtKeyPoint(*end); entity && entity != &pipe)
            ends.push_back(entity);
    return ends;
}

DChosenShape::DChosenShape(DShape& source, std::string fileName)
    : DShape(source.host(), source.view().screenMetrics(), source.colors()), fileName_(std::move(fileName))
{}

std::unique_ptr<DChosenShape> DChosenShape::Create(const std::string& fileName, DShape& source)
{
    std::unique_ptr<DChosenShape> chosen(new DChosenShape(source, fileName));
    chosen->initNewDocument(source.extents());
    chosen->shareExtentsOf(source);
    // Layers here list entities that belong to the source; without this the part's layers would
    // own what they list.
    for (int number = 0; number < kLayerCount; ++number)
        chosen->layer(number).setOwnsEntities(false);
    chosen->libraryName_ = source.GetLibraryName();
    chosen->view().scale() = source.view().scale();
    chosen->view().setOriginOffset(source.view().originOffset());
    // Runs after the scale and origin are copied from the source.
    chosen->UpdateGridStep();
    return chosen;
}

DChosenShape::~DChosenShape()
{
    FreeLayerIndexes();
}

std::string DChosenShape::GetSchemeName() const
{
    return tevra::FileNameWithoutExt(fileName_);
}

std::string DChosenShape::GetSchemeDir() const
{
    return tevra::GetFileDir(fileName_);
}

void DChosenShape::take(DEntity& entity)
{
    // Skips an entity on a layer number past the table, a removed one, and one already taken.
    // Inserting into taken_ before recursing also stops a caption chain that leads back to an
    // entity already taken.
    if (entity.layerNumber() >= kLayerCount || entity.testState(kStateRemoved) || !taken_.insert(&entity).second)
        return;
    layer(entity.layerNumber()).AddEntity(&entity);
    if (DEntity* caption = entity.caption())
        take(*caption);
}

void DChosenShape::takePipe(DEntity& pipe)
{
    // The pipe goes in even from a derived layer, since take does not check for one; null objects
    // on it are skipped, and end entities come only from non-derived layers.
    take(pipe);
    for (DEntity* object : pipe.inLineObjects())
        if (object)
            take(*object);
    for (DEntity* end : PipeEndEntities(pipe))
        if (!isDerivedLayer(end->layerNumber()))
            take(*end);
}

void DChosenShape::saveToStream(tevra::ByteWriter& out) const
{
    ListIndexKeeper keeper;
    std::vector<DEntity*> outside;
    // First pass, before any index changes: keep the index of every entity here and of every
    // entity outside the part that one of their key points connects to.
    for (DEntity* entity : allEntities()) {
        keeper.keep(*entity);
        for (const auto& keyPoint : entity->keyPoints())
            if (keyPoint->connected && keyPoint->connected->owner && !holds(*keyPoint->connected->owner)) {
                keeper.keep(*keyPoint->connected->owner);
                outside.push_back(keyPoint->connected->owner);
            }
    }
    // Numbering for this part only: the bound records stay the source's and are not touched.
    for (int number = 0; number < kLayerCount; ++number) {
        const std::vector<DEntity*>& entries = layer(number).entities();
        // Numbering is per layer and starts at 1: a layer with three entries gets 1, 2, 3, and the
        // next layer starts at 1 again.
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i]->setListIndex(static_cast<int32_t>(i) + 1);
    }
    // Outside targets get 0, which the 1-based numbering never uses.
    for (DEntity* entity : outside)
        entity->setListIndex(0);
    // The base writer reads the indexes set above; the keeper puts the source's back after this
    // call.
    DShape::saveToStream(out);
}

// --- the document's side -----------------------------------------------------------------

std::unique_ptr<DChosenShape> DShape::CreateChosenShape(const std::string& name)
{
    std::unique_ptr<DChosenShape> chosen = DChosenShape::Create(name, *this);
    // Without a selection the part stays empty.
    if (!selection_)
        return chosen;
    for (DEntity* entity : selection_->SelectedList()) {
        if (!entity)
            continue;
        // A pipe brings its objects and ends along; other entities on derived layers are left out.
        if (entity->kind() == kKindPipe)
            chosen->takePipe(*entity);
        else if (!isDerivedLayer(entity->layerNumber()))
            chosen->take(*entity);
    }
    return chosen;
}

} // namespace tevra::model
