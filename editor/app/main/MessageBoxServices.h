// The UI services of the editor's screen: modal Qt message boxes.
#pragma once

#include "platform/ui/UiServices.h"

class QWidget;

namespace tevra::app {

class MessageBoxServices : public UiServices {
public:
    // Boxes are modal to `parent` (none: to the application).
    explicit MessageBoxServices(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override;

private:
    QWidget* parent_;
};

} // namespace tevra::app
