// The compound index file: tag directory, tag headers, B-tree walks, entry
// insertion and removal with node splits, and whole-file builds.
#include "compound_index.h"

#include "../lock_layout.h"
#include "key_encoding.h"
#include "tevra/dbf/field_value.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace tevra::dbf {
namespace {

using cdx::Entry;
using cdx::kHeaderSize;
using cdx::kNoNode;
using cdx::kPageSize;
using cdx::Node;

// Tag names are at most 10 bytes; the directory tag uses this as its key length, and
// write_whole_file pads each name with spaces to this width.
constexpr int kTagNameLength = 10;
// check_tags refuses any key expression whose computed length is outside 1 to 240 bytes.
constexpr int kMaxKeyLength = 240;
// Caps the number of levels a descent follows, so a child chain that loops in a damaged file ends
// with IndexDamaged instead of running forever.
constexpr int kMaxDepth = 32;
// Option bits kept at byte 14 of a header. open reads only the unique bit. write_whole_file sets
// compact and compound on every tag, filter when the tag has a filter, and directory only on the
// file header.
constexpr std::uint8_t kOptionUnique = 0x01;
constexpr std::uint8_t kOptionFilter = 0x08;
constexpr std::uint8_t kOptionCompact = 0x20;
constexpr std::uint8_t kOptionCompound = 0x40;
constexpr std::uint8_t kOptionDirectory = 0x80;

// Stores v at byte `at` of s through write_u32; s must already be long enough for four bytes
// there, since nothing here grows it.
void put_read_u32(std::string& s, std::size_t at, std::uint32_t v)
{
    write_u32(s.data() + at, v);
}
// The 16-bit counterpart of put_read_u32; s must already hold two bytes at `at`.
void put_le16(std::string& s, std::size_t at, std::uint16_t v)
{
    write_u16(s.data() + at, v);
}

// Normalises a tag name for comparison: trailing spaces and NULs and leading spaces are dropped,
// then ASCII letters are upper-cased, so " cust\0" and "CUST" both become "CUST".
std::string trim_name(std::string_view name)
{
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    return asciiToUpper(name);
}

// Accepts 1 to 10 characters drawn from A-Z, 0-9 and underscore. Callers pass trim_name output, so
// lower-case input has already been upper-cased by then.
bool valid_tag_name(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<std::size_t>(kTagNameLength))
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Orders by key bytes, then by record number: the order the B-tree leaves keep. Equal keys thus
// fall into record-number order.
bool less_entry(const IndexEntry& a, const IndexEntry& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    return a.recno < b.recno;
}

// Appends the pages of a B-tree holding `entries` (sorted) to `out`, which
// ends on a page boundary. Returns the root node's offset.
std::uint32_t build_tree(const std::vector<IndexEntry>& entries, int key_length, char pad, std::string& out)
{
    // The offset the next appended page will get; it holds because out always ends on a page
    // boundary.
    auto next_offset = [&]() { return static_cast<std::uint32_t>(out.size()); };
    std::vector<Node> level;
    // Leaves, filled greedily with the size each entry takes once compressed.
    std::uint32_t max_recno = 0;
    for (const IndexEntry& e : entries)
        max_recno = std::max(max_recno, static_cast<std::uint32_t>(e.recno));
    // Bits needed to hold a count up to key_length. For key_length 10 (binary 1010) the loop runs
    // four times, giving 4.
    int count_bits = 0;
    for (int v = key_length; v; v >>= 1)
        ++count_bits;
    // Grows from 8 bits until max_recno fits. For max_recno 300: 300 >> 8 is 1, so it grows to 9;
    // 300 >> 9 is 0, so it stops.
    int recno_bits = 8;
    while (recno_bits < 32 && (max_recno >> recno_bits))
        ++recno_bits;
    // Fixed bytes per leaf entry: record number plus the duplicate and trail counts, rounded up to
    // whole bytes. With 9 record bits and 4 count bits: (9 + 8 + 7) / 8 = 3. It is used only to
    // estimate how full a leaf gets.
    int entry_bytes = (recno_bits + 2 * std::max(1, count_bits) + 7) / 8;
    Node leaf;
    int used = cdx::kLeafHeader;
    // Points at the last key placed in the current leaf. It is read only at the start of the next
    // iteration, before any push_back could move it.
    const std::string* previous = nullptr;
    for (const IndexEntry& e : entries) {
        // Counts trailing pad bytes. With pad ' ', the 4-byte key "AB  " gives trail 2.
        int trail = 0;
        while (trail < key_length && e.key[static_cast<std::size_t>(key_length - 1 - trail)] == pad)
            ++trail;
        // Leading bytes shared with the previous key. It is capped at key_length - trail, so the
        // shared and trailing parts never overlap. "ABCD" after "ABXY" gives dup 2.
        int dup = 0;
        if (previous)
            while (dup < key_length - trail &&
                   (*previous)[static_cast<std::size_t>(dup)] == e.key[static_cast<std::size_t>(dup)])
                ++dup;
        // Compressed size of this entry: fixed bytes plus the bytes that are neither shared nor
        // trailing. With entry_bytes 3, key_length 10, dup 2 and trail 3, the cost is 3 + 5 = 8.
        int cost = entry_bytes + key_length - dup - trail;
        // The leaf is closed when this entry would take it past 512 bytes. The non-empty test
        // means a leaf always receives at least one entry.
        if (!leaf.entries.empty() && used + cost > kPageSize) {
            level.push_back(std::move(leaf));
            leaf = Node();
            used = cdx::kLeafHeader;
            // The first key of a new leaf has no predecessor in its node, so its cost is
            // recomputed with nothing shared.
            dup = 0;
            cost = entry_bytes + key_length - trail;
        }
        used += cost;
        leaf.entries.push_back(Entry{e.key, static_cast<std::uint32_t>(e.recno), 0});
        previous = &leaf.entries.back().key;
    }
    // The last leaf is pushed even when empty, so a tag with no entries still gets one root leaf.
    level.push_back(std::move(leaf));
    // Each pass writes one level, leaves first, then groups that level under parents. The loop
    // ends when a level has a single node, which is the root.
    bool leaves = true;
    const int capacity = cdx::interior_capacity(key_length);
    while (true) {
        std::uint32_t first = next_offset();
        for (std::size_t i = 0; i < level.size(); ++i) {
            // A level's nodes are written consecutively, so each node's left and right links are
            // just the neighbouring page offsets. The first node gets kNoNode on the left and the
            // last gets it on the right.
            level[i].offset = first + static_cast<std::uint32_t>(i * kPageSize);
            level[i].leaf = leaves;
            level[i].left = i == 0 ? kNoNode : level[i].offset - kPageSize;
            level[i].right = i + 1 == level.size() ? kNoNode : level[i].offset + kPageSize;
            level[i].root = level.size() == 1;
        }
        for (const Node& node : level) {
            std::string page;
            cdx::encode_node(node, key_length, pad, page);
            out += page;
        }
        // The single-node level is the root; its offset ends up in the first four bytes of the tag
        // header.
        if (level.size() == 1)
            return level[0].offset;
        std::vector<Node> parents;
        // Each parent takes up to `capacity` children. Each parent entry copies its child's last
        // key and record number, so an interior key is the greatest key below it, which descend
        // relies on when choosing a child.
        for (std::size_t i = 0; i < level.size(); i += static_cast<std::size_t>(capacity)) {
            Node parent;
            for (std::size_t j = i; j < std::min(level.size(), i + static_cast<std::size_t>(capacity)); ++j) {
                const Entry& last = level[j].entries.back();
                parent.entries.push_back(Entry{last.key, last.recno, level[j].offset});
            }
            parents.push_back(std::move(parent));
        }
        level = std::move(parents);
        leaves = false;
    }
}

} // namespace

