// The one injectable interface through which the program asks the user
// something: modal message boxes now, further dialogs as they are needed.
// Texts are UTF-8; code that holds CP1251 or CP866 bytes converts them with
// platform/codepage before calling.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tevra {

enum class MessageKind { Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryIgnore };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Ignore };

class UiServices {
public:
    virtual ~UiServices() = default;

    // Shows a modal message box and returns the button the user pressed.
    // Closing the box without a button answers Cancel where there is one,
    // otherwise No (YesNo), Ignore (RetryIgnore) or Ok (Ok).
    virtual MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                                      MessageButtons buttons) = 0;

    // An error box with one OK button, the program's usual failure report.
    void showError(std::string_view caption, std::string_view text);

    // A modal input box with a caption, a prompt and a proposed text; the text typed, or none
    // when the user cancels. Every implementation answers it itself: there is no default, so
    // services that cannot show an input box say so in their own code.
    virtual std::optional<std::string> askText(std::string_view caption, std::string_view prompt,
                                               std::string_view proposed) = 0;
};

// True when `answer` is one of the buttons of `buttons`.
bool isAnswerOf(MessageButtons buttons, MessageAnswer answer);

// The services of this process. The GUI programs install theirs at start-up;
// until then messages go to the standard error stream, every question is
// answered as if the box were closed (see UiServices::showMessage) and every
// input box as if cancelled, with the question written to the stream too.
UiServices& currentUiServices();
// Installs `services` (not owned; nullptr restores the standard-error
// fallback) and returns the previous ones.
UiServices* installUiServices(UiServices* services);

// Installs services for one scope (a test, a batch run) and restores the
// previous ones on leaving it.
class ScopedUiServices {
public:
    explicit ScopedUiServices(UiServices& services);
    ~ScopedUiServices();
    ScopedUiServices(const ScopedUiServices&) = delete;
    ScopedUiServices& operator=(const ScopedUiServices&) = delete;

private:
    UiServices* previous_;
};

} // namespace tevra
