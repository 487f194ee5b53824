// A dBASE III table with its production compound index (.cdx).
//
// Every read of a record or field goes to the file, because another program
// (the calculation engine) writes the same files while a table is open. The
// structure (fields) is read once at open; the record count is kept between
// moves and read anew from the header by record_count(), top(), bottom(),
// go(), a lock and by any move past the count last read (so others'
// appends are seen at the end). The index keeps the nodes it has read while
// the index file's change stamp stays the same; the stamp is read on every
// walk. Text is raw bytes in the file's code page; nothing is converted.
//
// Typical use:
//     ErrorCode error;
//     auto table = Table::open("/scheme/s1pos", {}, &error);   // adds ".dbf"
//     int naim = table->field_index("naim");
//     for (table->top(); !table->eof(); table->skip())
//         std::string name = table->field_text(naim);
//
// Writes (field writes, appends, deletion marks, pack, zap) keep every tag of
// the production index current.
#pragma once

#include "tevra/dbf/errors.h"
#include "tevra/dbf/file_io.h"
#include "tevra/dbf/record.h"
#include "tevra/dbf/structure.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::dbf {

class Expression;
class CompoundIndex;

// One tag of a compound index: name (at most 10 characters, stored upper
// case), key expression, filter expression ("" = none), flags.
struct TagInfo {
    std::string name;
    std::string key;
    std::string filter;
    bool unique = false;
    bool descending = false;
};

// Access modes: Shared lets other programs read and write; DenyWrite lets
// them read but refuses their opens for writing while this table is open.
// Read-only opens take no share lock and are never refused by either mode.
enum class AccessMode { Shared, DenyWrite };

struct OpenOptions {
    bool read_only = false;
    AccessMode access = AccessMode::Shared;
    bool open_index = true; // open the production .cdx when it exists
};

// Result of a seek, as CodeBase numbers them.
enum class SeekResult : int {
    Found = 0, // positioned on the first key that begins with the seek key
    After = 2, // not found; positioned on the next greater key
    Eof = 3,   // not found; positioned at the end
};

class Table {
public:
    // Opens `name`: the file of that name when it has an extension and
    // exists, else `name` + ".dbf" (letter case of the file looked up in its
    // directory). The index is `name` with ".cdx" for its extension. nullptr on failure, with the code in
    // `error`: OpenFailed, NotDataFile (-200), AccessDenied, IndexDamaged.
    static std::unique_ptr<Table> open(const std::string& name, const OpenOptions& options = {},
                                       ErrorCode* error = nullptr, Storage& storage = disk_storage());

    // Creates `name` (+ ".dbf" unless it ends so; overwriting) with the fields, and, when tags are given,
    // its production index. Fields of type M/B/G are refused (MemoRefused).
    // The table is left open in shared mode.
    static std::unique_ptr<Table> create(const std::string& name, const std::vector<FieldSpec>& fields,
                                         const std::vector<TagInfo>& tags = {}, ErrorCode* error = nullptr,
                                         Storage& storage = disk_storage());

    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // --- Structure ---------------------------------------------------------
    const std::string& file_name() const { return path_; } // the .dbf path
    const std::string& index_file_name() const { return index_path_; }
    const Structure& structure() const { return *structure_; }
    int field_count() const { return static_cast<int>(structure_->fields.size()); }
    const FieldInfo& field(int i) const { return structure_->fields.at(static_cast<std::size_t>(i)); }
    int field_index(std::string_view name) const { return structure_->find(name); } // -1 when absent
    bool read_only() const { return read_only_; }

    // Records in the file, deleted ones included (read from the header now,
    // and kept for the moves that follow).
    std::int64_t record_count();
    // Whether the file holds exactly the records its header counts (one
    // trailing end-of-file byte allowed): Ok, or NotDataFile when records
    // lie beyond the count or the last counted one is cut. Reading goes on
    // with the counted records; append, pack and zap refuse such a file, as
    // they would lose or overwrite the uncounted records.
    ErrorCode check_file();