// Linear search on the normalised name. Returns the position in tags_, or -1 when no tag has that
// name.
int CompoundIndex::find_tag(std::string_view name) const
{
    std::string wanted = trim_name(name);
    for (std::size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].info.name == wanted)
            return static_cast<int>(i);
    return -1;
}

// Validates tag definitions before anything is written: names must be valid and distinct after
// trimming, key expressions must parse with a length of 1 to 240, and filters must be logical. The
// first failure is returned.
ErrorCode CompoundIndex::check_tags(const Structure& structure, const std::vector<TagInfo>& tags)
{
    // Expression::parse takes the structure as a shared pointer, so one copy is made and shared by
    // every parse in this loop.
    auto shared = std::make_shared<Structure>(structure);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        std::string name = trim_name(tags[i].name);
        if (!valid_tag_name(name))
            return ErrorCode::TagName;
        // Names are compared after trimming, so "cust" and "CUST " clash.
        for (std::size_t j = 0; j < i; ++j)
            if (trim_name(tags[j].name) == name)
                return ErrorCode::TagName;
        auto key = Expression::parse(shared, tags[i].key);
        if (!key || key_length_of(*key) < 1 || key_length_of(*key) > kMaxKeyLength)
            return ErrorCode::Expression;
        if (!tags[i].filter.empty()) {
            auto filter = Expression::parse(shared, tags[i].filter);
            if (!filter || filter->type() != 'L')
                return ErrorCode::Expression;
        }
    }
    // The count is checked after the per-tag checks, so a bad name or expression is reported ahead
    // of too many tags.
    if (tags.size() > 30)
        return ErrorCode::TagName; // the tag directory is one leaf node
    return ErrorCode::Ok;
}

// Key bytes of `record` under tag number `tag`, computed from the tag's key expression; `tag` must
// index tags_.
std::string CompoundIndex::key_of(int tag, const Record& record) const
{
    return key_bytes(*tags_[static_cast<std::size_t>(tag)].key, record);
}

// A tag without a filter admits every record.
bool CompoundIndex::admits(int tag, const Record& record) const
{
    const Tag& t = tags_[static_cast<std::size_t>(tag)];
    return !t.filter || t.filter->is_true(record);
}

// Turns typed text into the key's byte form through seek_bytes, for use as a prefix in
// lower_bound.
std::string CompoundIndex::seek_key(int tag, std::string_view text) const
{
    return seek_bytes(*tags_[static_cast<std::size_t>(tag)].key, text);
}

// --- Opening -----------------------------------------------------------------

ErrorCode CompoundIndex::open(std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure,
                              std::unique_ptr<CompoundIndex>& out)
{
    // Loads an existing file: the directory, then each tag's 1024-byte header, its expressions and
    // its root. Any mismatch returns IndexDamaged and leaves `out` untouched.
    std::unique_ptr<CompoundIndex> index(new CompoundIndex());
    index->file_ = std::move(file);
    index->structure_ = structure;
    // The stamp is read before the directory: a rebuild in between moves it on.
    index->directory_stamp_ = index->read_stamp();
    std::vector<std::pair<std::string, std::uint32_t>> names;
    if (index->read_tag_directory(names) != ErrorCode::Ok)
        return ErrorCode::IndexDamaged;
    for (const auto& [name, tag_offset] : names) {
        std::string th(static_cast<std::size_t>(kHeaderSize), '\0');
        if (!index->file_->read_exact(tag_offset, th.data(), th.size()))
            return ErrorCode::IndexDamaged;
        Tag tag;
        tag.info.name = name;
        tag.header_offset = tag_offset;
        // Header layout read here: key length at byte 12, option bits at 14, descending flag at
        // 502, expression pool from 512.
        tag.key_length = read_u16(th.data() + 12);
        std::uint8_t options = static_cast<std::uint8_t>(th[14]);
        tag.info.unique = (options & kOptionUnique) != 0;
        tag.info.descending = read_u16(th.data() + 502) != 0;
        // The expression pool: key expression, NUL, filter expression, NUL.
        const std::string_view pool = std::string_view(th).substr(512);
        // Each expression must end with a NUL inside the header's 512-byte pool; otherwise the tag
        // is treated as damaged.
        std::size_t end_key = pool.find('\0');
        if (end_key == std::string::npos)
            return ErrorCode::IndexDamaged;
        tag.info.key = pool.substr(0, end_key);
        std::size_t end_filter = pool.find('\0', end_key + 1);
        if (end_filter == std::string::npos)
            return ErrorCode::IndexDamaged;
        tag.info.filter = pool.substr(end_key + 1, end_filter - end_key - 1);
        tag.key = Expression::parse(structure, tag.info.key);
        // If the parsed key's length differs from the stored key length, the tree cannot be
        // decoded with this table's structure, so the tag is refused as damaged.
        if (!tag.key || key_length_of(*tag.key) != tag.key_length)
            return ErrorCode::IndexDamaged;
        if (!tag.info.filter.empty()) {
            tag.filter = Expression::parse(structure, tag.info.filter);
            if (!tag.filter || tag.filter->type() != 'L')
                return ErrorCode::IndexDamaged;
        }
        // Character keys pad with spaces, all others with NUL. decode_node and encode_node need
        // the pad byte to restore the trailing bytes left out of leaf keys.
        tag.pad = tag.key->type() == 'C' ? ' ' : '\0';
        // The root is read here only to check that its offset is sound; read_root also keeps it in
        // the cache.
        std::uint32_t root = 0;
        if (index->read_root(tag, root) != ErrorCode::Ok)
            return ErrorCode::IndexDamaged;
        index->tags_.push_back(std::move(tag));
    }
    out = std::move(index);
    return ErrorCode::Ok;
}

