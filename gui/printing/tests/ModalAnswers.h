// Answering the modal windows a command opens, as a user answers them: each modal window that
// shows goes to the next answer in turn, which must close it. Used by the tests that drive
// printing through the real dialogs (Qt's print dialog included) in both programs.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tevra::gui::testing {

class ModalAnswers {
public:
    using Answer = std::function<void(QWidget&)>;

    // The modal window showing already (the one whose button the test is about to click) is
    // not among those answered.
    explicit ModalAnswers(std::vector<Answer> answers)
        : answers_(std::move(answers)), handled_(QApplication::activeModalWidget())
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerShown(); });
        timer_.start();
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // How many modal windows were answered.
    size_t answered() const { return next_; }
    // The class names and titles of the modal windows, in the order they showed.
    const std::vector<std::string>& shown() const { return shown_; }

private:
    void answerShown()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == handled_ || !modal->isVisible())
            return;
        handled_ = modal;
        shown_.push_back(std::string(modal->metaObject()->className()) + " " + modal->windowTitle().toStdString());
        timer_.stop();
        if (next_ < answers_.size())
            answers_[next_++](*modal);
        else
            modal->close();
        timer_.start();
    }

    std::vector<Answer> answers_;
    // Guarded: the next window may be made at the address of the one just answered.
    QPointer<QWidget> handled_;
    size_t next_ = 0;
    std::vector<std::string> shown_;
    QTimer timer_;
};

// Clicks the button of `modal` whose text or object name is `button` once the answer that calls
// this has returned, so that a dialog the button opens is the next one answered.
inline void ClickOnceAnswered(QWidget& modal, const QString& button)
{
    QTimer::singleShot(0, &modal, [&modal, button] {
        for (QAbstractButton* candidate : modal.findChildren<QAbstractButton*>()) {
            if (candidate->text() == button || candidate->objectName() == button) {
                candidate->click();
                return;
            }
        }
        modal.close(); // no such button: nothing would close the dialog
    });
}

// Qt's print dialog answered with printing into `file` as it is and its OK ("Печать") button;
// Qt's own question whether to replace a file that exists, which OK opens, is answered Yes (and
// counted in `replaceQuestions` when given). Another dialog is answered with OK as it is.
inline void PrintIntoFileAsItIs(QWidget& modal, const QString& file, int* replaceQuestions = nullptr)
{
    auto* dialog = qobject_cast<QPrintDialog*>(&modal);
    if (dialog == nullptr) {
        if (auto* other = qobject_cast<QDialog*>(&modal))
            other->accept();
        else
            modal.close();
        return;
    }
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
        name->setText(file);
    // The question shows while OK is being clicked: a timer answers it.
    QTimer replace;
    replace.setInterval(20);
    QObject::connect(&replace, &QTimer::timeout, [replaceQuestions] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (question != nullptr && question->isVisible() && question->button(QMessageBox::Yes) != nullptr) {
            if (replaceQuestions != nullptr)
                ++*replaceQuestions;
            question->button(QMessageBox::Yes)->click();
        }
    });
    replace.start();
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Ok)->click();
}

// Qt's print dialog answered with printing into the PDF file `file` (the choice of a machine
// without a printer) and its OK ("Печать") button; another dialog is answered with OK as it is.
inline void PrintIntoFile(QWidget& modal, const QString& file)
{
    // The file is written anew: Qt's dialog would ask before overwriting one that exists.
    if (qobject_cast<QPrintDialog*>(&modal) != nullptr)
        QFile::remove(file);
    PrintIntoFileAsItIs(modal, file);
}

// Under a display server (QT_QPA_PLATFORM=xcb, as under Xvfb) with TEVRA_SHOTS_DIR set: the
// whole screen as `name` (a PNG) in that directory, for a person to look at.
inline void ShotIfAsked(const QString& name)
{
    const char* shots = std::getenv("TEVRA_SHOTS_DIR");
    if (shots == nullptr || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    // Time for the windows to be painted on the server.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QDir().mkpath(QString::fromLocal8Bit(shots));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(shots)).filePath(name));
}

} // namespace tevra::gui::testing