    // --- Navigation (the selected tag's order, or natural order) -----------
    ErrorCode top();
    ErrorCode bottom();
    // Moves n records (negative: back). At the end eof() holds; before the
    // first record bof() holds and the table stays on the first record.
    ErrorCode skip(std::int64_t n = 1);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Current record number; record_count() + 1 at the end.
    std::int64_t record_number() const { return recno_; }
    // Goes to record `recno` (1..record_count()); RecordNumber otherwise.
    ErrorCode go(std::int64_t recno);

    // --- Reading the current record (from the file, every call) ------------
    std::string field_text(int i);       // raw bytes, blanks kept; "" at eof
    double field_number(int i);          // N/F value (0 blank or bad)
    std::int64_t field_int(int i);       // number truncated toward zero
    bool field_true(int i);              // L field is T/Y
    bool deleted();                      // deletion mark
    std::optional<Record> read_record(); // nothing at eof or on a read error
    // Every counted record, deleted ones included, in record order, read from
    // the file in one read: what a caller visiting every record (to find many
    // records by a field at once) needs, without a move and a read per record.
    // The position does not change. ReadFailed leaves `out` empty.
    ErrorCode read_all_records(std::vector<Record>& out);
    // Up to `count` records from record `first` on, in record order, read in one read: a block of
    // a visit from end to end (RecordScan, record_scan.h). Fewer at the end of the count, which
    // is read anew from the header when the block reaches past the count last read, so a visit
    // sees what others appended; none from the end on. The position does not change. ReadFailed
    // when the counted records cannot all be read (the file cut under the reader): `out` then
    // holds the whole records before the cut.
    ErrorCode read_records(std::int64_t first, std::int64_t count, std::vector<Record>& out);
    Record blank_record() const { return Record(structure_); }

    // --- Writing ------------------------------------------------------------
    ErrorCode write_field(int i, std::string_view text); // as Record::set_text
    ErrorCode write_number(int i, double value);
    ErrorCode set_deleted(bool deleted);
    // Writes a whole record over the current one.
    ErrorCode write_record(const Record& record);
    // Appends a blank record / the given record and moves to it. A failed
    // append (the index cannot take the record) leaves both files as they were.
    ErrorCode append_blank();
    ErrorCode append(const Record& record);
    // Removes every record marked deleted, then rebuilds the index: the
    // packed table and index are written beside the old ones and renamed
    // over them, so a kill at any point leaves one table whole. Refused with
    // InUse while another handle has the table open (its record numbers would
    // then name other records) or the calculation engine holds it for a run;
    // the deleted records stay for a later pack.
    ErrorCode pack();
    // Removes `count` records starting at record `first` (1-based); all
    // records when count reaches past the end. Then rebuilds the index.
    // Written and refused as pack is.
    ErrorCode zap(std::int64_t first = 1, std::int64_t count = INT64_MAX);

    // --- Locks (fcntl, advisory; released by unlock and at close) -----------
    ErrorCode lock_file();
    ErrorCode lock_record(std::int64_t recno);
    void unlock();

    // --- Production index ---------------------------------------------------
    bool has_index() const { return index_ != nullptr; }
    std::vector<TagInfo> tags() const;
    // Selects a tag by name (case ignored); "" selects natural order.
    ErrorCode select_tag(std::string_view name);
    std::string selected_tag() const; // "" when natural order
    // Seeks a key in the selected tag: the first key that begins with `key`.
    SeekResult seek(std::string_view key);
    // From the current record, the next record in tag order whose key begins
    // with the key of the last seek (or `key` when given).
    SeekResult seek_next();
    SeekResult seek_next(std::string_view key);
    // Replaces the production index by one with these tags, built from the records.
    ErrorCode create_index(const std::vector<TagInfo>& tags);
    // Opens the production index (when the table was opened without it).
    ErrorCode open_index();
    // Rebuilds every tag from the records.
    ErrorCode reindex();
    // Ok, IndexMissing, IndexDamaged (unreadable) or IndexStale (keys differ).
    ErrorCode check_index();

