// Table: the production index — opening and creating it, tag selection,
// navigation and seeks in tag order, upkeep on every write, reindex and check.
#include "tevra/dbf/table.h"

#include "index/compound_index.h"
#include "tevra/dbf/expression.h"

#include <algorithm>
#include <tuple>

namespace tevra::dbf {

std::unique_ptr<Expression> Table::parse(std::string_view text) const
{
    return Expression::parse(structure_, text);
}

std::shared_ptr<const Expression> Table::parsed(std::string_view text) const
{
    // A few texts per table are usual (captions, filters); an unusual caller with many distinct
    // texts starts the list afresh rather than growing it without end.
    constexpr std::size_t kMaxParsedTexts = 64;
    for (const ParsedText& known : parsed_)
        if (known.structure == structure_ && known.text == text)
            return known.expression;
    if (parsed_.size() >= kMaxParsedTexts)
        parsed_.clear();
    std::shared_ptr<const Expression> expression = Expression::parse(structure_, text);
    parsed_.push_back(ParsedText{structure_, std::string(text), expression});
    return expression;
}

ErrorCode Table::load_records(std::vector<Record>& out)
{
    return read_counted_range(1, record_count(), out);
}

ErrorCode Table::read_all_records(std::vector<Record>& out)
{
    const ErrorCode code = load_records(out);
    if (code != ErrorCode::Ok)
        out.clear();
    return code;
}

// Resolves index_path_ through storage_, reporting IndexMissing when nothing is found and
// IndexDamaged when the file will not open. On success index_path_ keeps the resolved path.
// selected_tag_ is reset because tag numbers belong to whichever index was open before.
ErrorCode Table::open_index_file(bool writable)
{
    std::string path = storage_.find(index_path_);
    if (path.empty())
        return ErrorCode::IndexMissing;
    auto file = storage_.open(path, writable);
    if (!file)
        return ErrorCode::IndexDamaged;
    index_path_ = path;
    selected_tag_ = -1;
    return CompoundIndex::open(std::move(file), structure_, index_);
}

// Does nothing if an index is already open. Otherwise the index opens writable unless the table is
// read-only.
ErrorCode Table::open_index()
{
    if (index_)
        return ErrorCode::Ok;
    return open_index_file(!read_only_);
}

ErrorCode Table::create_index(const std::vector<TagInfo>& tags)
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    ErrorCode code = CompoundIndex::check_tags(*structure_, tags);
    if (code != ErrorCode::Ok)
        return code;
    std::vector<Record> records;
    code = load_records(records);
    if (code != ErrorCode::Ok)
        return code;
    // Readers of the file being replaced must see that it changed.
    std::uint32_t previous_stamp = 0;
    if (std::string old_path = storage_.find(index_path_); !old_path.empty())
        if (auto old_file = storage_.open(old_path, false))
            previous_stamp = CompoundIndex::stamp_of(*old_file);
    index_.reset();
    selected_tag_ = -1;
    auto file = storage_.create(index_path_);
    if (!file)
        return ErrorCode::CreateFailed;
    return CompoundIndex::create(std::move(file), structure_, tags, records, index_, previous_stamp);
}

// Needs an open, writable index. It rebuilds every tag from the records read back from the file.
ErrorCode Table::reindex()
{
    if (!index_)
        return ErrorCode::IndexMissing;
    if (read_only_)
        return ErrorCode::ReadOnly;
    std::vector<Record> records;
    ErrorCode code = load_records(records);
    if (code == ErrorCode::Ok)
        code = index_->rebuild(records);
    return code;
}

// The index of the rewritten file: built from the records the rewrite kept
// when it has them in memory (renumbered from 1), else read from the file.
ErrorCode Table::rebuild_after_rewrite(const std::vector<Record>* kept_records)
{
    // With no index open there is nothing to rebuild, and the call succeeds.
    if (!index_)
        return ErrorCode::Ok;
    if (!kept_records)
        return reindex();
    return index_->rebuild(*kept_records);
}

