// Message boxes through QMessageBox, answered with the button pressed.
#include "editor/app/main/MessageBoxServices.h"

#include <QMessageBox>

namespace tevra::app {

namespace {

// Information and any value outside the three cases above all get the information icon.
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

// Any set other than the four listed, Ok among them, gives a box with the single Ok button.
QMessageBox::StandardButtons buttonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryIgnore:
        return QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// The value QMessageBox::exec returned is matched against the six standard buttons first; anything
// else means the box was closed without one, and the answer then depends on the buttons offered.
MessageAnswer answerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Ignore:
        return MessageAnswer::Ignore;
    default:
        break;
    }
    // Closed without a button.
    switch (buttons) {
    // For example, a Yes/No/Cancel box closed by its frame answers Cancel, a Yes/No box answers
    // No, and a Retry/Ignore box answers Ignore.
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::RetryIgnore:
        return MessageAnswer::Ignore;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

QString fromUtf8(std::string_view text)
{
    // The length is passed explicitly, so the view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MessageAnswer MessageBoxServices::showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                                              MessageButtons buttons)
{
    // The box lives on the stack and exec blocks until it closes; parent_ may be null, and then
    // the box has no parent widget.
    QMessageBox box(iconOf(kind), fromUtf8(caption), fromUtf8(text), buttonsOf(buttons), parent_);
    return answerOf(box.exec(), buttons);
}

} // namespace tevra::app
