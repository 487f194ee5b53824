// The cache of decoded index nodes, valid while the index file's change stamp holds.
#include "node_cache.h"

namespace tevra::dbf::cdx {

void NodeCache::begin(std::optional<std::uint32_t> stamp)
{
    kept_during_walk_ = false;
    // An unreadable stamp, or one other than the stamp the kept nodes were read under, empties the
    // cache; an equal stamp keeps them for this walk.
    if (!stamp || *stamp != stamp_) {
        nodes_.clear();
        roots_.clear();
    }
    stamp_ = stamp;
    // An odd stamp marks an update under way, so such a walk neither reads from nor adds to the
    // cache.
    serving_ = stamp && *stamp % 2 == 0;
}

void NodeCache::end(std::optional<std::uint32_t> stamp_after)
{
    // What this walk kept is dropped when the stamp moved or cannot be read, since a page may have
    // changed while it was read.
    if (kept_during_walk_ && (!stamp_after || stamp_after != stamp_))
        clear();
    serving_ = false;
    kept_during_walk_ = false;
}

void NodeCache::clear()
{
    nodes_.clear();
    roots_.clear();
    stamp_.reset();
    serving_ = false;
}

std::shared_ptr<const Node> NodeCache::find(std::uint32_t offset) const
{
    if (!serving_)
        return nullptr;
    auto it = nodes_.find(offset);
    return it == nodes_.end() ? nullptr : it->second;
}

void NodeCache::keep(std::uint32_t offset, std::shared_ptr<const Node> node)
{
    if (!serving_)
        return;
    // At the limit the whole map is emptied instead of evicting single nodes.
    if (nodes_.size() >= kMaxNodes)
        nodes_.clear();
    nodes_[offset] = std::move(node);
    // Makes end() compare the stamp read after the walk.
    kept_during_walk_ = true;
}

std::optional<std::uint32_t> NodeCache::root(std::uint32_t header_offset) const
{
    if (!serving_)
        return std::nullopt;
    auto it = roots_.find(header_offset);
    if (it == roots_.end())
        return std::nullopt;
    return it->second;
}

void NodeCache::keep_root(std::uint32_t header_offset, std::uint32_t root)
{
    if (!serving_)
        return;
    roots_[header_offset] = root;
    kept_during_walk_ = true;
}

} // namespace tevra::dbf::cdx
