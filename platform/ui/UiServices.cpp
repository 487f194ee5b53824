// The process-wide UI services and the standard-error fallback.
#include "platform/ui/UiServices.h"

#include <iostream>

namespace tevra {

namespace {

const char* kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return "error";
    case MessageKind::Warning:
        return "warning";
    case MessageKind::Information:
        return "information";
    case MessageKind::Question:
        return "question";
    }
    // Reached only for a value outside the listed enumerators, since the switch returns for each
    // of them.
    return "message";
}

// Used before a GUI installs its services (and by console tools).
class StandardErrorUiServices : public UiServices {
public:
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override
    {
        // One line per message, e.g. "question: Save: Save changes?", whatever the buttons.
        std::cerr << kindName(kind) << ": " << caption << ": " << text << '\n';
        // The answers follow the closed-box rule of UiServices::showMessage: Cancel where the
        // buttons offer it, otherwise No, Ignore or Ok.
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::RetryIgnore:
            return MessageAnswer::Ignore;
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
        }
        // Reached only for a value outside the listed enumerators.
        return MessageAnswer::Cancel;
    }

    // No one can type here: the question is written out and answered as cancelled.
    std::optional<std::string> askText(std::string_view caption, std::string_view prompt,
                                       std::string_view proposed) override
    {
        std::cerr << "input: " << caption << ": " << prompt << " [" << proposed << "]: cancelled\n";
        return std::nullopt;
    }
};

StandardErrorUiServices& fallbackServices()
{
    // A function-local static is built on the first call, so it exists whenever currentUiServices
    // first needs it, whatever order other statics are constructed in.
    static StandardErrorUiServices fallback;
    return fallback;
}

UiServices*& installedServices()
{
    // A reference to the pointer is returned so that installUiServices can assign through it;
    // nullptr means no services are installed.
    static UiServices* installed = nullptr;
    return installed;
}

} // namespace

void UiServices::showError(std::string_view caption, std::string_view text)
{
    // With only an OK button the answer carries nothing and is dropped.
    showMessage(MessageKind::Error, caption, text, MessageButtons::Ok);
}

bool isAnswerOf(MessageButtons buttons, MessageAnswer answer)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No || answer == MessageAnswer::Cancel;
    case MessageButtons::RetryIgnore:
        return answer == MessageAnswer::Retry || answer == MessageAnswer::Ignore;
    }
    // Reached only for a value outside the listed enumerators, which fits no buttons.
    return false;
}

UiServices& currentUiServices()
{
    UiServices* installed = installedServices();
    // While nothing is installed, every call gets the standard-error fallback.
    return installed != nullptr ? *installed : fallbackServices();
}

UiServices* installUiServices(UiServices* services)
{
    // The previous pointer is returned before it is overwritten, so a caller can put it back;
    // ScopedUiServices does this.
    UiServices* previous = installedServices();
    installedServices() = services;
    return previous;
}

// The constructor keeps what was installed before, which may be nullptr, meaning the fallback.
ScopedUiServices::ScopedUiServices(UiServices& services) : previous_(installUiServices(&services)) {}

ScopedUiServices::~ScopedUiServices()
{
    // The destructor restores the previous pointer rather than the fallback, so nested scopes
    // unwind one level at a time.
    installUiServices(previous_);
}

} // namespace tevra
