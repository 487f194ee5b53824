// TAboutBox, the "О программе" dialog: the program's picture, a dedication
// and an "OK" button, placed over the main window.
#pragma once

#include <QDialog>

namespace viewer {

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
};

// Centres `dialog` horizontally over `owner`, 30 pixels below its top.
void PlaceOverOwner(QWidget* dialog, const QWidget* owner);

} // namespace viewer