namespace {

// One entry the records call for: the key lies in the list of every record's key.
struct ExpectedEntry {
    // Points into check_index's keys vector. That vector is sized once before any entry is made,
    // so the pointer stays valid for the whole check.
    const std::string* key;
    std::int64_t recno;
};

// Orders by key bytes, then by record number, which is the order the index keeps its entries in.
bool expected_before(const ExpectedEntry& a, const ExpectedEntry& b)
{
    return *a.key != *b.key ? *a.key < *b.key : a.recno < b.recno;
}

} // namespace

// Each record's key is made once per tag: the entries expected and a unique tag's choice of the
// record that holds a key are read from the same list. Records are visited in their order, so
// a tag whose keys rise with the record number (the usual identifier tags) needs no sort.
ErrorCode Table::check_index()
{
    if (!index_)
        return ErrorCode::IndexMissing;
    std::vector<Record> records;
    ErrorCode code = load_records(records);
    if (code != ErrorCode::Ok)
        return code;
    // Both vectors are reused for every tag. A record not admitted by the current tag keeps the
    // key from an earlier tag, so admitted[] must be checked before any entry of keys is trusted.
    std::vector<std::string> keys(records.size());
    std::vector<char> admitted(records.size());
    std::vector<IndexEntry> stored;
    std::vector<ExpectedEntry> expected;
    for (int t = 0; t < index_->tag_count(); ++t) {
        // Any failure reading a tag is reported as IndexDamaged, whatever code read_all gave.
        if (index_->read_all(t, stored) != ErrorCode::Ok)
            return ErrorCode::IndexDamaged;
        expected.clear();
        for (std::size_t r = 0; r < records.size(); ++r) {
            admitted[r] = index_->admits(t, records[r]);
            if (!admitted[r])
                continue;
            keys[r] = index_->key_of(t, records[r]);
            expected.push_back(ExpectedEntry{&keys[r], records[r].record_number()});
        }
        // The sort runs only when needed. It is stable, so equal entries keep record order.
        if (!std::is_sorted(expected.begin(), expected.end(), expected_before))
            std::stable_sort(expected.begin(), expected.end(), expected_before);
        // After std::unique, each key keeps its lowest record number. A stored entry at the same
        // position is then accepted if it names another record that is admitted and has that key.
        // Example: records 3 and 7 both have key "AB". Expected holds ("AB",3). A stored ("AB",7)
        // turns that into ("AB",7), so the comparison below passes.
        if (index_->tag(t).unique) {
            // One entry per key, naming any record that has the key.
            auto last = std::unique(expected.begin(), expected.end(),
                                    [](const ExpectedEntry& a, const ExpectedEntry& b) { return *a.key == *b.key; });
            expected.erase(last, expected.end());
            for (std::size_t i = 0; i < stored.size() && i < expected.size(); ++i) {
                const IndexEntry& s = stored[i];
                // This may wrap for a record number below 1. It is used only after the range check
                // in the next condition short-circuits.
                const auto at = static_cast<std::size_t>(s.recno - 1);
                bool holds = s.recno >= 1 && s.recno <= static_cast<std::int64_t>(records.size()) && admitted[at] &&
                             keys[at] == s.key;
                if (holds)
                    expected[i].recno = s.recno;
            }
        }
        // A missing or extra entry in any tag makes the whole check report IndexStale.
        if (stored.size() != expected.size())
            return ErrorCode::IndexStale;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (stored[i].key != *expected[i].key || stored[i].recno != expected[i].recno)
                return ErrorCode::IndexStale;
    }
    return ErrorCode::Ok;
}

