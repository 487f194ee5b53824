// Table: open, create, navigation in natural order, reading and writing
// records, append, pack, zap and locks. Index upkeep is in table_index.cpp.
#include "tevra/dbf/table.h"

#include "tevra/dbf/field_value.h"
#include "index/compound_index.h"
#include "lock_layout.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <cmath>

namespace tevra::dbf {
namespace {

bool has_extension(const std::string& name)
{
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < name.size();
}

bool has_dbf_extension(const std::string& name)
{
    return name.size() >= 4 && asciiToUpper(name.substr(name.size() - 4)) == ".DBF";
}

// The .cdx path beside a .dbf path, in the same letter case as its extension.
std::string index_path_for(const std::string& dbf_path)
{
    std::size_t dot = dbf_path.rfind('.');
    std::string base = dbf_path.substr(0, dot);
    bool upper = dot + 1 < dbf_path.size() && dbf_path[dot + 1] >= 'A' && dbf_path[dot + 1] <= 'Z';
    return base + (upper ? ".CDX" : ".cdx");
}

void set_error(ErrorCode* error, ErrorCode code)
{
    if (error)
        *error = code;
}

// The table's structure from its header, checked against the file's size. The size is read
// after the header: an append writes its record before the count, so a count read first never
// exceeds the size read after it, however many records another process appends meanwhile.
ErrorCode read_structure(FileIo& file, Structure& structure)
{
    std::string head(32, '\0');
    if (!file.read_exact(0, head.data(), head.size()))
        return ErrorCode::NotDataFile;
    std::size_t header_length = read_u16(head.data() + 8);
    std::string header(std::max<std::size_t>(header_length, 32), '\0');
    std::size_t got = file.read_at(0, header.data(), header.size());
    header.resize(got);
    return parse_header(header, file.size(), structure);
}

} // namespace

Table::Table(Storage& storage, std::unique_ptr<FileIo> file, std::shared_ptr<const Structure> structure,
             std::string path, bool read_only)
    : storage_(storage),
      file_(std::move(file)),
      structure_(std::move(structure)),
      path_(std::move(path)),
      read_only_(read_only)
{
    index_path_ = index_path_for(path_);
}

Table::~Table()
{
    unlock();
    if (share_locked_)
        file_->unlock(kShareByte, 1);
}

ErrorCode Table::take_share_lock(AccessMode access)
{
    access_ = access;
    if (read_only_)
        return ErrorCode::Ok;
    // Writers share the byte; a deny-write open needs it alone.
    if (!file_->lock(kShareByte, 1, access == AccessMode::DenyWrite))
        return ErrorCode::AccessDenied;
    share_locked_ = true;
    return ErrorCode::Ok;
}

std::unique_ptr<Table> Table::open(const std::string& name, const OpenOptions& options, ErrorCode* error,
                                   Storage& storage)
{
    // A name with an extension is taken as it is when that file exists;
    // otherwise ".dbf" is added (scheme names may hold dots themselves).
    std::string path = has_extension(name) ? storage.find(name) : std::string();
    if (path.empty())
        path = storage.find(name + ".dbf");
    if (path.empty()) {
        set_error(error, ErrorCode::OpenFailed);
        return nullptr;
    }
    auto file = storage.open(path, !options.read_only);
    if (!file) {
        set_error(error, ErrorCode::OpenFailed);
        return nullptr;
    }
    auto structure = std::make_shared<Structure>();
    ErrorCode code = read_structure(*file, *structure);
    if (code == ErrorCode::NotDataFile) {
        // Another writer may have been between its steps (a refused append puts the file back
        // shorter before the count): read once more while no append can run. A header that
        // still disagrees with the file is damaged.
        const bool appends_held = lock_shared_with_retry(*file, kLockBase, 1);
        code = read_structure(*file, *structure);
        if (appends_held)
            file->unlock(kLockBase, 1);
    }
    if (code != ErrorCode::Ok) {
        set_error(error, code);
        return nullptr;
    }
    std::unique_ptr<Table> table(new Table(storage, std::move(file), structure, path, options.read_only));
    code = table->take_share_lock(options.access);
    if (code != ErrorCode::Ok) {
        set_error(error, code);
        return nullptr;
    }
    if (options.open_index && !storage.find(table->index_path_).empty()) {
        code = table->open_index_file(!options.read_only);
        if (code != ErrorCode::Ok) {
            set_error(error, code);
            return nullptr;
        }
    }
    // Natural order (no tag is selected yet): record 1 of a counted table, or the end of an
    // empty one, is always there to go to.
    static_cast<void>(table->top());
    set_error(error, ErrorCode::Ok);
    return table;
}

std::unique_ptr<Table> Table::create(const std::string& name, const std::vector<FieldSpec>& fields,
                                     const std::vector<TagInfo>& tags, ErrorCode* error, Storage& storage)
{
    ErrorCode code = check_field_specs(fields);
    if (code != ErrorCode::Ok) {
        set_error(error, code);
        return nullptr;
    }
    std::string path = has_dbf_extension(name) ? name : name + ".dbf";
    auto structure = std::make_shared<Structure>(structure_from_specs(fields));
    auto file = storage.create(path);
    if (!file) {
        set_error(error, ErrorCode::CreateFailed);
        return nullptr;
    }
    std::string bytes = build_header(*structure, 0);
    bytes.push_back(kEndOfFile);
    if (!file->write_at(0, bytes.data(), bytes.size())) {
        set_error(error, ErrorCode::WriteFailed);
        return nullptr;
    }
    std::unique_ptr<Table> table(new Table(storage, std::move(file), structure, path, false));
    code = table->take_share_lock(AccessMode::Shared);
    if (code == ErrorCode::Ok) {
        // A stale index of an earlier table of that name must not survive.
        std::string old_index = storage.find(table->index_path_);
        if (!old_index.empty())
            storage.remove(old_index);
        if (!tags.empty())
            code = table->create_index(tags);
    }
    if (code != ErrorCode::Ok) {
        set_error(error, code);
        return nullptr;
    }
    // Natural order (no tag is selected yet): record 1 of a counted table, or the end of an
    // empty one, is always there to go to.
    static_cast<void>(table->top());
    set_error(error, ErrorCode::Ok);
    return table;
}

std::int64_t Table::record_count()
{
    known_count_ = 0;
    char count[4];
    if (!file_->read_exact(kRecordCountOffset, count, 4))
        return 0;
    std::int64_t n = read_u32(count);
    // Never trust a count the file cannot hold (another writer may be mid-append).
    std::uint64_t size = file_->size();
    std::uint64_t room = size > static_cast<std::uint64_t>(structure_->header_length)
                             ? (size - static_cast<std::uint64_t>(structure_->header_length)) /
                                   static_cast<std::uint64_t>(structure_->record_length)
                             : 0;
    known_count_ = std::min<std::int64_t>(n, static_cast<std::int64_t>(room));
    return known_count_;
}

ErrorCode Table::check_file()
{
    char count[4];
    if (!file_->read_exact(kRecordCountOffset, count, 4))
        return ErrorCode::NotDataFile;
    const std::uint64_t expected =
        static_cast<std::uint64_t>(structure_->header_length) +
        static_cast<std::uint64_t>(read_u32(count)) * static_cast<std::uint64_t>(structure_->record_length);
    const std::uint64_t size = file_->size();
    return size == expected || size == expected + 1 ? ErrorCode::Ok : ErrorCode::NotDataFile;
}

std::optional<Record> Table::read_at(std::int64_t recno)
{
    if (recno < 1)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(structure_->record_length), ' ');
    std::uint64_t offset =
        static_cast<std::uint64_t>(structure_->header_length) +
        static_cast<std::uint64_t>(recno - 1) * static_cast<std::uint64_t>(structure_->record_length);
    if (!file_->read_exact(offset, bytes.data(), bytes.size()))
        return std::nullopt;
    return Record(structure_, std::move(bytes), recno);
}

