// The about box (see AboutBox.h).
#include "AboutBox.h"

#include "ProgramEmblem.h"
#include "ViewerMessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace viewer {

// With no owner the dialog stays where Qt put it. The owner's frame geometry includes its title
// bar, so the 30 pixels count from the window's outer top. Example: a frame at x 100 and 800 wide
// with a dialog 400 wide gives x = 100 + (800 − 400) / 2 = 300.
void PlaceOverOwner(QWidget* dialog, const QWidget* owner)
{
    if (owner == nullptr)
        return;
    const QRect frame = owner->frameGeometry();
    dialog->move(frame.left() + (frame.width() - dialog->width()) / 2, frame.top() + 30);
}

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    setWindowTitle("О программе");
    auto* picture = new QLabel(this);
    picture->setObjectName("picture");
    picture->setPixmap(ProgramEmblem());
    // The %1 takes the program's title, and the <b> and <br> tags make the label show the text as
    // rich text.
    auto* text = new QLabel(QString("<b>QvPv</b><br>%1<br><br>"
                                    "Пьезометрические графики, графики температуры и скорости<br>"
                                    "вдоль путей тепловой сети и отчеты по рассчитанной схеме.<br><br>"
                                    "Инженерам, которые проектируют и эксплуатируют тепловые сети.")
                                .arg(kApplicationTitle),
                            this);
    auto* ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // The dialog is placed again each time it is shown, before the base class handles the event,
    // so a dialog dragged away comes back over its owner.
    PlaceOverOwner(this, parentWidget());
    QDialog::showEvent(event);
}

} // namespace viewer
