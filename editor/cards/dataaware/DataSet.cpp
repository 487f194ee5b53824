// The data set's cursor, record buffer and edit cycle.
#include "editor/cards/dataaware/DataSet.h"

#include "editor/cards/dataaware/DataErrors.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/common/RestoreScope.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"
#include "tevra/dbf/field_value.h"

#include <algorithm>

namespace tevra::cards {

// Runs a data set over the storage hooks that a subclass supplies. open binds field objects to the
// storage's structure; navigation moves the storage cursor through the records the filter admits
// and loads the current one into buffer_; edit, post and cancel work on that buffer against the
// snapshot in original_. Field writes come back through fieldWritten, and changes reach the
// attached data sources through notify. Moves and refreshes post a pending edit first.
DataSet::DataSet() = default;

DataSet::~DataSet()
{
    // Each source drops its pointer here, so a source destroyed later does not detach from a data
    // set that is gone.
    for (DataSource* source : sources_)
        source->dataSetGone();
}

Field& DataSet::addField(const std::string& name, FieldKind kind, int size)
{
    // Declaring any field makes the list persistent: opening then checks these fields against the
    // table instead of building one per column, and closing keeps them.
    persistentFields_ = true;
    fields_.push_back(std::make_unique<Field>(*this, name, kind, size));
    if (active())
        bindFields();
    return *fields_.back();
}

void DataSet::open()
{
    if (active())
        return;
    structure_ = openStorage();
    wroteChanges_ = false;
    // Until commit, a failure in bindFields (a declared field missing) closes the storage again
    // and leaves the data set inactive.
    RestoreScope opened([this] {
        closeStorage();
        structure_.reset();
    });
    bindFields();
    opened.commit();
    state_ = DataSetState::Browse;
    first();
}

void DataSet::close()
{
    if (!active())
        return;
    // A pending edit is dropped, not posted.
    state_ = DataSetState::Inactive;
    closeStorage();
    if (!persistentFields_)
        fields_.clear();
    // Unbound fields (index -1) read as null and refuse writes.
    for (auto& field : fields_)
        field->bind(-1);
    eof_ = bof_ = true;
    notify(nullptr);
}

void DataSet::bindFields()
{
    if (!persistentFields_) {
        fields_.clear();
        for (const dbf::FieldInfo& info : structure_->fields)
            fields_.push_back(std::make_unique<Field>(*this, info.name, KindOfType(info.type, info.decimals)));
    }
    for (auto& field : fields_) {
        int index = structure_->find(field->fieldName());
        if (index < 0)
            throw DatabaseError(MissingFieldText(field->fieldName()));
        field->bind(index);
        // A text takes what its field holds in the table opened, whatever width the card
        // declared: its edit then refuses the letter that would not be stored.
        const dbf::FieldInfo& info = structure_->fields[static_cast<std::size_t>(index)];
        // Example: a card that declares 10 for a column of width 30 gets 30.
        if (field->isString() && info.type == 'C')
            field->setSize(info.length);
    }
    buffer_ = dbf::Record(structure_);
    original_ = buffer_;
}

void DataSet::loadCurrent()
{
    show(eof_ ? std::nullopt : storageReadVisited());
}

void DataSet::show(const std::optional<dbf::Record>& record)
{
    buffer_ = record ? *record : dbf::Record(structure_);
    original_ = buffer_;
    notify(nullptr);
}

bool DataSet::admitted(const dbf::Record& record) const
{
    return !filtered_ || !filter_ || filter_->is_true(record);
}

bool DataSet::settleForward(bool found)
{
    // Reads each record the storage stands on and stops at the first one admitted; a record that
    // cannot be read is passed over too. Returns false once the storage runs out.
    while (found) {
        std::optional<dbf::Record> record = storageReadVisited();
        if (record && admitted(*record))
            return true;
        found = storageNext();
    }
    return false;
}

bool DataSet::settleBackward(bool found)
{
    while (found) {
        std::optional<dbf::Record> record = storageReadVisited();
        if (record && admitted(*record))
            return true;
        found = storagePrior();
    }
    return false;
}

void DataSet::arrivedAt()
{
    eof_ = false;
    bof_ = false;
    loadCurrent();
}

void DataSet::postIfEditing()
{
    if (state_ == DataSetState::Edit)
        post();
}

void DataSet::first()
{
    if (!active())
        return;
    postIfEditing();
    bool found = settleForward(storageFirst());
    eof_ = !found;
    bof_ = true;
    loadCurrent();
}

void DataSet::last()
{
    if (!active())
        return;
    postIfEditing();
    bool found = settleBackward(storageLast());
    eof_ = !found;
    bof_ = !found;
    loadCurrent();
}

void DataSet::next()
{
    if (!active() || eof_)
        return;
    postIfEditing();
    bof_ = false;
    // The position is kept so that, when no admitted record follows, the storage goes back and the
    // buffer still shows the last record.
    std::int64_t here = storagePosition();
    bool found = settleForward(storageNext());
    if (!found) {
        // Stay on the last record, as the cursor of a data set does.
        storageGo(here);
        eof_ = true;
        return;
    }
    loadCurrent();
}

bool DataSet::isEmpty()
{
    if (!active())
        return true;
    if (!eof_ || !bof_)
        return false;
    // Only with both flags set (as after first() found nothing) is the storage asked whether a
    // record is there.
    return !storageReadVisited().has_value();
}

bool DataSet::locate(const std::string& fieldName, const storage::FieldVariant& value)
{
    Field& field = fieldByName(fieldName);
    postIfEditing();
    std::int64_t here = storagePosition();
    bool wasEof = eof_;
    bool numeric = field.isNumeric();
    double wanted = 0;
    std::string wantedText;
    // A numeric field is compared as a double; text that does not parse as a number searches for
    // 0.
    if (numeric) {
        if (const double* real = std::get_if<double>(&value))
            wanted = *real;
        else if (const int64_t* integer = std::get_if<int64_t>(&value))
            wanted = static_cast<double>(*integer);
        else
            wanted = dbf::parse_number(storage::VariantToFieldText(value)).value_or(0);
    } else {
        wantedText = storage::TrimBlanks(storage::VariantToFieldText(value));
    }
    for (bool found = settleForward(storageFirst()); found; found = settleForward(storageNext())) {
        std::optional<dbf::Record> record = storageReadVisited();
        if (!record)
            break;
        std::string_view text = record->field(field.index());
        // A blank numeric field never matches, so locating 0 does not stop on empty values.
        bool equal = numeric ? (storage::TrimBlanks(text).empty() ? false : record->number(field.index()) == wanted)
                             : storage::TrimBlanks(text) == wantedText;
        if (equal) {
            eof_ = bof_ = false;
            loadCurrent();
            return true;
        }
    }
    // Not found: the storage goes back and eof is restored; the buffer is not reloaded.
    storageGo(here);
    eof_ = wasEof;
    return false;
}

void DataSet::requireEditing() const
{
    if (state_ != DataSetState::Edit)
        throw DatabaseError(NotEditingText());
}

void DataSet::edit()
{
    if (!active())
        throw DatabaseError(NotEditingText());
    if (state_ == DataSetState::Edit)
        return;
    if (eof_)
        throw DatabaseError(NotEditingText());
    // Start from the record as it is stored now.
    std::optional<dbf::Record> record = storageRead();
    if (record)
        buffer_ = *record;
    original_ = buffer_;
    state_ = DataSetState::Edit;
    notify(nullptr);
}

std::vector<int> DataSet::changedFields() const
{
    std::vector<int> changed;
    if (state_ != DataSetState::Edit)
        return changed;
    // Fields are compared as raw text: a field typed back to its old value counts as unchanged.
    for (int i = 0; i < static_cast<int>(structure_->fields.size()); ++i)
        if (buffer_.field(i) != original_.field(i))
            changed.push_back(i);
    return changed;
}

void DataSet::post()
{
    if (state_ != DataSetState::Edit)
        return;
    // Text typed into a control and not yet written goes in first.
    std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        source->updateData();
    std::vector<int> changed = changedFields();
    if (!changed.empty()) {
        // If the write throws, the state stays Edit and the buffer keeps the edits, so the user
        // can post again or cancel.
        dbf::Record stored = storageWrite(changed, buffer_);
        // The buffer takes the record as stored, showing what others wrote into fields this edit
        // left alone.
        buffer_ = stored;
        wroteChanges_ = true;
    }
    original_ = buffer_;
    state_ = DataSetState::Browse;
    notify(nullptr);
}

void DataSet::cancel()
{
    if (state_ != DataSetState::Edit)
        return;
    buffer_ = original_;
    state_ = DataSetState::Browse;
    notify(nullptr);
}

void DataSet::refresh()
{
    if (!active())
        return;
    postIfEditing();
    show(eof_ ? std::nullopt : storageRead());
}

void DataSet::setFilter(const std::string& expression)
{
    filterText_ = expression;
    filter_.reset();
    // Without an open structure the text is only kept; setFiltered parses it once a structure
    // exists. A parse error throws with the filter cleared.
    if (structure_ && !expression.empty()) {
        std::string reason;
        filter_ = dbf::Expression::parse(structure_, expression, &reason);
        if (!filter_)
            throw DatabaseError("Ошибка в выражении фильтра: " + expression);
    }
    if (active() && filtered_)
        first();
}

void DataSet::setFiltered(bool filtered)
{
    filtered_ = filtered;
    if (structure_ && !filterText_.empty() && !filter_)
        setFilter(filterText_);
    if (active())
        first();
}

Field* DataSet::findField(std::string_view name) const
{
    // Example: "code" becomes "CODE", matching the upper-cased names that fields are given.
    std::string wanted = tevra::asciiToUpper(storage::TrimBlanks(name));
    for (auto& field : fields_)
        if (field->fieldName() == wanted)
            return field.get();
    return nullptr;
}

Field& DataSet::fieldByName(std::string_view name) const
{
    Field* field = findField(name);
    if (!field)
        throw DatabaseError(MissingFieldText(storage::TrimBlanks(name)));
    return *field;
}

void DataSet::fieldWritten(Field& field, std::string_view text)
{
    const dbf::FieldInfo& info = structure_->fields[static_cast<std::size_t>(field.index())];
    std::string bytes(static_cast<std::size_t>(info.length), ' ');
    // assign_text formats the text into a blank field of the column's width; the buffer changes
    // only after it succeeds.
    if (dbf::assign_text(info, bytes.data(), text) != dbf::ErrorCode::Ok)
        throw DatabaseError(NotNumberText(std::string(text)));
    buffer_.set_raw(field.index(), bytes);
    // OnChange runs with the new value already in the buffer and before the data sources are told.
    if (field.OnChange)
        field.OnChange(field);
    notify(&field);
}

void DataSet::fieldWritten(Field& field, double value)
{
    const dbf::FieldInfo& info = structure_->fields[static_cast<std::size_t>(field.index())];
    std::string bytes(static_cast<std::size_t>(info.length), ' ');
    // A number too wide for the field would be stored as asterisks: refuse it instead.
    if (dbf::assign_number(info, bytes.data(), value) != dbf::ErrorCode::Ok || bytes.find('*') != std::string::npos)
        throw DatabaseError(NumberTooWideText(field.displayLabel()));
    buffer_.set_raw(field.index(), bytes);
    if (field.OnChange)
        field.OnChange(field);
    notify(&field);
}

void DataSet::notify(Field* field)
{
    std::vector<DataSource*> sources = sources_;
    for (DataSource* source : sources)
        source->dataChanged(field);
}

void DataSet::attach(DataSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void DataSet::detach(DataSource* source)
{
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

} // namespace tevra::cards