// Records [first, first + count) of those counted, in one read; the whole records before a cut
// when the file is shorter than the count said.
ErrorCode Table::read_counted_range(std::int64_t first, std::int64_t count, std::vector<Record>& out)
{
    out.clear();
    const auto length = static_cast<std::size_t>(structure_->record_length);
    std::string bytes(static_cast<std::size_t>(count) * length, ' ');
    const std::uint64_t offset = static_cast<std::uint64_t>(structure_->header_length) +
                                 static_cast<std::uint64_t>(first - 1) * static_cast<std::uint64_t>(length);
    const std::size_t got = file_->read_at(offset, bytes.data(), bytes.size());
    const std::size_t whole = got / length;
    out.reserve(whole);
    for (std::size_t r = 0; r < whole; ++r)
        out.emplace_back(structure_, bytes.substr(r * length, length), first + static_cast<std::int64_t>(r));
    return got == bytes.size() ? ErrorCode::Ok : ErrorCode::ReadFailed;
}

ErrorCode Table::read_records(std::int64_t first, std::int64_t count, std::vector<Record>& out)
{
    out.clear();
    if (first < 1 || count < 1)
        return ErrorCode::Ok;
    if (count > known_count_ - first + 1)
        record_count(); // another program may have appended since
    const std::int64_t available = known_count_ - first + 1;
    return available < 1 ? ErrorCode::Ok : read_counted_range(first, std::min(count, available), out);
}

