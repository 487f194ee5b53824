// The table data set: opening by alias, tag order and seek, and locked posting of changed fields.
#include "editor/cards/dataaware/TableDataSet.h"

#include "editor/cards/dataaware/DataErrors.h"
#include "editor/common/RestoreScope.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"

namespace tevra::cards {

TableDataSet::~TableDataSet()
{
    close();
}

std::shared_ptr<const dbf::Structure> TableDataSet::openStorage()
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    std::string name = fullName();
    table_ = dbf::Table::open(name, {}, &error);
    if (!table_) {
        if (error == dbf::ErrorCode::IndexDamaged)
            throw DatabaseError(IndexOpenErrorText(name + ".cdx", dbf::error_number(error)));
        throw DatabaseError(TableOpenErrorText(name + ".dbf", dbf::error_number(error)));
    }
    RestoreScope opened([this] { table_.reset(); });
    applyTag();
    opened.commit();
    return std::make_shared<const dbf::Structure>(table_->structure());
}

void TableDataSet::closeStorage()
{
    visit_.reset();
    table_.reset();
}

void TableDataSet::applyTag()
{
    if (!table_)
        return;
    leaveVisit();
    if (table_->select_tag(tag_) != dbf::ErrorCode::Ok)
        throw DatabaseError("Тег '" + tag_ + "' отсутствует в индексе " + table_->index_file_name());
}

void TableDataSet::selectTag(const std::string& tag)
{
    tag_ = tag;
    if (active()) {
        postIfEditing();
        applyTag();
        first();
    }
}

bool TableDataSet::findKey(const std::string& key)
{
    if (!active())
        return false;
    postIfEditing();
    leaveVisit();
    std::string padded = key;
    for (const dbf::TagInfo& info : table_->tags()) {
        if (!tag_.empty() && tevra::asciiToUpper(info.name) == tevra::asciiToUpper(tag_)) {
            std::unique_ptr<dbf::Expression> expression = table_->parse(info.key);
            if (expression && expression->type() == 'C' && static_cast<int>(padded.size()) < expression->length())
                padded.resize(static_cast<std::size_t>(expression->length()), ' ');
        }
    }
    std::int64_t here = table_->record_number();
    for (dbf::SeekResult result = table_->seek(padded); result == dbf::SeekResult::Found;
         result = table_->seek_next()) {
        std::optional<dbf::Record> record = table_->read_record();
        if (record && admitted(*record)) {
            arrivedAt();
            return true;
        }
    }
    storageGo(here);
    return false;
}

void TableDataSet::leaveVisit()
{
    if (!visit_)
        return;
    const std::int64_t reached = visit_->record() ? visit_->record()->record_number() : 0;
    visit_.reset();
    if (reached > 0 && table_->go(reached) == dbf::ErrorCode::Ok)
        return;
    // Past the last record: at the table's end, as a walk leaves it (a failed move ends there too).
    static_cast<void>(table_->bottom());
    static_cast<void>(table_->skip(1));
}

bool TableDataSet::storageFirst()
{
    leaveVisit();
    return table_->top() == dbf::ErrorCode::Ok && !table_->eof();
}

bool TableDataSet::storageLast()
{
    leaveVisit();
    return table_->bottom() == dbf::ErrorCode::Ok && !table_->eof();
}

bool TableDataSet::storageNext()
{
    if (!visit_) {
        if (table_->eof())
            return false;
        visit_.emplace(*table_, table_->record_number());
        if (!visit_->record()) {
            // The tag no longer holds the record (another program changed its key): a step of
            // the table's own, which a move it refuses leaves at its end.
            visit_.reset();
            return table_->skip(1) == dbf::ErrorCode::Ok && !table_->eof();
        }
    }
    visit_->next();
    if (visit_->record())
        return true;
    // The end, or a block the file could not give whole: there is no next record to show.
    leaveVisit();
    return false;
}

bool TableDataSet::storagePrior()
{
    leaveVisit();
    return table_->skip(-1) == dbf::ErrorCode::Ok && !table_->bof() && !table_->eof();
}

std::optional<dbf::Record> TableDataSet::storageRead()
{
    if (!table_)
        return std::nullopt;
    leaveVisit();
    if (table_->eof())
        return std::nullopt;
    return table_->read_record();
}

std::optional<dbf::Record> TableDataSet::storageReadVisited()
{
    if (visit_ && visit_->record())
        return *visit_->record();
    return storageRead();
}

dbf::Record TableDataSet::storageWrite(const std::vector<int>& changed, const dbf::Record& edited)
{
    leaveVisit();
    std::int64_t recno = table_->record_number();
    if (table_->eof() || recno != edited.record_number())
        storageGo(edited.record_number());
    dbf::ErrorCode code = table_->lock_record(edited.record_number());
    if (code == dbf::ErrorCode::Locked)
        throw RecordLockedError(RecordLockedText());
    if (code != dbf::ErrorCode::Ok)
        throw DatabaseError("Ошибка записи в базу данных " + table_->file_name() + " (" +
                            std::to_string(dbf::error_number(code)) + ")");
    // Only the changed fields are written, each through the one field writer: fields this data
    // set did not change keep what others wrote meanwhile.
    storage::FieldWrites writes;
    for (int i : changed)
        writes += storage::SetFieldText(*table_, table_->field(i).name, edited.field(i));
    std::optional<dbf::Record> stored = table_->read_record();
    table_->unlock();
    if (!writes.ok())
        throw DatabaseError(storage::FieldWriteFailureText(writes.failure()));
    if (!stored)
        throw DatabaseError("Ошибка чтения базы данных " + table_->file_name());
    return *stored;
}

std::int64_t TableDataSet::storagePosition() const
{
    if (visit_ && visit_->record())
        return visit_->record()->record_number();
    return table_ ? table_->record_number() : 0;
}

void TableDataSet::storageGo(std::int64_t position)
{
    if (!table_)
        return;
    leaveVisit();
    if (position >= 1 && position <= table_->record_count() && table_->go(position) == dbf::ErrorCode::Ok)
        return;
    // Past the end. Both moves leave the table at its end even when they fail (a failed move ends
    // there), so the data set shows no record and a write there is refused.
    static_cast<void>(table_->bottom());
    static_cast<void>(table_->skip(1));
}

} // namespace tevra::cards
