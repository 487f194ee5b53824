// Qt message boxes and input boxes for the UI services (see QtUiServices.h).
#include "QtUiServices.h"

#include "gui/qtsupport/TitleWidth.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace tevra {

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryIgnore:
        return QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer AnswerOf(int button, MessageButtons buttons)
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
    // Closed without a button: as platform/ui describes.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::RetryIgnore:
        return MessageAnswer::Ignore;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace

QWidget* QtUiServices::owner() const
{
    // A modal dialog of the program (a card, the preview) owns the boxes it asks for.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return parent_ != nullptr ? parent_.data() : QApplication::activeWindow();
}

MessageAnswer QtUiServices::showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                                        MessageButtons buttons)
{
    const QPointer<QWidget> over = owner();
    QMessageBox box(IconOf(kind), Utf8(caption), Utf8(text), ButtonsOf(buttons), over);
    const MessageAnswer answer = AnswerOf(box.exec(), buttons);
    // A window manager gives the keyboard back to the window the box was shown over; without one
    // nothing does, and the keys would go nowhere (a card's field that the box refused would not
    // have them).
    if (over != nullptr && over->isVisible())
        over->activateWindow();
    return answer;
}

std::optional<std::string> QtUiServices::askText(std::string_view caption, std::string_view prompt,
                                                 std::string_view proposed)
{
    QInputDialog box(owner());
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(Utf8(caption));
    box.setLabelText(Utf8(prompt));
    box.setTextValue(Utf8(proposed));
    // Laid out for the prompt and the field only, the box is narrower than a title such as
    // "Сохранить в формате EMF", which the window manager would then cut.
    gui::WidenToTitle(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue().toStdString();
}

} // namespace tevra