// Reads the file header as the directory tag, descends the leftmost path to the first leaf, then
// follows right links collecting (trimmed name, header offset) pairs. The record-number field of
// each directory entry holds its tag's header offset.
ErrorCode CompoundIndex::read_tag_directory(std::vector<std::pair<std::string, std::uint32_t>>& names)
{
    names.clear();
    const std::uint64_t size = file_->size();
    if (size < static_cast<std::uint64_t>(kHeaderSize + kPageSize))
        return ErrorCode::IndexDamaged;
    std::string header(static_cast<std::size_t>(kHeaderSize), '\0');
    if (!file_->read_exact(0, header.data(), header.size()))
        return ErrorCode::IndexDamaged;
    Tag directory;
    directory.key_length = read_u16(header.data() + 12);
    // The directory's key length must equal the tag name length, 10.
    if (directory.key_length != kTagNameLength)
        return ErrorCode::IndexDamaged;
    // Walk the directory's leaves from the leftmost one.
    std::uint32_t offset = read_u32(header.data());
    Node node;
    for (int depth = 0;; ++depth) {
        if (depth > kMaxDepth || read_node(directory, offset, node) != ErrorCode::Ok)
            return ErrorCode::IndexDamaged;
        if (node.leaf)
            break;
        if (node.entries.empty())
            return ErrorCode::IndexDamaged;
        offset = node.entries.front().child;
    }
    // A leaf chain can have at most one node per page of the file, so a loop in the right links is
    // caught by this bound.
    for (std::uint64_t guard = 0; guard <= size / kPageSize; ++guard) {
        for (const Entry& e : node.entries)
            names.emplace_back(trim_name(e.key), e.recno);
        if (node.right == kNoNode)
            break;
        if (read_node(directory, node.right, node) != ErrorCode::Ok || !node.leaf)
            return ErrorCode::IndexDamaged;
    }
    // Tags are listed in the order they were defined, which is file order.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // Each header offset must be page-aligned and leave room for a full 1024-byte header before
    // the end of the file.
    for (const auto& entry : names)
        if (entry.second % kPageSize != 0 || static_cast<std::uint64_t>(entry.second) + kHeaderSize > size)
            return ErrorCode::IndexDamaged;
    return ErrorCode::Ok;
}

// Re-reads the directory and moves each loaded tag to the header offset now listed under its name;
// tags no longer listed keep their old offsets. Expressions are not re-read. Returns false when
// the directory cannot be read.
bool CompoundIndex::follow_moved_tags()
{
    std::vector<std::pair<std::string, std::uint32_t>> names;
    if (read_tag_directory(names) != ErrorCode::Ok)
        return false;
    for (Tag& tag : tags_)
        for (const auto& [name, offset] : names)
            if (name == tag.info.name)
                tag.header_offset = offset;
    return true;
}

// --- Building ------------------------------------------------------------------

ErrorCode CompoundIndex::create(std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure,
                                const std::vector<TagInfo>& tags, const std::vector<Record>& records,
                                std::unique_ptr<CompoundIndex>& out, std::uint32_t previous_stamp)
{
    // Builds a new file from definitions and records; `out` is set only when the whole write
    // succeeded.
    ErrorCode code = check_tags(*structure, tags);
    if (code != ErrorCode::Ok)
        return code;
    std::unique_ptr<CompoundIndex> index(new CompoundIndex());
    index->file_ = std::move(file);
    index->structure_ = structure;
    for (const TagInfo& info : tags) {
        Tag tag;
        tag.info = info;
        tag.info.name = trim_name(info.name);
        // check_tags has already parsed these same texts against a copy of this structure and
        // refused any failure, so the result is used without a test.
        tag.key = Expression::parse(structure, info.key);
        if (!info.filter.empty())
            tag.filter = Expression::parse(structure, info.filter);
        tag.key_length = key_length_of(*tag.key);
        tag.pad = tag.key->type() == 'C' ? ' ' : '\0';
        index->tags_.push_back(std::move(tag));
    }
    code = index->write_whole_file(records, previous_stamp);
    if (code != ErrorCode::Ok)
        return code;
    out = std::move(index);
    return ErrorCode::Ok;
}

// A failed read gives 0, whereas read_stamp gives nullopt.
std::uint32_t CompoundIndex::stamp_of(FileIo& file)
{
    char bytes[4];
    return file.read_exact(cdx::kStampOffset, bytes, 4) ? read_u32(bytes) : 0;
}

// Rewrites the whole file from `records`, deriving the new stamp from the one now stored.
ErrorCode CompoundIndex::rebuild(const std::vector<Record>& records)
{
    return write_whole_file(records, stamp_of(*file_));
}