// Either record pointer may be null, as the index's update receives them. orphaned collects pairs
// of tag number and key.
ErrorCode Table::index_change(const Record* old_record, const Record* new_record)
{
    if (!index_)
        return ErrorCode::Ok;
    std::vector<std::pair<int, std::string>> orphaned;
    ErrorCode code = index_->update(old_record, new_record, orphaned);
    if (orphaned.empty())
        return code;
    // A unique tag lost the record of a key: the first other record with
    // that key (if any) takes its place.
    std::vector<Record> records;
    if (ErrorCode read = load_records(records); read != ErrorCode::Ok)
        return read;
    // Records are scanned in record-number order, skipping the record being changed. The
    // lowest-numbered other admitted record with the key is chosen.
    for (const auto& [tag, key] : orphaned) {
        for (const Record& r : records) {
            if (r.record_number() == old_record->record_number() || !index_->admits(tag, r) ||
                index_->key_of(tag, r) != key)
                continue;
            ErrorCode added = index_->add_entry(tag, key, r.record_number());
            // code keeps the first failure. An error from update takes precedence over one from
            // add_entry.
            if (code == ErrorCode::Ok)
                code = added;
            break;
        }
    }
    return code;
}

// Empty when no index is open, in the index's own tag order.
std::vector<TagInfo> Table::tags() const
{
    std::vector<TagInfo> out;
    if (index_)
        for (int t = 0; t < index_->tag_count(); ++t)
            out.push_back(index_->tag(t));
    return out;
}

// A name that is empty or all spaces clears the selection even with no index open, returning the
// table to record order. Any other name is passed to find_tag untrimmed.
ErrorCode Table::select_tag(std::string_view name)
{
    std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        selected_tag_ = -1;
        return ErrorCode::Ok;
    }
    if (!index_)
        return ErrorCode::IndexMissing;
    int tag = index_->find_tag(name);
    if (tag < 0)
        return ErrorCode::TagName;
    selected_tag_ = tag;
    // Marks the current record's key as not made, so it is rebuilt for the new tag. This is
    // skipped at end of file, where there is no current record.
    if (!eof_)
        current_key_made_ = false;
    return ErrorCode::Ok;
}

std::string Table::selected_tag() const
{
    // Empty when no tag is selected or no index is open.
    return selected_tag_ >= 0 && index_ ? index_->tag(selected_tag_).name : "";
}

SeekResult Table::position_from_index(bool found, std::int64_t recno, const std::string* key)
{
    // A recno of 0 means the index had no entry. That case, and a failure to position, both park
    // the table past the end. Example: with 10 records, recno_ becomes 11 and eof_ is set.
    if (recno <= 0 || position_on(recno, key) != ErrorCode::Ok) {
        recno_ = record_count() + 1;
        eof_ = true;
        return SeekResult::Eof;
    }
    return found ? SeekResult::Found : SeekResult::After;
}

ErrorCode Table::tag_top(bool last)
{
    bool descending = index_->tag(selected_tag_).descending;
    std::optional<IndexEntry> entry;
    // Reads the index's last entry when exactly one of last and descending holds. Example: top of
    // a descending tag, last=false and descending=true, reads the last stored entry.
    ErrorCode code = index_->first(selected_tag_, last != descending, entry);
    if (code != ErrorCode::Ok) {
        recno_ = record_count() + 1;
        eof_ = true;
        return code;
    }
    // An empty tag sets bof_ as well as eof_.
    bof_ = !entry;
    if (!entry) {
        recno_ = record_count() + 1;
        eof_ = true;
        return ErrorCode::Ok;
    }
    return position_on(entry->recno, &entry->key);
}

ErrorCode Table::tag_skip(std::int64_t n)
{
    bool descending = index_->tag(selected_tag_).descending;
    // From end of file a forward skip stays put. A backward skip first lands on the bottom entry,
    // which counts as one step. Example: n=-3 becomes tag_top(true), then two steps back.
    if (eof_) {
        if (n >= 0)
            return ErrorCode::Ok;
        ErrorCode code = tag_top(true);
        if (code != ErrorCode::Ok || eof_)
            return code;
        ++n;
    }
    bof_ = false;
    bool forward = n > 0;
    for (std::int64_t i = 0; i < (forward ? n : -n); ++i) {
        std::optional<IndexEntry> next;
        // Each step is anchored on the current key and record number, not on a position held
        // inside the index.
        ErrorCode code = index_->step(selected_tag_, IndexEntry{current_key(), recno_}, forward != descending, next);
        if (code != ErrorCode::Ok) {
            recno_ = record_count() + 1;
            eof_ = true;
            return code;
        }
        // Running off the end goes to end of file. Running off the start sets bof_ and stays on
        // the first entry.
        if (!next) {
            if (forward) {
                recno_ = record_count() + 1;
                eof_ = true;
            } else {
                bof_ = true;
            }
            return ErrorCode::Ok;
        }
        code = position_on(next->recno, &next->key);
        if (code != ErrorCode::Ok)
            return code;
    }
    return ErrorCode::Ok;
}