ErrorCode Table::position_on(std::int64_t recno, const std::string* key)
{
    // Beyond the count last read: another program may have appended since.
    if (recno > known_count_)
        record_count();
    if (recno < 1 || recno > known_count_) {
        recno_ = known_count_ + 1;
        eof_ = true;
        return ErrorCode::RecordNumber;
    }
    recno_ = recno;
    eof_ = false;
    bof_ = false;
    if (key) {
        current_key_ = *key;
        current_key_made_ = true;
    } else {
        current_key_made_ = false;
    }
    return ErrorCode::Ok;
}

const std::string& Table::current_key()
{
    if (!current_key_made_) {
        std::optional<Record> record = selected_tag_ >= 0 && index_ ? read_at(recno_) : std::nullopt;
        current_key_ = record ? index_->key_of(selected_tag_, *record) : std::string();
        current_key_made_ = true;
    }
    return current_key_;
}

ErrorCode Table::top()
{
    if (selected_tag_ >= 0 && index_)
        return tag_top(false);
    std::int64_t count = record_count();
    bof_ = count == 0;
    if (count == 0) {
        recno_ = 1;
        eof_ = true;
        return ErrorCode::Ok;
    }
    return position_on(1);
}

ErrorCode Table::bottom()
{
    if (selected_tag_ >= 0 && index_)
        return tag_top(true);
    std::int64_t count = record_count();
    if (count == 0) {
        recno_ = 1;
        eof_ = bof_ = true;
        return ErrorCode::Ok;
    }
    return position_on(count);
}

ErrorCode Table::skip(std::int64_t n)
{
    if (selected_tag_ >= 0 && index_)
        return tag_skip(n);
    // A step within the count last read needs no look at the header; at the
    // end, and from it, the count is read anew so that appends are seen.
    if (eof_)
        record_count();
    if ((eof_ ? known_count_ + 1 : recno_) + n > known_count_)
        record_count();
    const std::int64_t count = known_count_;
    std::int64_t target = (eof_ ? count + 1 : recno_) + n;
    if (target < 1) {
        bof_ = true;
        if (count == 0) {
            eof_ = true;
            return ErrorCode::Ok;
        }
        const ErrorCode code = position_on(1);
        bof_ = true;
        return code;
    }
    bof_ = false;
    if (target > count) {
        recno_ = count + 1;
        eof_ = true;
        return ErrorCode::Ok;
    }
    return position_on(target);
}