// Builds the entire file in memory, then replaces the file's contents with it: a header at 0, the
// directory leaf at 1024, then each tag's 1024-byte header followed by its tree. The cache is
// cleared first because every node offset changes.
ErrorCode CompoundIndex::write_whole_file(const std::vector<Record>& records, std::uint32_t previous_stamp)
{
    cache_.clear();
    const std::uint32_t stamp = cdx::stamp_after_rebuild(previous_stamp);
    std::string out(static_cast<std::size_t>(kHeaderSize + kPageSize), '\0');
    // Tag directory header, with a change stamp that no reader has seen.
    put_read_u32(out, 0, kHeaderSize);
    put_read_u32(out, cdx::kStampOffset, stamp);
    put_le16(out, 12, kTagNameLength);
    out[14] = static_cast<char>(kOptionCompact | kOptionCompound | kOptionDirectory);
    out[15] = 1;
    put_le16(out, 504, 1);
    put_le16(out, 506, 1);
    put_le16(out, 510, 1);
    // Tags, in name order in the directory; laid out in definition order.
    std::vector<IndexEntry> directory;
    for (Tag& tag : tags_) {
        // The tag header starts at the current end of `out`. That end is page-aligned, because
        // headers are 1024 bytes and trees are whole pages.
        tag.header_offset = static_cast<std::uint32_t>(out.size());
        std::string header(static_cast<std::size_t>(kHeaderSize), '\0');
        put_le16(header, 12, static_cast<std::uint16_t>(tag.key_length));
        std::uint8_t options = kOptionCompact | kOptionCompound;
        if (tag.info.unique)
            options |= kOptionUnique;
        if (tag.filter)
            options |= kOptionFilter;
        header[14] = static_cast<char>(options);
        header[15] = 1;
        put_le16(header, 502, tag.info.descending ? 1 : 0);
        // Key text, NUL, filter text, NUL, which is the layout open parses. The pool is cut to 512
        // bytes so it fits the header's second half.
        std::string pool = tag.info.key + '\0' + tag.info.filter + '\0';
        pool.resize(std::min<std::size_t>(pool.size(), 512));
        // The stored lengths count the terminating NUL. For a key "NAME" without a filter: pool
        // length 6, filter length 1, key length 5.
        put_le16(header, 504, static_cast<std::uint16_t>(pool.size()));
        put_le16(header, 506, static_cast<std::uint16_t>(tag.info.filter.size() + 1));
        put_le16(header, 510, static_cast<std::uint16_t>(tag.info.key.size() + 1));
        std::copy(pool.begin(), pool.end(), header.begin() + 512);
        out += header;
        std::vector<IndexEntry> entries;
        for (const Record& r : records) {
            // The tag's index is recovered from its address in tags_, because admits and key_of
            // take an index.
            int t = static_cast<int>(&tag - tags_.data());
            if (!admits(t, r))
                continue;
            entries.push_back(IndexEntry{key_of(t, r), r.record_number()});
        }
        // Equal keys end up ordered by record number, so the unique pass keeps the lowest-numbered
        // record.
        std::stable_sort(entries.begin(), entries.end(), less_entry);
        if (tag.info.unique) {
            // A unique tag keeps the first record of every key.
            auto last = std::unique(entries.begin(), entries.end(),
                                    [](const IndexEntry& a, const IndexEntry& b) { return a.key == b.key; });
            entries.erase(last, entries.end());
        }
        // The tree is appended after this tag's header, and its root offset goes into the header's
        // first four bytes.
        std::uint32_t root = build_tree(entries, tag.key_length, tag.pad, out);
        put_read_u32(out, tag.header_offset, root);
        // A directory entry is the name padded with spaces to 10 bytes; the tag header offset
        // travels in the record-number field, where read_tag_directory reads it back.
        directory.push_back(
            IndexEntry{tag.info.name + std::string(kTagNameLength - tag.info.name.size(), ' '), tag.header_offset});
    }
    // The directory leaf is sorted by name while the tags stay laid out in definition order;
    // read_tag_directory sorts by offset to recover that order.
    std::sort(directory.begin(), directory.end(), less_entry);
    Node dir_node;
    dir_node.offset = kHeaderSize;
    dir_node.leaf = true;
    dir_node.root = true;
    for (const IndexEntry& e : directory)
        dir_node.entries.push_back(Entry{e.key, static_cast<std::uint32_t>(e.recno), 0});
    std::string page;
    // Every directory entry must fit the single page at 1024. If they do not, TagName is returned
    // and the file is not touched.
    if (!cdx::encode_node(dir_node, kTagNameLength, ' ', page))
        return ErrorCode::TagName;
    std::copy(page.begin(), page.end(), out.begin() + kHeaderSize);
    // The file is emptied and then written in one call; a failure of either step gives
    // WriteFailed.
    if (!file_->truncate(0) || !file_->write_at(0, out.data(), out.size()))
        return ErrorCode::WriteFailed;
    // The remembered stamp now matches the file, so the next begin_walk sees no move and keeps the
    // tag offsets.
    directory_stamp_ = stamp;
    return ErrorCode::Ok;
}

// --- Node access -----------------------------------------------------------------

ErrorCode CompoundIndex::read_root(const Tag& tag, std::uint32_t& root)
{
    // The root is cached per header offset. On a miss it is read and checked: page-aligned, past
    // the first header, and with a whole page inside the file.
    if (std::optional<std::uint32_t> cached = cache_.root(tag.header_offset)) {
        root = *cached;
        return ErrorCode::Ok;
    }
    char bytes[4];
    if (!file_->read_exact(tag.header_offset, bytes, 4))
        return ErrorCode::IndexDamaged;
    root = read_u32(bytes);
    if (root % kPageSize != 0 || root < static_cast<std::uint32_t>(kHeaderSize) ||
        static_cast<std::uint64_t>(root) + kPageSize > file_->size())
        return ErrorCode::IndexDamaged;
    cache_.keep_root(tag.header_offset, root);
    return ErrorCode::Ok;
}

ErrorCode CompoundIndex::load_node(const Tag& tag, std::uint32_t offset, std::shared_ptr<const Node>& out)
{
    // Served from the cache by offset when it is there; otherwise read, checked and kept.
    if ((out = cache_.find(offset)))
        return ErrorCode::Ok;
    // A walk checks node offsets against the size it read first; an update
    // grows the file as it goes, so it asks each time.
    std::uint64_t size = 0;
    if (cache_.serving()) {
        // A zero here means the size has not yet been read in this walk; begin_walk resets it.
        if (walk_file_size_ == 0)
            walk_file_size_ = file_->size();
        size = walk_file_size_;
    } else {
        size = file_->size();
    }
    auto node = std::make_shared<Node>();
    ErrorCode code = read_node(tag, offset, *node, size);
    if (code != ErrorCode::Ok)
        return code;
    cache_.keep(offset, node);
    out = std::move(node);
    return ErrorCode::Ok;
}

// nullopt when the read fails, so callers can tell a missing stamp from a stored 0.
std::optional<std::uint32_t> CompoundIndex::read_stamp()
{
    char bytes[4];
    if (!file_->read_exact(cdx::kStampOffset, bytes, 4))
        return std::nullopt;
    return read_u32(bytes);
}

// Starts one read operation; every such walk is paired with end_walk.
void CompoundIndex::begin_walk()
{
    walk_file_size_ = 0;
    // During this program's own update the file is changing under the walk.
    std::optional<std::uint32_t> stamp = lock_depth_ == 0 ? read_stamp() : std::nullopt;
    // A rebuild by another program lays the tags out anew: when the stamp has
    // moved, the tag headers are looked up again in the directory. Until that
    // succeeds nothing is kept.
    if (stamp && stamp != directory_stamp_) {
        // If the directory can be read, the new stamp is adopted. If not, no stamp is adopted and
        // the walk gets none.
        directory_stamp_ = follow_moved_tags() ? stamp : std::nullopt;
        if (!directory_stamp_)
            stamp.reset();
    }
    cache_.begin(stamp);
}

void CompoundIndex::end_walk()
{
    // The stamp is read again at the end only when the walk kept nodes, so a walk served entirely
    // from the cache costs no read.
    cache_.end(cache_.kept_during_walk() ? read_stamp() : std::nullopt);
}

// On the first write of an update, stores stamp_for_update of the current stamp (0 when
// unreadable) through the journal, so roll_back restores the old stamp. Later calls return at once
// until unlock or roll_back clears update_stamp_.
bool CompoundIndex::mark_update_started()
{
    if (update_stamp_)
        return true;
    update_stamp_ = cdx::stamp_for_update(read_stamp().value_or(0));
    char bytes[4];
    write_u32(bytes, *update_stamp_);
    return journaled_write(cdx::kStampOffset, bytes, 4);
}

ErrorCode CompoundIndex::read_node(const Tag& tag, std::uint32_t offset, Node& node)
{
    return read_node(tag, offset, node, file_->size());
}

