// The production index of a table: a FoxPro-compatible compound index file
// (.cdx) holding named tags, each a B-tree of (key, record number).
//
// File layout: the tag directory's header (1024 bytes) at offset 0 and its
// single leaf node (tag names as keys, each with its tag header's offset as
// record number); then per tag a 1024-byte header (root node, key length,
// options, key and filter expressions) and its nodes. Entries are ordered by
// key bytes, then by record number; a descending tag is stored ascending and
// walked backwards. Decoded nodes are kept between walks while the file's
// change stamp stays the same (node_cache.h); every walk reads the stamp.
#pragma once

#include "cdx_node.h"
#include "node_cache.h"
#include "tevra/dbf/errors.h"
#include "tevra/dbf/expression.h"
#include "tevra/dbf/file_io.h"
#include "tevra/dbf/record.h"
#include "tevra/dbf/table.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevra::dbf {

struct IndexEntry {
    std::string key;
    std::int64_t recno = 0;
};

// Where a walk stands: a leaf (shared with the node cache) and a position in it.
struct IndexCursor {
    std::shared_ptr<const cdx::Node> leaf;
    int index = 0;
    bool valid() const { return leaf && index >= 0 && index < static_cast<int>(leaf->entries.size()); }
    IndexEntry entry() const
    {
        const cdx::Entry& e = leaf->entries[static_cast<std::size_t>(index)];
        return IndexEntry{e.key, e.recno};
    }
};

class CompoundIndex {
public:
    // Opens and validates the file's tag directory and tag headers; every
    // tag's expressions must parse against the structure (else IndexDamaged).
    static ErrorCode open(std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure,
                          std::unique_ptr<CompoundIndex>& out);
    // Writes a new file with the tags, filled from `records` (record numbers
    // from 1). Expression or duplicate tag name: Expression / TagName.
    // `previous_stamp` is the change stamp of the file this one replaces.
    static ErrorCode create(std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure,
                            const std::vector<TagInfo>& tags, const std::vector<Record>& records,
                            std::unique_ptr<CompoundIndex>& out, std::uint32_t previous_stamp = 0);
    // The change stamp of an index file (0 when it cannot be read).
    static std::uint32_t stamp_of(FileIo& file);
    // Checks tag definitions (expressions parse, names valid and unique).
    static ErrorCode check_tags(const Structure& structure, const std::vector<TagInfo>& tags);

    int tag_count() const { return static_cast<int>(tags_.size()); }
    const TagInfo& tag(int i) const { return tags_[static_cast<std::size_t>(i)].info; }
    int find_tag(std::string_view name) const; // -1 when absent

    // The key bytes of a record for a tag, and whether its filter admits it.
    std::string key_of(int tag, const Record& record) const;
    bool admits(int tag, const Record& record) const;
    // A seek text turned into key bytes (numeric and date tags encode it).
    std::string seek_key(int tag, std::string_view text) const;

    // Keeps every tag current for a record changing from old to new (either
    // may be null: an append has no old record). A unique tag that loses the
    // record of a key is listed in `orphaned` (tag, key): another record with
    // that key may have to take its place (see `add_entry`).
    ErrorCode update(const Record* old_record, const Record* new_record,
                     std::vector<std::pair<int, std::string>>& orphaned);
    // Adds one entry to a tag (a unique tag ignores a key it holds already).
    ErrorCode add_entry(int tag, const std::string& key, std::int64_t recno);
    // Undo of a change: between start_journal and end_journal every page the
    // index writes is saved first, and roll_back puts the file back as it
    // was at the start (a failed append must leave no entry behind). The
    // update lock is held from start to end, so that no reader keeps a node
    // of a change that may yet be undone.
    void start_journal();
    void roll_back();
    void end_journal();
    // Rewrites the whole file from the records (reindex, pack, zap).
    ErrorCode rebuild(const std::vector<Record>& records);

    // Ascending walks. `first`/`last` of the tag; `lower_bound` the first
    // entry whose key begins with or sorts after `prefix` (upper: strictly
    // after every key beginning with it); `after`/`before` step from an entry.
    ErrorCode first(int tag, bool last, std::optional<IndexEntry>& out);
    ErrorCode lower_bound(int tag, std::string_view prefix, bool upper, std::optional<IndexEntry>& out);
    ErrorCode step(int tag, const IndexEntry& from, bool forward, std::optional<IndexEntry>& out);
    // Every entry in order (a visit in tag order, the index check), the tag's pages read a block
    // at a time.
    ErrorCode read_all(int tag, std::vector<IndexEntry>& out);

private:
    struct Tag {
        TagInfo info;
        std::uint32_t header_offset = 0;
        int key_length = 0;
        char pad = ' ';
        std::unique_ptr<Expression> key;
        std::unique_ptr<Expression> filter;
    };