ErrorCode Table::go(std::int64_t recno)
{
    record_count();
    return position_on(recno);
}

std::string Table::field_text(int i)
{
    if (eof_ || i < 0 || i >= field_count())
        return "";
    const FieldInfo& f = field(i);
    std::string bytes(static_cast<std::size_t>(f.length), ' ');
    std::uint64_t offset =
        static_cast<std::uint64_t>(structure_->header_length) +
        static_cast<std::uint64_t>(recno_ - 1) * static_cast<std::uint64_t>(structure_->record_length) +
        static_cast<std::uint64_t>(f.offset);
    if (!file_->read_exact(offset, bytes.data(), bytes.size()))
        return "";
    return bytes;
}

double Table::field_number(int i)
{
    return parse_number(field_text(i)).value_or(0.0);
}

std::int64_t Table::field_int(int i)
{
    double value = field_number(i);
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<std::int64_t>(std::trunc(value));
}

bool Table::field_true(int i)
{
    std::string text = field_text(i);
    return !text.empty() && logical_true(text[0]);
}

bool Table::deleted()
{
    auto record = read_record();
    return record && record->deleted();
}

std::optional<Record> Table::read_record()
{
    if (eof_)
        return std::nullopt;
    return read_at(recno_);
}

ErrorCode Table::lock_range_for_write(std::int64_t recno, bool& temporary)
{
    temporary = false;
    if (read_only_)
        return ErrorCode::ReadOnly;
    if (file_locked_)
        return ErrorCode::Ok;
    for (std::int64_t r : locked_records_)
        if (r == recno)
            return ErrorCode::Ok;
    if (!lock_with_retry(*file_, kLockBase + static_cast<std::uint64_t>(recno), 1))
        return ErrorCode::Locked;
    temporary = true;
    return ErrorCode::Ok;
}

void Table::release_write_lock(std::int64_t recno, bool temporary)
{
    if (temporary)
        file_->unlock(kLockBase + static_cast<std::uint64_t>(recno), 1);
}

ErrorCode Table::store(const Record& old_record, const Record& new_record)
{
    bool temporary = false;
    ErrorCode code = lock_range_for_write(old_record.record_number(), temporary);
    if (code != ErrorCode::Ok)
        return code;
    std::uint64_t offset = static_cast<std::uint64_t>(structure_->header_length) +
                           static_cast<std::uint64_t>(old_record.record_number() - 1) *
                               static_cast<std::uint64_t>(structure_->record_length);
    const std::string& bytes = new_record.bytes();
    if (!file_->write_at(offset, bytes.data(), bytes.size()))
        code = ErrorCode::WriteFailed;
    if (code == ErrorCode::Ok) {
        Record stored(structure_, bytes, old_record.record_number());
        code = index_change(&old_record, &stored);
        if (selected_tag_ >= 0 && index_)
            current_key_ = index_->key_of(selected_tag_, stored);
        current_key_made_ = true;
    }
    release_write_lock(old_record.record_number(), temporary);
    return code;
}

ErrorCode Table::write_field(int i, std::string_view text)
{
    if (i < 0 || i >= field_count())
        return ErrorCode::FieldName;
    auto old_record = read_record();
    if (!old_record)
        return eof_ ? ErrorCode::NoCurrentRecord : ErrorCode::ReadFailed;
    Record new_record = *old_record;
    ErrorCode code = new_record.set_text(i, text);
    if (code != ErrorCode::Ok)
        return code;
    return store(*old_record, new_record);
}

