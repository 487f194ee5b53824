// A data-aware edit: shows its field's text and writes what the user typed back into it when
// the user leaves the edit, presses Enter, or when the data set posts. A text field's edit takes
// no more characters than the field holds in the open table. Typing starts editing
// the data set. A number may be typed with a decimal comma. A refused value (out of range, not a number) is reported and the edit keeps the
// focus with the field's stored value.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QLineEdit>

namespace tevra::cards {

class DBEdit : public QLineEdit, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);

    Field* boundField() const override { return link_.field(); }
    QWidget* widget() override { return this; }

    // Writes typed text into the field; false when the field refused it (reported once; the edit
    // shows the stored value again and has the focus).
    bool commit();
    bool writePending() override { return commit(); }
    // Text typed and not yet written.
    bool modified() const { return modified_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void typed();

    FieldLink link_;
    bool modified_ = false;
    bool updating_ = false;
    // A write is under way, its refusal perhaps being shown: the box takes the focus, and the
    // focus loss must not write (and refuse) the same text a second time.
    bool committing_ = false;
};

} // namespace tevra::cards
