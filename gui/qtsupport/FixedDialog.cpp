// Fixed dialogs (see FixedDialog.h).
#include "gui/qtsupport/FixedDialog.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>

namespace tevra::gui {

namespace {

constexpr const char* kKeeperName = "tevraFixedSizeKeeper";

// Fixes its dialog's size at the size it shows with. The show event comes before the dialog's
// window is mapped, so the window manager reads the fixed size with the window's first hints.
class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QDialog& dialog) : QObject(&dialog), dialog_(dialog)
    {
        setObjectName(QLatin1String(kKeeperName));
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show)
            dialog_.setFixedSize(dialog_.size());
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog& dialog_;
};

} // namespace

void MakeFixedDialog(QDialog& dialog)
{
    // CustomizeWindowHint: only the buttons named here, not the platform's default set.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    KeepSizeFixed(dialog);
}

void KeepSizeFixed(QDialog& dialog)
{
    if (dialog.findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly) == nullptr)
        new FixedSizeKeeper(dialog);
}

bool HasFixedSize(const QDialog& dialog)
{
    return dialog.minimumSize() == dialog.maximumSize();
}

void ResizeFixedDialog(QDialog& dialog, const QSize& size)
{
    if (HasFixedSize(dialog))
        dialog.setFixedSize(size);
    else
        dialog.resize(size);
}

void FixDialogSize(QDialog& dialog)
{
    if (QLayout* layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog.setFixedSize(dialog.size());
}

} // namespace tevra::gui
