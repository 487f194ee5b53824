// The decoded index nodes a table has read, kept while the index file's
// change stamp stays the same, and the stamp's rules.
//
// The stamp is the 32-bit word at offset 8 of the index file, which the
// compact index format leaves to the program. A writer moves it to an odd
// value before its first write of an update and to the next even value when
// it lets the update lock go; a whole-file rebuild writes a new even value.
// A reader reads the stamp at the start of every walk: while it is the even
// value the cached nodes were read under, they are the file's nodes; an odd
// stamp (an update under way) or another value drops them. Nodes read during
// a walk are kept only when the stamp read after the walk is still the one
// read before it, so a node half-written by another program is never kept.
//
// Reading a stamp costs one small read per walk instead of one read per node
// (and the decoding of each node), which is what makes keyed seeks cheap.
#pragma once

#include "cdx_node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tevra::dbf::cdx {

constexpr std::uint64_t kStampOffset = 8;

// The stamp an update writes before its first write: odd, never the old one.
inline std::uint32_t stamp_for_update(std::uint32_t stamp)
{
    return (stamp + 1) | 1u;
}
// The stamp an update leaves when it is done: the next even value.
inline std::uint32_t stamp_after_update(std::uint32_t update_stamp)
{
    return update_stamp + 1;
}
// The stamp of a file rebuilt whole over one that had `stamp`: even, new.
inline std::uint32_t stamp_after_rebuild(std::uint32_t stamp)
{
    return (stamp | 1u) + 1;
}

class NodeCache {
public:
    // At most this many nodes are kept (about a megabyte of pages); when the
    // cache is full it starts again empty.
    static constexpr std::size_t kMaxNodes = 2048;

    // Start of a walk with the stamp just read (nothing when it could not be
    // read, or during this program's own update): the cache serves the walk
    // only for an even stamp, and is emptied when the stamp is not the one
    // its nodes were read under.
    void begin(std::optional<std::uint32_t> stamp);
    // End of a walk. When it read nodes into the cache, `stamp_after` must be
    // the stamp read now: if it moved, what the walk kept is dropped.
    bool kept_during_walk() const { return kept_during_walk_; }
    void end(std::optional<std::uint32_t> stamp_after);
    // Empties the cache and stops it serving until the next walk.
    void clear();

    bool serving() const { return serving_; }
    std::shared_ptr<const Node> find(std::uint32_t offset) const;
    void keep(std::uint32_t offset, std::shared_ptr<const Node> node);
    // The root node offset of the tag whose header lies at `header_offset`.
    std::optional<std::uint32_t> root(std::uint32_t header_offset) const;
    void keep_root(std::uint32_t header_offset, std::uint32_t root);

private:
    std::unordered_map<std::uint32_t, std::shared_ptr<const Node>> nodes_;
    std::unordered_map<std::uint32_t, std::uint32_t> roots_;
    std::optional<std::uint32_t> stamp_; // the stamp the kept nodes were read under
    bool serving_ = false;
    bool kept_during_walk_ = false;
};

} // namespace tevra::dbf::cdx
