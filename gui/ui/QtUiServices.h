// The UI services of the GUI programs (the editor and the viewer): message boxes and input boxes
// shown with Qt, modal to the program's main window (or, before it has one, to the active window).
// Installed at start-up in place of the standard-error fallback of platform/ui.
#pragma once

#include "platform/ui/UiServices.h"

#include <QPointer>
#include <QWidget>

namespace tevra {

class QtUiServices : public UiServices {
public:
    // Boxes are modal to `parent`; none: to the application's active window.
    explicit QtUiServices(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override;
    // A Qt input box with one line of text; none when cancelled or closed.
    std::optional<std::string> askText(std::string_view caption, std::string_view prompt,
                                       std::string_view proposed) override;

private:
    QWidget* owner() const;

    QPointer<QWidget> parent_;
};

} // namespace tevra
