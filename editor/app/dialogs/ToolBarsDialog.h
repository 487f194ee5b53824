// The tool bar dialog "Панели инструментов": which tool bars are shown and whether they are fixed.
// A bar shown again whose remembered place lies off the screen floats at the screen's edge.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolBar;

namespace tevra::app {

class TfrmSetToolBars : public QDialog {
    Q_OBJECT
public:
    // `bars`: the main tool bar of the present mode first, then the tool bars 2 to 7.
    TfrmSetToolBars(std::vector<QToolBar*> bars, bool fixed, QWidget* parent = nullptr);

    // Runs the dialog; on OK applies the visibility, then `applyFixed` with the check box's state.
    bool Execute(const std::function<void(bool fixed)>& applyFixed, const ModalRunner& run = RunDialogModally);

    QListWidget* clbToolBars() const { return list_; }
    QCheckBox* cbFixToolBars() const { return fixBars_; }
    QPushButton* btnOk() const { return btnOk_; }

    // The rectangle a bar floats in when its place (`topLeft`, `size` in screen pixels) starts off
    // a screen of the given size: moved to the left or top edge; none when it is on the screen.
    static std::optional<QRect> OffScreenPlacement(QPoint topLeft, QSize size, QSize screen);

private:
    void apply();

    std::vector<QToolBar*> bars_;
    QListWidget* list_ = nullptr;
    QCheckBox* fixBars_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

} // namespace tevra::app