ErrorCode Table::write_number(int i, double value)
{
    if (i < 0 || i >= field_count())
        return ErrorCode::FieldName;
    auto old_record = read_record();
    if (!old_record)
        return eof_ ? ErrorCode::NoCurrentRecord : ErrorCode::ReadFailed;
    Record new_record = *old_record;
    ErrorCode code = new_record.set_number(i, value);
    if (code != ErrorCode::Ok)
        return code;
    return store(*old_record, new_record);
}

ErrorCode Table::set_deleted(bool deleted)
{
    auto old_record = read_record();
    if (!old_record)
        return eof_ ? ErrorCode::NoCurrentRecord : ErrorCode::ReadFailed;
    Record new_record = *old_record;
    new_record.set_deleted(deleted);
    return store(*old_record, new_record);
}

ErrorCode Table::write_record(const Record& record)
{
    if (record.bytes().size() != static_cast<std::size_t>(structure_->record_length))
        return ErrorCode::FieldType;
    auto old_record = read_record();
    if (!old_record)
        return eof_ ? ErrorCode::NoCurrentRecord : ErrorCode::ReadFailed;
    return store(*old_record, record);
}

ErrorCode Table::write_header_count(std::uint32_t count)
{
    char head[8];
    if (!file_->read_exact(0, head, 8))
        return ErrorCode::ReadFailed;
    stamp_today(head + 1);
    write_u32(head + 4, count);
    if (!file_->write_at(0, head, 8))
        return ErrorCode::WriteFailed;
    return ErrorCode::Ok;
}

ErrorCode Table::append_bytes(const Record& record)
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    if (record.bytes().size() != static_cast<std::size_t>(structure_->record_length))
        return ErrorCode::FieldType;
    bool temporary = !file_locked_;
    if (temporary && !lock_with_retry(*file_, kLockBase, 1))
        return ErrorCode::Locked;
    ErrorCode code = check_file();
    if (code != ErrorCode::Ok) {
        if (temporary)
            file_->unlock(kLockBase, 1);
        return code;
    }
    std::int64_t count = record_count();
    std::uint64_t offset = static_cast<std::uint64_t>(structure_->header_length) +
                           static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(structure_->record_length);
    // What the append overwrites, to put back when the index refuses the record.
    const std::uint64_t old_size = file_->size();
    std::string old_head(8, '\0');
    std::string old_tail(static_cast<std::size_t>(old_size - offset), '\0');
    if (!file_->read_exact(0, old_head.data(), old_head.size()) ||
        !file_->read_exact(offset, old_tail.data(), old_tail.size()))
        code = ErrorCode::ReadFailed;
    std::string bytes = record.bytes();
    bytes.push_back(kEndOfFile);
    // The record goes first, the count after: a reader never sees a count
    // beyond the records written.
    if (code == ErrorCode::Ok && !file_->write_at(offset, bytes.data(), bytes.size()))
        code = ErrorCode::WriteFailed;
    if (code == ErrorCode::Ok)
        code = write_header_count(static_cast<std::uint32_t>(count + 1));
    if (code == ErrorCode::Ok)
        known_count_ = count + 1;
    if (code == ErrorCode::Ok) {
        Record stored(structure_, record.bytes(), count + 1);
        if (index_)
            index_->start_journal();
        code = index_change(nullptr, &stored);
        if (index_) {
            if (code != ErrorCode::Ok)
                index_->roll_back();
            index_->end_journal();
        }
        if (code == ErrorCode::Ok) {
            if (selected_tag_ >= 0 && index_)
                current_key_ = index_->key_of(selected_tag_, stored);
            current_key_made_ = true;
            recno_ = count + 1;
            eof_ = bof_ = false;
        }
    }
    if (code != ErrorCode::Ok && code != ErrorCode::ReadFailed) {
        // Neither file keeps a trace of the refused record.
        file_->truncate(old_size);
        file_->write_at(offset, old_tail.data(), old_tail.size());
        file_->write_at(0, old_head.data(), old_head.size());
        known_count_ = count;
    }
    if (temporary)
        file_->unlock(kLockBase, 1);
    return code;
}

