// What the history tests share: the polylines that count their destructions, a history owner
// that remembers what the history told it, a small table of named records on disk, and the
// action limit set through the settings file.
#pragma once

#include "editor/model/testsupport/CountedPolylines.h"
#include "editor/model/testsupport/ModelTestHost.h"
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/TestEntities.h"

#include "editor/common/CommonState.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/model/history/RecordStates.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/HistoryList.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::model::testing {

// The entity with the objects on it and the captions of both: what creating, deleting or
// restoring the entity takes along.
inline std::vector<DEntity*> EntityWithDependents(DEntity& entity)
{
    std::vector<DEntity*> list{&entity};
    for (DEntity* object : entity.inLineObjects())
        list.push_back(object);
    const size_t owners = list.size();
    for (size_t i = 0; i < owners; ++i)
        if (DEntity* caption = list[i]->caption())
            list.push_back(caption);
    return list;
}

// Adds a new entity to its layer of the document and records its creation, with what it takes
// along, as one record that removes them on undo.
inline DEntity& AddCreatedEntity(THistoryList& history, DShape& shape, std::unique_ptr<DEntity> entity)
{
    DEntity& added = shape.addEntity(std::move(entity));
    std::vector<DEntity*> list = EntityWithDependents(added);
    history.Add(std::make_unique<TDeleteRestore>(std::move(list), false));
    return added;
}

// Makes the change record of the table's current record (fields by name, their new values as
// texts) and writes the new values, as an edit the history records would. Returns the state to
// keep, or nothing when no field changes.
inline std::optional<DRecordState> ChangeCurrentRecord(dbf::Table& table, const std::vector<std::string>& names,
                                                       const std::vector<std::string>& newTexts)
{
    std::vector<storage::FieldVariant> values(newTexts.begin(), newTexts.end());
    DRecordState state;
    try {
        state.record = storage::DRecord::CreateChanges(table, names, {}, values);
    } catch (const SilentAbort&) {
        return std::nullopt; // nothing changes
    }
    state.table = &table;
    state.recordNumber = table.record_number();
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, state.record.WriteValues(table, false));
    return state;
}

class RecordingOwner : public HistoryOwner {
public:
    DShape* historyDocument() override { return shape; }
    // The trackbars of a paint frame, reduced to their positions.
    int32_t trackBarPosition(int orientation) const override { return positions[static_cast<size_t>(orientation)]; }
    void setTrackBarPosition(int orientation, int32_t position) override
    {
        positions[static_cast<size_t>(orientation)] = position;
    }
    void shiftView(const PanRecord& pan, bool backToStart) override
    {
        positions = {pan.startHorizontal + (backToStart ? 0 : pan.horizontalOffset),
                     pan.startVertical + (backToStart ? 0 : pan.verticalOffset)};
    }
    void repaintScheme() override { ++repaints; }
    void setSchemeChanged() override { changed = true; }
    void enableUndoRedo(bool canUndo, bool canRedo) override
    {
        undoEnabled = canUndo;
        redoEnabled = canRedo;
        ++menuUpdates;
    }

    DShape* shape = nullptr;
    int repaints = 0;
    int menuUpdates = 0;
    bool changed = false;
    bool undoEnabled = true;
    bool redoEnabled = true;
    std::array<int32_t, 2> positions{0, 0};
};

// The ActionNumberLimit setting read from a settings file, as the program reads it; the settings
// as they were come back when the object goes.
class ActionLimit {
public:
    explicit ActionLimit(int limit) { set(limit); }
    void set(int limit)
    {
        dir_.write(kSettingsFileName, "[Common]\r\nActionNumberLimit=" + std::to_string(limit) + "\r\n");
        LoadSettings(dir_.path());
    }
    ~ActionLimit() { ProgramCommonState::Current().settings = before_; }

private:
    EditorSettings before_ = ProgramCommonState::Current().settings;
    tevra::testing::TempDir dir_;
};

