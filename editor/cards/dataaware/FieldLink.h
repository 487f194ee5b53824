// What every data-aware control holds: its data source and field name, the listeners it put on
// the source, and the interface the card's close check uses to find the control's field.
#pragma once

#include "editor/cards/dataaware/DataSet.h"
#include "editor/cards/dataaware/DataSource.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tevra::cards {

class DataAwareControl {
public:
    virtual ~DataAwareControl() = default;
    // The field the control shows and writes; none when unbound or the data set is closed.
    virtual Field* boundField() const = 0;
    virtual QWidget* widget() = 0;
    // Writes what the user typed and the control has not written yet; false when the field
    // refused it (the refusal reported, the control holding the focus). Controls that write at
    // once have nothing pending.
    virtual bool writePending() { return true; }
};

class FieldLink {
public:
    // `changed` runs on every change of the source's record (field or none for all);
    // `update` writes text the control holds but has not written yet.
    FieldLink(std::function<void(Field*)> changed, std::function<void()> update);
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void setDataSource(DataSource* source);
    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(const std::string& name) { fieldName_ = name; }

    DataSet* dataSet() const;
    Field* field() const;
    // Puts the data set into edit state when it is not; false when it cannot edit.
    bool startEditing() const;

private:
    void detach();

    std::function<void(Field*)> changed_;
    std::function<void()> update_;
    DataSource* source_ = nullptr;
    std::weak_ptr<int> sourceAlive_;
    int listenerId_ = 0;
    int updaterId_ = 0;
    std::string fieldName_;
};

// Shows a data error the way the message loop would: an error box captioned with the field's
// label; the silent abort has already been reported and shows nothing.
void ReportFieldError(const Field* field, const std::exception& error);

} // namespace tevra::cards