ErrorCode Table::tag_entries(std::vector<TagEntry>& out, const TagEntry* after)
{
    out.clear();
    if (!index_ || selected_tag_ < 0)
        return ErrorCode::IndexMissing;
    std::vector<IndexEntry> entries;
    // A read error is returned, but whatever entries were read are still filtered and returned.
    const ErrorCode code = index_->read_all(selected_tag_, entries);
    // The index keeps its entries ascending by key bytes, then record number; a descending tag is
    // walked from its end.
    const bool descending = index_->tag(selected_tag_).descending;
    if (descending)
        std::reverse(entries.begin(), entries.end());
    auto follows = [&](const IndexEntry& entry) {
        const auto mine = std::tie(entry.key, entry.recno);
        const auto theirs = std::tie(after->key, after->record_number);
        // Keeps only entries strictly past after in tag order, comparing key and then record
        // number as a tuple.
        return descending ? mine < theirs : theirs < mine;
    };
    for (IndexEntry& entry : entries)
        if (after == nullptr || follows(entry))
            out.push_back(TagEntry{std::move(entry.key), entry.recno});
    return code;
}

SeekResult Table::seek(std::string_view key)
{
    if (!index_ || selected_tag_ < 0)
        return SeekResult::Eof;
    // Kept in seek_key_ so seek_next can test later entries against the same key.
    seek_key_ = index_->seek_key(selected_tag_, key);
    std::optional<IndexEntry> entry;
    if (!index_->tag(selected_tag_).descending) {
        if (index_->lower_bound(selected_tag_, seek_key_, false, entry) != ErrorCode::Ok)
            return SeekResult::Eof;
    } else {
        // Walking backwards: the last entry that does not sort after the key.
        std::optional<IndexEntry> after;
        if (index_->lower_bound(selected_tag_, seek_key_, true, after) != ErrorCode::Ok)
            return SeekResult::Eof;
        // When no entry sorts after the key, the index's last entry is taken.
        ErrorCode code =
            after ? index_->step(selected_tag_, *after, false, entry) : index_->first(selected_tag_, true, entry);
        if (code != ErrorCode::Ok)
            return SeekResult::Eof;
    }
    if (!entry)
        return position_from_index(false, 0);
    // A match is a prefix match. Example: seeking "AB" finds key "ABC".
    bool found = entry->key.compare(0, seek_key_.size(), seek_key_) == 0;
    return position_from_index(found, entry->recno, &entry->key);
}

SeekResult Table::seek_next(std::string_view key)
{
    if (!index_ || selected_tag_ < 0)
        return SeekResult::Eof;
    // Continues from the current record rather than from the top of the tag.
    seek_key_ = index_->seek_key(selected_tag_, key);
    return seek_next();
}

// Moves one entry on in tag order. It reports Found only while that entry still begins with the
// last seek key, and returns Eof at end of file.
SeekResult Table::seek_next()
{
    if (!index_ || selected_tag_ < 0 || eof_)
        return SeekResult::Eof;
    bool descending = index_->tag(selected_tag_).descending;
    std::optional<IndexEntry> next;
    if (index_->step(selected_tag_, IndexEntry{current_key(), recno_}, !descending, next) != ErrorCode::Ok)
        return SeekResult::Eof;
    if (!next)
        return position_from_index(false, 0);
    bool found = next->key.compare(0, seek_key_.size(), seek_key_) == 0;
    return position_from_index(found, next->recno, &next->key);
}

} // namespace tevra::dbf