ErrorCode CompoundIndex::read_node(const Tag& tag, std::uint32_t offset, Node& node, std::uint64_t size)
{
    // The offset must be page-aligned, past the 1024-byte header, and a whole page inside `size`;
    // decode_node is also given `size` to check child offsets.
    if (offset % kPageSize != 0 || offset < static_cast<std::uint32_t>(kHeaderSize) ||
        static_cast<std::uint64_t>(offset) + kPageSize > size)
        return ErrorCode::IndexDamaged;
    // On the stack: every walk reads its nodes so.
    std::array<char, kPageSize> page;
    if (!read_page(offset, page.data()))
        return ErrorCode::IndexDamaged;
    if (!cdx::decode_node(std::string_view(page.data(), page.size()), tag.key_length, tag.pad, size, node))
        return ErrorCode::IndexDamaged;
    node.offset = offset;
    return ErrorCode::Ok;
}

// Outside read_all, reads one page directly. In read-ahead mode it copies pages from a 64 KiB
// buffer, refilled from the requested offset whenever the page is not wholly inside it.
bool CompoundIndex::read_page(std::uint64_t offset, char* page)
{
    if (!reading_ahead_)
        return file_->read_exact(offset, page, kPageSize);
    if (offset < pages_ahead_at_ || offset + kPageSize > pages_ahead_at_ + pages_ahead_.size()) {
        // The block the next pages of the tag most likely lie in; fewer bytes at the file's end.
        constexpr std::size_t kReadAheadBytes = 64 * 1024;
        pages_ahead_.resize(kReadAheadBytes);
        pages_ahead_at_ = offset;
        // The buffer shrinks to the bytes actually read. Near the end of the file fewer than 64
        // KiB arrive, and less than one page counts as a failed read.
        pages_ahead_.resize(file_->read_at(offset, pages_ahead_.data(), pages_ahead_.size()));
        if (pages_ahead_.size() < static_cast<std::size_t>(kPageSize))
            return false;
    }
    std::memcpy(page, pages_ahead_.data() + (offset - pages_ahead_at_), kPageSize);
    return true;
}

// Encodes and writes one node. Entries that do not fit a page are reported as IndexDamaged.
ErrorCode CompoundIndex::write_node(const Tag& tag, const Node& node)
{
    std::string page;
    if (!cdx::encode_node(node, tag.key_length, tag.pad, page))
        return ErrorCode::IndexDamaged;
    if (!write_bytes(node.offset, page.data(), page.size()))
        return ErrorCode::WriteFailed;
    return ErrorCode::Ok;
}

// Rounds the file size up to a page boundary and writes a zero page there, so the file grows and
// the next call gets the following page. Size 2560 gives 2560; size 2600 gives 3072.
std::uint32_t CompoundIndex::allocate_page()
{
    std::uint64_t size = file_->size();
    std::uint64_t offset = (size + kPageSize - 1) / kPageSize * kPageSize;
    std::string blank(static_cast<std::size_t>(kPageSize), '\0');
    write_bytes(offset, blank.data(), blank.size());
    return static_cast<std::uint32_t>(offset);
}

// Every update write goes through here, so the header's stamp is changed before the first node
// byte is.
bool CompoundIndex::write_bytes(std::uint64_t offset, const char* data, std::size_t size)
{
    if (!mark_update_started())
        return false;
    return journaled_write(offset, data, size);
}

// With a journal open, saves the original bytes of a range before it is first overwritten, limited
// to the file's size when the journal started. Bytes beyond that size are not saved, because
// roll_back truncates them away.
bool CompoundIndex::journaled_write(std::uint64_t offset, const char* data, std::size_t size)
{
    if (journal_ && offset < journal_->size) {
        // Only bytes of the original file need saving; the rest goes with the truncation.
        bool saved = false;
        for (const auto& [at, bytes] : journal_->saved)
            if (at == offset && bytes.size() >= std::min<std::uint64_t>(size, journal_->size - offset))
                saved = true;
        if (!saved) {
            std::string old(static_cast<std::size_t>(std::min<std::uint64_t>(size, journal_->size - offset)), '\0');
            old.resize(file_->read_at(offset, old.data(), old.size()));
            journal_->saved.emplace_back(offset, std::move(old));
        }
    }
    return file_->write_at(offset, data, size);
}

// Records the file size and takes the lock. journal_locked_ remembers whether that lock was taken,
// so end_journal releases only a lock it holds; the journal opens either way.
void CompoundIndex::start_journal()
{
    journal_locked_ = lock() == ErrorCode::Ok;
    journal_ = Journal{file_->size(), {}};
}

void CompoundIndex::roll_back()
{
    if (!journal_)
        return;
    // The file goes back to its size at journal start, and then the saved original bytes are
    // written over it.
    file_->truncate(journal_->size);
    // Latest first, so the bytes saved before the first write are the ones that stay.
    for (auto it = journal_->saved.rbegin(); it != journal_->saved.rend(); ++it)
        file_->write_at(it->first, it->second.data(), it->second.size());
    journal_->saved.clear();
    // The stamp is back at its value before the change, and so is every
    // node: what readers kept under that stamp holds again.
    update_stamp_.reset();
    cache_.clear();
}

// Drops the saved bytes without writing them, so the changes stay, then releases the journal's
// lock if it took one.
void CompoundIndex::end_journal()
{
    journal_.reset();
    if (journal_locked_) {
        journal_locked_ = false;
        unlock();
    }
}

// Locks nest. Only the outermost call takes the one-byte file lock at kLockBase and clears the
// cache, since the file may have changed while unlocked. Locked is returned when the lock cannot
// be had.
ErrorCode CompoundIndex::lock()
{
    if (lock_depth_ == 0) {
        if (!lock_with_retry(*file_, kLockBase, 1))
            return ErrorCode::Locked;
        cache_.clear();
    }
    ++lock_depth_;
    return ErrorCode::Ok;
}

// Only the outermost unlock acts. If an update started, it writes stamp_after_update of that stamp
// straight to the file, bypassing the journal, then clears the cache and releases the lock. An
// unlock at depth 0 does nothing.
void CompoundIndex::unlock()
{
    if (lock_depth_ == 0 || --lock_depth_ > 0)
        return;
    if (update_stamp_) {
        char bytes[4];
        write_u32(bytes, cdx::stamp_after_update(*update_stamp_));
        file_->write_at(cdx::kStampOffset, bytes, 4);
        update_stamp_.reset();
    }
    cache_.clear();
    file_->unlock(kLockBase, 1);
}

// --- Walks -------------------------------------------------------------------------

