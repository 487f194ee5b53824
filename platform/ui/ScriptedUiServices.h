// A test double of the UI services: it records every message exactly as it
// would have been shown and answers from a queue the test fills beforehand.
#pragma once

#include "platform/ui/UiServices.h"

#include <deque>
#include <string>
#include <vector>

namespace tevra {

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
    MessageButtons buttons;
};

struct AskedText {
    std::string caption;
    std::string prompt;
    std::string proposed;
};

class ScriptedUiServices : public UiServices {
public:
    // Queues the answer to the next question.
    void answerNext(MessageAnswer answer);

    // A box with only an OK button answers Ok and leaves the queue alone. A box with a
    // choice and an empty queue, or a queued answer that is not one of its
    // buttons, throws std::logic_error: the test did not expect the question.
    MessageAnswer showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                              MessageButtons buttons) override;

    // Queues what the next input box returns (none: the user cancels).
    void typeNext(std::optional<std::string> text);
    // An input box with an empty queue throws std::logic_error, as an unexpected question does.
    std::optional<std::string> askText(std::string_view caption, std::string_view prompt,
                                       std::string_view proposed) override;

    const std::vector<ShownMessage>& shown() const { return shown_; }
    const std::vector<AskedText>& asked() const { return asked_; }
    size_t pendingAnswers() const { return answers_.size(); }
    void clear();

private:
    std::vector<ShownMessage> shown_;
    std::deque<MessageAnswer> answers_;
    std::vector<AskedText> asked_;
    std::deque<std::optional<std::string>> typed_;
};

} // namespace tevra
