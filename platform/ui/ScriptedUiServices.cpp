// Scripted UI services for tests.
#include "platform/ui/ScriptedUiServices.h"

#include <stdexcept>

namespace tevra {

void ScriptedUiServices::answerNext(MessageAnswer answer)
{
    answers_.push_back(answer);
}

MessageAnswer ScriptedUiServices::showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                                              MessageButtons buttons)
{
    // The message is recorded before the buttons are looked at and before any throw, so shown()
    // also keeps a question that failed the test; the test expecting two records after two throws
    // relies on this.
    shown_.push_back(ShownMessage{kind, std::string(caption), std::string(text), buttons});
    // A box with only an OK button takes nothing from the queue, so showError never uses up an
    // answer meant for a later question.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (answers_.empty()) {
        throw std::logic_error("unexpected question: " + std::string(text));
    }
    // The answer is popped before its fit is checked, so a misfitting answer is used up even
    // though the call throws.
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    if (!isAnswerOf(buttons, answer)) {
        throw std::logic_error("scripted answer does not fit the buttons of: " + std::string(text));
    }
    return answer;
}

void ScriptedUiServices::typeNext(std::optional<std::string> text)
{
    typed_.push_back(std::move(text));
}

std::optional<std::string> ScriptedUiServices::askText(std::string_view caption, std::string_view prompt,
                                                       std::string_view proposed)
{
    // As in showMessage, the input box is recorded before the empty queue can throw.
    asked_.push_back(AskedText{std::string(caption), std::string(prompt), std::string(proposed)});
    if (typed_.empty()) {
        throw std::logic_error("unexpected input box: " + std::string(prompt));
    }
    std::optional<std::string> text = std::move(typed_.front());
    typed_.pop_front();
    return text;
}

// Both records and both queues are emptied, so pendingAnswers() is 0 afterwards.
void ScriptedUiServices::clear()
{
    shown_.clear();
    answers_.clear();
    asked_.clear();
    typed_.clear();
}

} // namespace tevra