ErrorCode Table::append_blank()
{
    return append_bytes(blank_record());
}

ErrorCode Table::append(const Record& record)
{
    return append_bytes(record);
}

// Pack and zap move records, so they run only on a table no other handle has
// open: another handle (another editor, another program) keeps record numbers
// that would then name other records. The shared lock every writable handle
// holds on the share byte tells: only with none but ours can ours become
// exclusive. The calculation engine holds each table of its run with a
// whole-file hold instead, which must be free too. Refused with InUse, the
// table stays as it is (pack's deleted records stay marked for a later pack).
//
// The rewritten table is written to a new file beside the old one, forced to
// the disk and renamed over it, so a kill at any point leaves either the old
// table or the new one, never a mix; the index is built for the kept records
// the same way. Killed between the two renames, the table is the new one and
// its old index no longer matches: the index check on opening finds that and
// rebuilds it.
ErrorCode Table::rewrite_keeping(const std::function<bool(const Record&)>& keep)
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    if (!file_->lock(kShareByte, 1, true))
        return ErrorCode::InUse;
    const bool held = file_->try_hold_whole_file();
    const bool temporary = !file_locked_;
    ErrorCode code = held ? ErrorCode::Ok : ErrorCode::InUse;
    if (code == ErrorCode::Ok && temporary && !lock_with_retry(*file_, kLockBase, kLockSpan))
        code = ErrorCode::Locked;
    const bool file_locked = code == ErrorCode::Ok;
    std::vector<Record> records;
    if (code == ErrorCode::Ok)
        code = check_file();
    if (code == ErrorCode::Ok)
        code = load_records(records);
    std::vector<Record> kept_records;
    bool any_removed = false;
    if (code == ErrorCode::Ok) {
        kept_records.reserve(records.size());
        for (const Record& record : records) {
            if (!keep(record)) {
                any_removed = true;
                continue;
            }
            kept_records.emplace_back(structure_, record.bytes(), static_cast<std::int64_t>(kept_records.size()) + 1);
        }
    }
    const bool locked_before = file_locked_;
    FileIo* const old_file = file_.get();
    if (code == ErrorCode::Ok && any_removed)
        code = replace_with_packed(kept_records);
    else if (code == ErrorCode::Ok)
        code = rebuild_after_rewrite(&kept_records); // nothing moves
    // A replaced file's locks and hold went with it; the one in place gets the
    // share lock of the table's access mode and the caller's file lock.
    if (file_.get() == old_file) {
        if (temporary && file_locked)
            file_->unlock(kLockBase, kLockSpan);
        if (held)
            file_->release_whole_file();
    }
    file_->lock(kShareByte, 1, access_ == AccessMode::DenyWrite);
    if (locked_before && !file_locked_)
        file_locked_ = lock_with_retry(*file_, kLockBase, kLockSpan);
    const ErrorCode moved = top();
    return code != ErrorCode::Ok ? code : moved;
}

ErrorCode Table::pack()
{
    return rewrite_keeping([](const Record& record) { return !record.deleted(); });
}