// A record of a grouped kind that logs its do and undo steps by its name.
class LoggingRecord : public THistoryRecord {
public:
    LoggingRecord(std::string name, std::vector<std::string>& log, int* disposals = nullptr)
        : THistoryRecord(HistoryKind::MoveEntity), name_(std::move(name)), log_(log), disposals_(disposals)
    {}
    void apply(HistoryOwner&, bool undo) override { log_.push_back((undo ? "undo " : "do ") + name_); }
    void dispose(HistoryOwner&, DisposeMode mode) override
    {
        log_.push_back((mode == DisposeMode::NotDone ? "drop " : "keep ") + name_);
        if (disposals_)
            ++*disposals_;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    int* disposals_;
};

// A window without widgets whose document records into a history.
class HistoryHost : public ModelTestHost {
public:
    HistoryHost() : ModelTestHost(800, 600) {}
    THistoryList* history() override { return list; }
    Canvas* paintCanvas() override { return canvas; }
    void moveMouseCursor(PixelPoint point) override { cursorMoves.push_back(point); }
    THistoryList* list = nullptr;
    std::vector<PixelPoint> cursorMoves; // where the mouse cursor was put, in order
    Canvas* canvas = nullptr;            // none: drags draw nothing and commit nothing
};

// A document for the counting polylines, with its history (the document's own editing
// operations record there too).
struct HistoryScheme {
    HistoryScheme()
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        owner.shape = shape.get();
        host.list = &history;
    }
    HistoryHost host;
    std::unique_ptr<DShape> shape;
    RecordingOwner owner;
    THistoryList history{owner};
};

// A table of `rows` records with a name and a number field, every name "R<n>" and number 0.
struct NamedTable {
    explicit NamedTable(int rows)
    {
        path = (dir.path() / "named.dbf").string();
        table = dbf::Table::create(path, {{"NAIM", 'C', 20, 0}, {"X", 'N', 10, 0}, {"STATUS", 'N', 2, 0}});
        if (!table)
            throw std::runtime_error("cannot create the test table");
        for (int i = 1; i <= rows; ++i) {
            EXPECT_EQ(table->append_blank(), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(table->write_field(0, "R" + std::to_string(i)), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(table->write_field(1, "0"), tevra::dbf::ErrorCode::Ok);
            EXPECT_EQ(table->write_field(2, "0"), tevra::dbf::ErrorCode::Ok);
        }
    }
    static std::string trimmed(std::string_view text)
    {
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : std::string(text.substr(first, last - first + 1));
    }
    std::string field(int64_t row, int field)
    {
        EXPECT_EQ(table->go(row), tevra::dbf::ErrorCode::Ok);
        return trimmed(table->field_text(field));
    }
    // The three fields of a row, read from the file in one go.
    std::vector<std::string> row(int64_t number)
    {
        EXPECT_EQ(table->go(number), tevra::dbf::ErrorCode::Ok);
        const auto record = table->read_record();
        if (!record)
            return {};
        return {trimmed(record->field(0)), trimmed(record->field(1)), trimmed(record->field(2))};
    }
    // The three fields of every row, decoded from the file's bytes in one read: the header
    // gives the record count (bytes 4-7), where the records start (8-9) and their length
    // (10-11); a record is its deletion mark, then NAIM (20), X (10) and STATUS (2). A check
    // after every step of a long random sequence reads all rows this way, as a read through
    // the table costs several system calls a row.
    std::vector<std::vector<std::string>> rows() const
    {
        const std::string file = bytes();
        const auto byteAt = [&file](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(file[at])); };
        if (file.size() < 12)
            return {};
        const uint32_t count = byteAt(4) | byteAt(5) << 8 | byteAt(6) << 16 | byteAt(7) << 24;
        const size_t start = byteAt(8) | byteAt(9) << 8;
        const size_t length = byteAt(10) | byteAt(11) << 8;
        if (length < 33)
            return {};
        std::vector<std::vector<std::string>> result;
        for (size_t i = 0; i < count && start + (i + 1) * length <= file.size(); ++i) {
            const std::string_view record = std::string_view(file).substr(start + i * length, length);
            result.push_back(
                {trimmed(record.substr(1, 20)), trimmed(record.substr(21, 10)), trimmed(record.substr(31, 2))});
        }
        return result;
    }
    // Sets the fields of the row and returns the state the history keeps.
    DRecordState change(int64_t row, const std::vector<std::string>& names, const std::vector<std::string>& texts)
    {
        EXPECT_EQ(table->go(row), tevra::dbf::ErrorCode::Ok);
        auto state = ChangeCurrentRecord(*table, names, texts);
        if (!state)
            throw std::runtime_error("no field changed");
        return std::move(*state);
    }
    std::string bytes() const { return tevra::testing::readWholeFile(path); }

    tevra::testing::TempDir dir;
    std::string path;
    std::unique_ptr<dbf::Table> table;
};

} // namespace tevra::model::testing