bool CompoundIndex::satisfies(const Entry& entry, const Target& target) const
{
    // AtLeast and After compare the whole key and then the record number. The prefix bounds
    // compare only the first target.key.size() bytes and ignore the record number: with prefix
    // "AB", "ABC" meets PrefixAtLeast but not PrefixAfter, while "AC" meets both.
    switch (target.bound) {
    case Bound::AtLeast:
        return entry.key > target.key || (entry.key == target.key && entry.recno >= target.recno);
    case Bound::After:
        return entry.key > target.key || (entry.key == target.key && entry.recno > target.recno);
    case Bound::PrefixAtLeast:
        return entry.key.compare(0, target.key.size(), target.key) >= 0;
    case Bound::PrefixAfter:
        return entry.key.compare(0, target.key.size(), target.key) > 0;
    }
    return false;
}

// Entries are in order, so the ones that satisfy a target come last: a
// binary search finds where they begin (entries.size() when none does).
int CompoundIndex::first_satisfying(const std::vector<Entry>& entries, const Target& target) const
{
    // Assumes every entry after a satisfying one also satisfies. For keys A, B, C and target
    // AtLeast B with record 0, the search returns 1.
    std::size_t low = 0;
    std::size_t high = entries.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (satisfies(entries[middle], target))
            high = middle;
        else
            low = middle + 1;
    }
    return static_cast<int>(low);
}

// Walks from the root to a leaf, recording each node and chosen slot in path and slots for
// seek_cursor and store_path. At an interior node it takes the first entry whose key, the greatest
// in that child, satisfies the target. At the leaf the slot may equal the entry count.
ErrorCode CompoundIndex::descend(const Tag& tag, const Target& target, std::vector<std::shared_ptr<const Node>>& path,
                                 std::vector<int>& slots)
{
    path.clear();
    slots.clear();
    std::uint32_t offset = 0;
    ErrorCode code = read_root(tag, offset);
    if (code != ErrorCode::Ok)
        return code;
    for (int depth = 0; depth <= kMaxDepth; ++depth) {
        std::shared_ptr<const Node> node;
        code = load_node(tag, offset, node);
        if (code != ErrorCode::Ok)
            return code;
        int slot = first_satisfying(node->entries, target);
        if (node->leaf) {
            path.push_back(std::move(node));
            slots.push_back(slot);
            return ErrorCode::Ok;
        }
        if (node->entries.empty())
            return ErrorCode::IndexDamaged;
        // No interior key satisfies the target, so it lies past every key; the walk goes into the
        // last child, where the leaf slot becomes its entry count.
        if (slot == static_cast<int>(node->entries.size()))
            --slot;
        offset = node->entries[static_cast<std::size_t>(slot)].child;
        path.push_back(std::move(node));
        slots.push_back(slot);
    }
    return ErrorCode::IndexDamaged;
}

// Copies the cached nodes, so edits made during an update never touch nodes shared with the cache.
ErrorCode CompoundIndex::descend_for_update(const Tag& tag, const Target& target, std::vector<Node>& path,
                                            std::vector<int>& slots)
{
    std::vector<std::shared_ptr<const Node>> shared;
    ErrorCode code = descend(tag, target, shared, slots);
    path.clear();
    for (const auto& node : shared)
        path.push_back(*node);
    return code;
}

// When the index is past the end of its leaf, moves right until a leaf has an entry there,
// skipping empty leaves. On the rightmost leaf the index stays past the end. The guard allows one
// step per page of the file.
ErrorCode CompoundIndex::normalize_forward(const Tag& tag, IndexCursor& cursor)
{
    if (cursor.index < static_cast<int>(cursor.leaf->entries.size()) || cursor.leaf->right == kNoNode)
        return ErrorCode::Ok;
    std::uint64_t guard = file_->size() / kPageSize + 1;
    while (cursor.index >= static_cast<int>(cursor.leaf->entries.size()) && cursor.leaf->right != kNoNode) {
        if (guard-- == 0)
            return ErrorCode::IndexDamaged;
        std::shared_ptr<const Node> next;
        ErrorCode code = load_node(tag, cursor.leaf->right, next);
        if (code != ErrorCode::Ok)
            return code;
        if (!next->leaf)
            return ErrorCode::IndexDamaged;
        cursor.leaf = std::move(next);
        cursor.index = 0;
    }
    return ErrorCode::Ok;
}

// Steps one entry back, moving left over empty leaves. On the leftmost leaf the index stays at -1.
ErrorCode CompoundIndex::move_back(const Tag& tag, IndexCursor& cursor)
{
    --cursor.index;
    if (cursor.index >= 0 || cursor.leaf->left == kNoNode)
        return ErrorCode::Ok;
    std::uint64_t guard = file_->size() / kPageSize + 1;
    while (cursor.index < 0 && cursor.leaf->left != kNoNode) {
        if (guard-- == 0)
            return ErrorCode::IndexDamaged;
        std::shared_ptr<const Node> previous;
        ErrorCode code = load_node(tag, cursor.leaf->left, previous);
        if (code != ErrorCode::Ok)
            return code;
        if (!previous->leaf)
            return ErrorCode::IndexDamaged;
        cursor.leaf = std::move(previous);
        cursor.index = static_cast<int>(cursor.leaf->entries.size()) - 1;
    }
    return ErrorCode::Ok;
}

// Places the cursor on the first entry that satisfies the target, even when that entry lies in a
// later leaf.
ErrorCode CompoundIndex::seek_cursor(const Tag& tag, const Target& target, IndexCursor& cursor)
{
    std::vector<std::shared_ptr<const Node>> path;
    std::vector<int> slots;
    ErrorCode code = descend(tag, target, path, slots);
    if (code != ErrorCode::Ok)
        return code;
    cursor.leaf = std::move(path.back());
    cursor.index = slots.back();
    return normalize_forward(tag, cursor);
}

ErrorCode CompoundIndex::first(int tag, bool last, std::optional<IndexEntry>& out)
{
    const Tag& t = tags_[static_cast<std::size_t>(tag)];
    out.reset();
    IndexCursor cursor;
    // For the last entry the target is After a key of all 0xFF bytes with the highest record
    // number, which no stored key exceeds. The cursor lands past the end, and move_back puts it on
    // the final entry.
    Target target{last ? Bound::After : Bound::AtLeast,
                  last ? std::string(static_cast<std::size_t>(t.key_length), '\xFF') : "", last ? 0xFFFFFFFFu : 0};
    begin_walk();
    ErrorCode code = seek_cursor(t, target, cursor);
    if (code == ErrorCode::Ok && last)
        code = move_back(t, cursor);
    if (code == ErrorCode::Ok && cursor.valid())
        out = cursor.entry();
    end_walk();
    return code;
}

