// The UI services of the GUI programs: message boxes and input boxes shown
// with Qt, modal to the active window. Installed at start-up in place of the standard-error
// fallback of platform/ui.
#pragma once

#include "platform/ui/UiServices.h"

namespace tevra {

class QtUiServices : public UiServices {
public:
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override;
    // A Qt input box with one line of text.
    std::optional<std::string> askText(std::string_view caption, std::string_view prompt,
                                       std::string_view proposed) override;
};

} // namespace tevra