ErrorCode Table::replace_with_packed(const std::vector<Record>& kept_records)
{
    const auto base = static_cast<std::size_t>(structure_->header_length);
    std::string bytes(base, '\0');
    if (!file_->read_exact(0, bytes.data(), bytes.size()))
        return ErrorCode::ReadFailed;
    write_u32(bytes.data() + 4, static_cast<std::uint32_t>(kept_records.size()));
    bytes.reserve(base + kept_records.size() * static_cast<std::size_t>(structure_->record_length) + 1);
    for (const Record& record : kept_records)
        bytes += record.bytes();
    bytes.push_back(kEndOfFile);

    const std::string packed_path = path_ + ".packing";
    const std::string packed_index_path = index_path_ + ".packing";
    auto discard = [&](ErrorCode code) {
        storage_.remove(packed_path);
        if (index_)
            storage_.remove(packed_index_path);
        return code;
    };
    // What stands at the packing names (a kill's leftover, or a link someone put there) goes
    // first, and the files are made only where nothing stands: no link put there is followed.
    storage_.remove(packed_path);
    std::unique_ptr<FileIo> packed = storage_.create_new(packed_path);
    if (!packed)
        return ErrorCode::CreateFailed;
    if (!packed->write_at(0, bytes.data(), bytes.size()) || !packed->sync())
        return discard(ErrorCode::WriteFailed);

    std::unique_ptr<CompoundIndex> packed_index;
    const std::string tag_name = selected_tag();
    if (index_) {
        std::uint32_t previous_stamp = 0;
        if (auto old_index = storage_.open(index_path_, false))
            previous_stamp = CompoundIndex::stamp_of(*old_index);
        storage_.remove(packed_index_path);
        std::unique_ptr<FileIo> index_file = storage_.create_new(packed_index_path);
        if (!index_file)
            return discard(ErrorCode::CreateFailed);
        ErrorCode code = CompoundIndex::create(std::move(index_file), structure_, tags(), kept_records, packed_index,
                                               previous_stamp);
        auto written = storage_.open(packed_index_path, false);
        if (code == ErrorCode::Ok && (!written || !written->sync()))
            code = ErrorCode::WriteFailed;
        if (code != ErrorCode::Ok)
            return discard(code);
    }

    if (!storage_.rename(packed_path, path_))
        return discard(ErrorCode::WriteFailed);
    storage_.sync_directory_of(path_);
    file_ = std::move(packed);
    share_locked_ = true;
    file_locked_ = false;
    locked_records_.clear();
    known_count_ = static_cast<std::int64_t>(kept_records.size());
    if (!index_)
        return ErrorCode::Ok;

    if (!storage_.rename(packed_index_path, index_path_)) {
        storage_.remove(packed_index_path);
        return index_->rebuild(kept_records); // the old index file, built anew in place
    }
    storage_.sync_directory_of(index_path_);
    index_ = std::move(packed_index);
    selected_tag_ = -1;
    // The packed index has the same tags: the one selected before is selected again.
    return tag_name.empty() ? ErrorCode::Ok : select_tag(tag_name);
}

ErrorCode Table::zap(std::int64_t first, std::int64_t count)
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    std::int64_t total = record_count();
    if (first < 1)
        first = 1;
    if (first > total)
        return ErrorCode::Ok;
    std::int64_t last = count >= total - first + 1 ? total : first + count - 1; // inclusive
    return rewrite_keeping([first, last](const Record& record) {
        return record.record_number() < first || record.record_number() > last;
    });
}

ErrorCode Table::lock_file()
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    if (file_locked_)
        return ErrorCode::Ok;
    if (!lock_with_retry(*file_, kLockBase, kLockSpan))
        return ErrorCode::Locked;
    file_locked_ = true;
    record_count(); // what others appended before the lock is seen from here on
    return ErrorCode::Ok;
}

ErrorCode Table::lock_record(std::int64_t recno)
{
    if (read_only_)
        return ErrorCode::ReadOnly;
    if (file_locked_)
        return ErrorCode::Ok;
    for (std::int64_t r : locked_records_)
        if (r == recno)
            return ErrorCode::Ok;
    if (!lock_with_retry(*file_, kLockBase + static_cast<std::uint64_t>(recno), 1))
        return ErrorCode::Locked;
    locked_records_.push_back(recno);
    record_count();
    return ErrorCode::Ok;
}

void Table::unlock()
{
    if (file_locked_)
        file_->unlock(kLockBase, kLockSpan);
    for (std::int64_t r : locked_records_)
        file_->unlock(kLockBase + static_cast<std::uint64_t>(r), 1);
    file_locked_ = false;
    locked_records_.clear();
}

} // namespace tevra::dbf