// Finds the first entry whose leading bytes are at least the prefix, or greater when `upper` is
// set. With prefix "SM", upper skips every "SMITH" and lands on the first "SN...".
ErrorCode CompoundIndex::lower_bound(int tag, std::string_view prefix, bool upper, std::optional<IndexEntry>& out)
{
    const Tag& t = tags_[static_cast<std::size_t>(tag)];
    out.reset();
    IndexCursor cursor;
    begin_walk();
    ErrorCode code =
        seek_cursor(t, Target{upper ? Bound::PrefixAfter : Bound::PrefixAtLeast, std::string(prefix), 0}, cursor);
    if (code == ErrorCode::Ok && cursor.valid())
        out = cursor.entry();
    end_walk();
    return code;
}

ErrorCode CompoundIndex::step(int tag, const IndexEntry& from, bool forward, std::optional<IndexEntry>& out)
{
    const Tag& t = tags_[static_cast<std::size_t>(tag)];
    out.reset();
    IndexCursor cursor;
    // Forward seeks the first entry strictly after (key, recno). Backward seeks the first entry at
    // or after it and then moves back one, so it finds the predecessor even when `from` is no
    // longer stored.
    Target target{forward ? Bound::After : Bound::AtLeast, from.key, static_cast<std::uint32_t>(from.recno)};
    begin_walk();
    ErrorCode code = seek_cursor(t, target, cursor);
    if (code == ErrorCode::Ok && !forward)
        code = move_back(t, cursor);
    if (code == ErrorCode::Ok && cursor.valid())
        out = cursor.entry();
    end_walk();
    return code;
}

ErrorCode CompoundIndex::read_all(int tag, std::vector<IndexEntry>& out)
{
    const Tag& t = tags_[static_cast<std::size_t>(tag)];
    out.clear();
    IndexCursor cursor;
    begin_walk();
    // Read-ahead is switched on only for this sequential pass over the leaves. It is switched off,
    // and its buffer freed, whatever the result.
    reading_ahead_ = true;
    ErrorCode code = seek_cursor(t, Target{Bound::AtLeast, "", 0}, cursor);
    std::uint64_t guard = file_->size(); // no page holds more entries than bytes
    while (code == ErrorCode::Ok && cursor.valid()) {
        if (guard-- == 0) {
            code = ErrorCode::IndexDamaged;
            break;
        }
        out.push_back(cursor.entry());
        ++cursor.index;
        code = normalize_forward(t, cursor);
    }
    reading_ahead_ = false;
    pages_ahead_.clear();
    end_walk();
    return code;
}

// --- Updates -----------------------------------------------------------------------

ErrorCode CompoundIndex::store_path(const Tag& tag, std::vector<Node>& path, std::vector<int>& slots)
{
    // Writes an edited path back from the leaf upwards. A node that still fits is written, and its
    // parent slot takes its new last key. An emptied non-root node is unlinked and dropped from
    // its parent. An overfull node splits in two, and a root split makes a new root.
    for (int level = static_cast<int>(path.size()) - 1; level >= 0; --level) {
        Node& node = path[static_cast<std::size_t>(level)];
        std::string page;
        // `level > 0` keeps the root from ever being removed; an emptied root is written as an
        // empty leaf instead.
        if (node.entries.empty() && level > 0) {
            // Unlink an emptied node from its level and drop it from its parent.
            if (node.left != kNoNode) {
                Node left;
                if (read_node(tag, node.left, left) != ErrorCode::Ok)
                    return ErrorCode::IndexDamaged;
                left.right = node.right;
                if (ErrorCode c = write_node(tag, left); c != ErrorCode::Ok)
                    return c;
            }
            if (node.right != kNoNode) {
                Node right;
                if (read_node(tag, node.right, right) != ErrorCode::Ok)
                    return ErrorCode::IndexDamaged;
                right.left = node.left;
                if (ErrorCode c = write_node(tag, right); c != ErrorCode::Ok)
                    return c;
            }
            Node& parent = path[static_cast<std::size_t>(level - 1)];
            // The parent is encoded on the next iteration, so it may in turn become empty or
            // change its last key.
            parent.entries.erase(parent.entries.begin() + slots[static_cast<std::size_t>(level - 1)]);
            continue;
        }
        if (node.entries.empty() && !node.leaf)
            node.leaf = true; // an emptied root
        if (cdx::encode_node(node, tag.key_length, tag.pad, page)) {
            if (!write_bytes(node.offset, page.data(), page.size()))
                return ErrorCode::WriteFailed;
            if (level == 0)
                return ErrorCode::Ok;
            Node& parent = path[static_cast<std::size_t>(level - 1)];
            Entry& slot = parent.entries[static_cast<std::size_t>(slots[static_cast<std::size_t>(level - 1)])];
            const Entry& last = node.entries.back();
            // When the node's greatest entry is unchanged, the ancestors already hold the right
            // keys and nothing above needs writing.
            if (slot.key == last.key && slot.recno == last.recno)
                return ErrorCode::Ok;
            slot.key = last.key;
            slot.recno = last.recno;
            continue;
        }
        // Split: the upper half moves to a new node to the right.
        Node right;
        right.offset = allocate_page();
        right.leaf = node.leaf;
        // The lower half stays and the upper half moves: 7 entries leave 3 here and put 4 in the
        // new node.
        std::size_t half = node.entries.size() / 2;
        right.entries.assign(node.entries.begin() + static_cast<std::ptrdiff_t>(half), node.entries.end());
        node.entries.resize(half);
        right.left = node.offset;
        right.right = node.right;
        // The old right neighbour's left link must point at the new node to keep the level's chain
        // linked both ways.
        if (node.right != kNoNode) {
            Node far;
            if (read_node(tag, node.right, far) != ErrorCode::Ok)
                return ErrorCode::IndexDamaged;
            far.left = right.offset;
            if (ErrorCode c = write_node(tag, far); c != ErrorCode::Ok)
                return c;
        }
        node.right = right.offset;
        bool was_root = node.root;
        node.root = false;
        if (ErrorCode c = write_node(tag, node); c != ErrorCode::Ok)
            return c;
        if (ErrorCode c = write_node(tag, right); c != ErrorCode::Ok)
            return c;
        const Entry& left_last = node.entries.back();
        const Entry& right_last = right.entries.back();
        // A split root gets a new two-entry root on a fresh page, whose offset is written to the
        // tag header. The old root keeps its offset as an ordinary node.
        if (was_root) {
            Node root;
            root.offset = allocate_page();
            root.leaf = false;
            root.root = true;
            root.entries.push_back(Entry{left_last.key, left_last.recno, node.offset});
            root.entries.push_back(Entry{right_last.key, right_last.recno, right.offset});
            if (ErrorCode c = write_node(tag, root); c != ErrorCode::Ok)
                return c;
            char bytes[4];
            write_u32(bytes, root.offset);
            if (!write_bytes(tag.header_offset, bytes, 4))
                return ErrorCode::WriteFailed;
            return ErrorCode::Ok;
        }
        // The slot that pointed at this node now takes its new last key, and the new right node's
        // entry goes just after it; the parent is encoded next and may split in turn.
        Node& parent = path[static_cast<std::size_t>(level - 1)];
        auto at = parent.entries.begin() + slots[static_cast<std::size_t>(level - 1)];
        at->key = left_last.key;
        at->recno = left_last.recno;
        at->child = node.offset;
        parent.entries.insert(at + 1, Entry{right_last.key, right_last.recno, right.offset});
    }
    return ErrorCode::Ok;
}

