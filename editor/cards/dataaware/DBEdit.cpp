// The data-aware edit.
#include "editor/cards/dataaware/DBEdit.h"

#include "editor/cards/dataaware/FieldText.h"

#include <QMouseEvent>

namespace tevra::cards {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent),
      link_(
          [this](Field* field) {
              if (updating_)
                  return;
              if (!field || field == link_.field())
                  showField();
          },
          [this] { commit(); })
{
    connect(this, &QLineEdit::textEdited, this, [this] { typed(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { commit(); });
}

void DBEdit::setDataSource(DataSource* source)
{
    link_.setDataSource(source);
    showField();
}

void DBEdit::setDataField(const std::string& name)
{
    link_.setFieldName(name);
    showField();
}

void DBEdit::showField()
{
    Field* field = link_.field();
    modified_ = false;
    setText(field ? OemToQString(field->asString()) : QString());
    if (field && field->isString() && field->size() > 0)
        setMaxLength(field->size());
}

void DBEdit::typed()
{
    if (isReadOnly())
        return;
    modified_ = true;
    DataSet* set = link_.dataSet();
    if (set && set->state() != DataSetState::Edit) {
        // Editing re-reads the record; the text the user is typing stays.
        updating_ = true;
        try {
            link_.startEditing();
        } catch (const std::exception& error) {
            updating_ = false;
            ReportFieldError(link_.field(), error);
            return;
        }
        updating_ = false;
    }
}

bool DBEdit::commit()
{
    // The field reports a refused value itself, in a box that takes the focus from this edit
    // while it is shown: the focus loss must not write (and refuse) the same text again.
    if (committing_)
        return false;
    if (!modified_)
        return true;
    Field* field = link_.field();
    if (!field)
        return true;
    committing_ = true;
    try {
        link_.startEditing();
        updating_ = true;
        QString typed = text();
        // A decimal comma, as users of a Russian system type it, counts as the point.
        if (field->isNumeric())
            typed.replace(QChar(','), QChar('.'));
        field->setAsString(QStringToOem(typed));
        updating_ = false;
        modified_ = false;
        committing_ = false;
        showField();
        return true;
    } catch (const std::exception& error) {
        updating_ = false;
        ReportFieldError(field, error);
        committing_ = false;
        showField();
        setFocus();
        return false;
    }
}

void DBEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    commit();
}

} // namespace tevra::cards
