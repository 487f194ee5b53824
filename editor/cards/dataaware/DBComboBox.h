// A data-aware drop-down list: the user picks one of fixed texts, which is written into the
// field; the field's value selects the matching text (none when it matches no text).
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QComboBox>

namespace tevra::cards {

class DBComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    // The texts to choose from (shown as given).
    void setItems(const QStringList& items);

    Field* boundField() const override { return link_.field(); }
    QWidget* widget() override { return this; }

    // Picks the item as the user would.
    void choose(int index);

private:
    void showField();

    FieldLink link_;
    bool updating_ = false;
};

} // namespace tevra::cards
