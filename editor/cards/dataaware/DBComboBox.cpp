// The data-aware drop-down list.
#include "editor/cards/dataaware/DBComboBox.h"

#include "editor/cards/dataaware/FieldText.h"

namespace tevra::cards {

// The link reshows the field when all fields change (null) or its own one does, except while the
// control writes; the second callback has nothing to write, since a choice is written at once.
DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent),
      link_(
          [this](Field* field) {
              if (updating_)
                  return;
              if (!field || field == link_.field())
                  showField();
          },
          [] {})
{
    setEditable(false);
    // activated comes only from the user's choice, not from setCurrentIndex, so showField never
    // writes back.
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void DBComboBox::setDataSource(DataSource* source)
{
    link_.setDataSource(source);
    showField();
}

void DBComboBox::setDataField(const std::string& name)
{
    link_.setFieldName(name);
    showField();
}

void DBComboBox::setItems(const QStringList& items)
{
    updating_ = true;
    clear();
    addItems(items);
    updating_ = false;
    showField();
}

void DBComboBox::showField()
{
    Field* field = link_.field();
    updating_ = true;
    // findText gives -1 when the field's text matches no item, which leaves nothing selected.
    setCurrentIndex(field ? findText(OemToQString(field->asString())) : -1);
    updating_ = false;
}

void DBComboBox::choose(int index)
{
    Field* field = link_.field();
    // An index outside the items, or an unbound control, writes nothing.
    if (!field || index < 0 || index >= count())
        return;
    try {
        link_.startEditing();
        field->setAsString(QStringToOem(itemText(index)));
    } catch (const std::exception& error) {
        ReportFieldError(field, error);
    }
    // After a refused value this selects the stored value's text again.
    showField();
}

} // namespace tevra::cards