ErrorCode CompoundIndex::insert_entry(const Tag& tag, const std::string& key, std::uint32_t recno)
{
    std::vector<Node> path;
    std::vector<int> slots;
    // On a unique tag, nothing is inserted when any entry already has this key, whatever its
    // record number.
    if (tag.info.unique) {
        // A unique tag keeps only the first record of a key.
        std::vector<std::shared_ptr<const Node>> shared;
        ErrorCode code = descend(tag, Target{Bound::AtLeast, key, 0}, shared, slots);
        if (code != ErrorCode::Ok)
            return code;
        // The key may sit just past the end of one leaf, so the cursor is moved on to the next
        // leaf before the check.
        IndexCursor cursor{shared.back(), slots.back()};
        code = normalize_forward(tag, cursor);
        if (code != ErrorCode::Ok)
            return code;
        if (cursor.valid() && cursor.entry().key == key)
            return ErrorCode::Ok;
    }
    ErrorCode code = descend_for_update(tag, Target{Bound::AtLeast, key, recno}, path, slots);
    if (code != ErrorCode::Ok)
        return code;
    Node& leaf = path.back();
    // The slot is the first entry at or after (key, recno), so inserting there keeps the leaf in
    // order.
    leaf.entries.insert(leaf.entries.begin() + slots.back(), Entry{key, recno, 0});
    return store_path(tag, path, slots);
}

ErrorCode CompoundIndex::remove_entry(const Tag& tag, const std::string& key, std::uint32_t recno)
{
    std::vector<Node> path;
    std::vector<int> slots;
    // Since interior keys are the greatest key of their child, a stored (key, recno) pair is
    // always found in the leaf this descent reaches.
    ErrorCode code = descend_for_update(tag, Target{Bound::AtLeast, key, recno}, path, slots);
    if (code != ErrorCode::Ok)
        return code;
    Node& leaf = path.back();
    auto slot = static_cast<std::size_t>(slots.back());
    if (slot >= leaf.entries.size() || leaf.entries[slot].key != key || leaf.entries[slot].recno != recno)
        return tag.info.unique ? ErrorCode::Ok : ErrorCode::IndexStale;
    leaf.entries.erase(leaf.entries.begin() + static_cast<std::ptrdiff_t>(slot));
    return store_path(tag, path, slots);
}

ErrorCode CompoundIndex::add_entry(int tag, const std::string& key, std::int64_t recno)
{
    // One insertion under the lock; unlock then writes the final stamp.
    ErrorCode code = lock();
    if (code != ErrorCode::Ok)
        return code;
    code = insert_entry(tags_[static_cast<std::size_t>(tag)], key, static_cast<std::uint32_t>(recno));
    unlock();
    return code;
}

ErrorCode CompoundIndex::update(const Record* old_record, const Record* new_record,
                                std::vector<std::pair<int, std::string>>& orphaned)
{
    // Applies one record change to every tag. A null old_record means the record only enters tags,
    // and a null new_record means it only leaves them. `orphaned` receives each unique-tag key
    // whose entry was removed and not kept by the new record.
    if (tags_.empty())
        return ErrorCode::Ok;
    // A record written back as it was moves no entry: keys and filters see only its bytes and its
    // number. Callers that renew a field with the value it holds (the editor does so for every
    // object when a scheme opens) need not have every tag's keys made twice.
    if (old_record && new_record && old_record->record_number() == new_record->record_number() &&
        old_record->bytes() == new_record->bytes())
        return ErrorCode::Ok;
    // What each tag holds of the record before and after. A write that moves
    // no tag's entry (most field writes: the field is in no key or filter)
    // leaves the index file alone and takes no update lock.
    struct Change {
        // Membership in the tag's filter, before and after; a key is computed only when the record
        // is admitted and stays empty otherwise.
        bool old_in = false;
        bool new_in = false;
        std::string old_key;
        std::string new_key;
    };
    std::vector<Change> changes(tags_.size());
    bool any = false;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        int t = static_cast<int>(i);
        Change& c = changes[i];
        c.old_in = old_record && admits(t, *old_record);
        c.new_in = new_record && admits(t, *new_record);
        if (c.old_in)
            c.old_key = key_of(t, *old_record);
        if (c.new_in)
            c.new_key = key_of(t, *new_record);
        // A tag is unaffected when membership and key are the same and, if the record is in the
        // tag, its number too. A write to a field outside every key and filter leaves all tags
        // unaffected, and the method returns before locking.
        const bool same = c.old_in == c.new_in && c.old_key == c.new_key &&
                          (!c.old_in || old_record->record_number() == new_record->record_number());
        any = any || !same;
    }
    if (!any)
        return ErrorCode::Ok;
    // One lock covers all tags, so the stamp is moved on once, at the final unlock.
    ErrorCode code = lock();
    if (code != ErrorCode::Ok)
        return code;
    ErrorCode result = ErrorCode::Ok;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        int t = static_cast<int>(i);
        const bool old_in = changes[i].old_in;
        const bool new_in = changes[i].new_in;
        const std::string& old_key = changes[i].old_key;
        const std::string& new_key = changes[i].new_key;
        if (old_in && new_in && old_key == new_key && old_record->record_number() == new_record->record_number())
            continue;
        if (old_in) {
            code = remove_entry(tags_[i], old_key, static_cast<std::uint32_t>(old_record->record_number()));
            // On a unique tag the old key is reported unless the new record keeps that same key.
            if (tags_[i].info.unique && !(new_in && new_key == old_key))
                orphaned.emplace_back(t, old_key);
        }
        // The new entry goes in even when the old one was missing (a stale
        // index), so the record can still be found; the staleness is reported.
        ErrorCode inserted = ErrorCode::Ok;
        if (new_in)
            inserted = insert_entry(tags_[i], new_key, static_cast<std::uint32_t>(new_record->record_number()));
        // result keeps the first failure across all tags, and later tags are still processed.
        // Within one tag the removal's error wins over the insertion's.
        if (result == ErrorCode::Ok)
            result = code != ErrorCode::Ok ? code : inserted;
        code = ErrorCode::Ok;
    }
    // The lock is released whatever the result, which also writes the new stamp when anything was
    // written.
    unlock();
    return result;
}

} // namespace tevra::dbf