    // --- Expressions -------------------------------------------------------
    // Parses an expression against this table; nullptr when it does not parse.
    std::unique_ptr<Expression> parse(std::string_view text) const;
    // The same, kept with the table: a text is parsed once and the parse served again for as
    // long as the table keeps its structure (it does while open), so callers that evaluate the
    // same expressions on many records pay for the parse once. A text that does not parse gives
    // nullptr every time. The table keeps a bounded number of texts.
    std::shared_ptr<const Expression> parsed(std::string_view text) const;

    // One entry of a tag: the key bytes of a record in the tag, and the record's number.
    struct TagEntry {
        std::string key;
        std::int64_t record_number = 0;
    };
    // The selected tag's entries in the order a walk of the tag visits them (a descending tag's
    // from its greatest key), read in one walk of the index: the order of a visit in tag order
    // without a move per record (OrderedScan, ordered_scan.h). With `after`, only the entries a
    // walk would visit after that one, whether or not the tag still holds it. IndexMissing when
    // no tag is selected; what was read before a damaged node is kept.
    ErrorCode tag_entries(std::vector<TagEntry>& out, const TagEntry* after = nullptr);

    // The record numbers of the records that `filter` admits ("" = all,
    // deleted ones included), ordered by `key` as an index tag would order
    // them (raw key bytes, then record number). Reads the file once and
    // writes nothing: an ordered visit that leaves the files as they are.
    ErrorCode sorted_record_numbers(std::string_view key, std::string_view filter, std::vector<std::int64_t>& out);

private:
    Table(Storage& storage, std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure, std::string path,
          bool read_only);

    ErrorCode take_share_lock(AccessMode access);
    std::optional<Record> read_at(std::int64_t recno);
    ErrorCode store(const Record& old_record, const Record& new_record);
    ErrorCode write_header_count(std::uint32_t count);
    ErrorCode append_bytes(const Record& record);
    // Moves to a record; `key` is its key in the selected tag when known.
    ErrorCode position_on(std::int64_t recno, const std::string* key = nullptr);
    ErrorCode lock_range_for_write(std::int64_t recno, bool& temporary);
    void release_write_lock(std::int64_t recno, bool temporary);
    ErrorCode rewrite_keeping(const std::function<bool(const Record&)>& keep);
    ErrorCode replace_with_packed(const std::vector<Record>& kept_records);
    ErrorCode rebuild_after_rewrite(const std::vector<Record>* kept_records = nullptr);
    ErrorCode index_change(const Record* old_record, const Record* new_record);
    SeekResult position_from_index(bool found, std::int64_t recno, const std::string* key = nullptr);
    ErrorCode tag_top(bool last);
    ErrorCode tag_skip(std::int64_t n);
    const std::string& current_key();
    ErrorCode open_index_file(bool writable);
    ErrorCode load_records(std::vector<Record>& out);
    ErrorCode read_counted_range(std::int64_t first, std::int64_t count, std::vector<Record>& out);

    Storage& storage_;
    std::unique_ptr<FileIo> file_;
    std::shared_ptr<const Structure> structure_;
    std::string path_;
    std::string index_path_;
    bool read_only_ = false;
    AccessMode access_ = AccessMode::Shared;
    bool share_locked_ = false;

    std::int64_t recno_ = 0;
    std::int64_t known_count_ = 0; // the record count last read from the header
    bool eof_ = true;
    bool bof_ = true;

    bool file_locked_ = false;
    std::vector<std::int64_t> locked_records_;

    std::unique_ptr<CompoundIndex> index_;
    int selected_tag_ = -1;
    // The key of the current record in the selected tag, made when a walk in tag order first
    // needs it (see current_key()): selecting a tag and going to a record are mostly followed by
    // a seek, which needs none.
    std::string current_key_;
    bool current_key_made_ = true;
    std::string seek_key_; // key of the last seek

    // One text parsed by `parsed`, with the structure it was parsed against: a parse holds
    // field positions, so it is served only to the same structure and the same text.
    struct ParsedText {
        std::shared_ptr<const Structure> structure;
        std::string text;
        std::shared_ptr<const Expression> expression; // nullptr: the text does not parse
    };
    mutable std::vector<ParsedText> parsed_;
};

} // namespace tevra::dbf