    enum class Bound { AtLeast, After, PrefixAtLeast, PrefixAfter };
    struct Target {
        Bound bound;
        std::string key;
        std::uint32_t recno = 0;
    };

    ErrorCode read_root(const Tag& tag, std::uint32_t& root);
    // The tags' names and header offsets from the tag directory, in file order.
    ErrorCode read_tag_directory(std::vector<std::pair<std::string, std::uint32_t>>& names);
    // Takes the tags' header offsets from the directory again (after a rebuild elsewhere).
    bool follow_moved_tags();
    // A node for a walk or an update: from the cache while it serves, else read.
    ErrorCode load_node(const Tag& tag, std::uint32_t offset, std::shared_ptr<const cdx::Node>& out);
    ErrorCode read_node(const Tag& tag, std::uint32_t offset, cdx::Node& node);
    // The same, checked against a file size the caller has just read.
    ErrorCode read_node(const Tag& tag, std::uint32_t offset, cdx::Node& node, std::uint64_t file_size);
    ErrorCode write_node(const Tag& tag, const cdx::Node& node);
    // One page of the file: while a walk of a whole tag reads ahead, from the block of pages it
    // read last (a new block read when the page lies outside it), else read alone.
    bool read_page(std::uint64_t offset, char* page);
    bool satisfies(const cdx::Entry& entry, const Target& target) const;
    int first_satisfying(const std::vector<cdx::Entry>& entries, const Target& target) const;
    ErrorCode descend(const Tag& tag, const Target& target, std::vector<std::shared_ptr<const cdx::Node>>& path,
                      std::vector<int>& slots);
    // The same, with copies of the nodes an update may change.
    ErrorCode descend_for_update(const Tag& tag, const Target& target, std::vector<cdx::Node>& path,
                                 std::vector<int>& slots);
    // A walk reads the stamp at its start and, when it kept nodes, at its end.
    void begin_walk();
    void end_walk();
    std::optional<std::uint32_t> read_stamp();
    // The first write of an update marks the stamp odd; the release of the
    // update lock marks it even again.
    bool mark_update_started();
    ErrorCode seek_cursor(const Tag& tag, const Target& target, IndexCursor& cursor);
    ErrorCode normalize_forward(const Tag& tag, IndexCursor& cursor);
    ErrorCode move_back(const Tag& tag, IndexCursor& cursor);
    ErrorCode insert_entry(const Tag& tag, const std::string& key, std::uint32_t recno);
    ErrorCode remove_entry(const Tag& tag, const std::string& key, std::uint32_t recno);
    ErrorCode store_path(const Tag& tag, std::vector<cdx::Node>& path, std::vector<int>& slots);
    std::uint32_t allocate_page();
    // Every write of an update goes through here (the stamp marked first, and into the journal).
    bool write_bytes(std::uint64_t offset, const char* data, std::size_t size);
    bool journaled_write(std::uint64_t offset, const char* data, std::size_t size);
    ErrorCode write_whole_file(const std::vector<Record>& records, std::uint32_t previous_stamp);
    // The update lock; nested calls (an update inside a journal) hold it once.
    ErrorCode lock();
    void unlock();

    std::unique_ptr<FileIo> file_;
    std::shared_ptr<const Structure> structure_;
    std::vector<Tag> tags_;

    struct Journal {
        std::uint64_t size = 0;                                   // the file's size at the start
        std::vector<std::pair<std::uint64_t, std::string>> saved; // bytes before their first write
    };
    std::optional<Journal> journal_;
    bool journal_locked_ = false;

    cdx::NodeCache cache_;
    std::uint64_t walk_file_size_ = 0; // read once per walk, on its first cache miss
    // The pages read ahead by a walk of a whole tag: a tag built whole lies in consecutive pages,
    // so one read of a block serves many nodes.
    bool reading_ahead_ = false;
    std::string pages_ahead_;
    std::uint64_t pages_ahead_at_ = 0;
    int lock_depth_ = 0;
    std::optional<std::uint32_t> directory_stamp_; // the stamp the tags' header offsets were read under
    std::optional<std::uint32_t> update_stamp_;    // the odd stamp of the update under way
};

} // namespace tevra::dbf
