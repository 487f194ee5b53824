// The undo and redo history of one scheme window: the records oldest first, the cursor on the
// newest record that is done, and the table states of records trimmed away (kept so that closing
// without saving can still roll the tables back).
//
// The window owns one THistoryList and hands it a HistoryOwner. It runs Undo and Redo from its
// commands, ClearAll(true) after saving and ClearAll(false) when it closes without saving, and
// reads CanUndo/CanRedo (also pushed to it through HistoryOwner::enableUndoRedo). Editing code adds
// records with Add; a change made of several records is wrapped in a HistoryGroup so it is undone
// and trimmed as one action.
#pragma once

#include "editor/model/history/HistoryRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tevra::model {

class THistoryList {
public:
    explicit THistoryList(HistoryOwner& owner);
    // Frees the records without running their dispose steps: every entity a record still refers
    // to is also listed in the document, which frees it.
    ~THistoryList();
    THistoryList(const THistoryList&) = delete;
    THistoryList& operator=(const THistoryList&) = delete;

    // Appends a record made by a caller: drops the redo tail, writes the record's new field values
    // and, with doIt, runs the change through the record. While recording is off the record is
    // disposed as not done instead.
    void Add(std::unique_ptr<THistoryRecord> record, bool doIt = false);
    // Runs the record's change without adding it.
    void Apply(THistoryRecord& record);
    // Writes the record's new field values without adding it.
    void ApplyStates(const THistoryRecord& record);

    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // Disposes the records after the cursor as not done; returns the new cursor.
    int32_t DropRedo();
    // Removes the oldest actions beyond the ActionNumberLimit setting (a group is one action; the
    // newest action always stays; records that are undone are never trimmed).
    void TrimToLimit();
    // Empties the history. keep: the changes stay (after saving). Otherwise every table field the
    // history touched is rolled back once, newest change first, the trimmed ones last.
    void ClearAll(bool keep);
    void UpdateMenu();

    // The record at the cursor when it is of `kind`, so a scroll, scale or drag can grow it in
    // place (the redo tail is dropped then); null, and nothing dropped, when a new record must be
    // added instead. An undone record is never grown.
    THistoryRecord* RecordToMergeInto(HistoryKind kind);

    // While recording is off, an added record is disposed as not done instead of kept. Undo,
    // Redo and Apply run a record's change with recording off, so that the scroll or zoom the
    // change makes is not recorded again.
    void setRecordingEnabled(bool on) { recordingEnabled_ = on; }
    bool recordingEnabled() const { return recordingEnabled_; }

    // The document the records change (the owner's), null while there is none.
    DShape* document() { return owner_.historyDocument(); }
    // The window the history belongs to.
    HistoryOwner& owner() { return owner_; }

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    int32_t Cursor() const { return cursor_; }
    const THistoryRecord& At(int32_t index) const { return *records_.at(static_cast<size_t>(index)); }
    // The newest record (the list must not be empty), for a caller that adds table states to the
    // record just added and then writes them with ApplyStates.
    THistoryRecord& Newest() { return *records_.back(); }

private:
    friend class HistoryGroup;
    void openGroup();
    void closeGroup();
    void disposeRecord(std::unique_ptr<THistoryRecord>& record, DisposeMode mode);
    int32_t recordsOfNewestAction(int32_t index) const;
    void runRecord(THistoryRecord& record, bool undo);

    HistoryOwner& owner_;
    std::vector<std::unique_ptr<THistoryRecord>> records_;
    int32_t cursor_ = -1;
    bool recordingEnabled_ = true;
    std::vector<std::unique_ptr<DBaseStates>> detached_; // oldest first
    int groupDepth_ = 0;
    int32_t groupRecords_ = 0;
};

// Turns the history's recording off while it lives and back to what it was when it goes, also
// by an exception.
class RecordingOff {
public:
    explicit RecordingOff(THistoryList& list) : list_(list), was_(list.recordingEnabled())
    {
        list_.setRecordingEnabled(false);
    }
    ~RecordingOff() { list_.setRecordingEnabled(was_); }
    RecordingOff(const RecordingOff&) = delete;
    RecordingOff& operator=(const RecordingOff&) = delete;

private:
    THistoryList& list_;
    bool was_;
};

// Makes the records added while it lives one action: undone together (newest first), redone
// together (oldest first) and trimmed together. The group closes when the guard goes, also on an
// exception; guards may nest (the outermost one closes the group). A group that added nothing
// leaves the history as it was, redo tail included.
class HistoryGroup {
public:
    explicit HistoryGroup(THistoryList& list);
    ~HistoryGroup();
    HistoryGroup(const HistoryGroup&) = delete;
    HistoryGroup& operator=(const HistoryGroup&) = delete;

private:
    THistoryList& list_;
};

} // namespace tevra::model
