// The scripted UI services and the process-wide installation.
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra {
namespace {

// Two answers are queued for three boxes. The error box needs none because it has only an OK
// button.
TEST(ScriptedUiServices, RecordsTextsAndAnswersFromTheQueue)
{
    ScriptedUiServices ui;
    ui.answerNext(MessageAnswer::No);
    ui.answerNext(MessageAnswer::Cancel);
    // The error box leaves the queue alone, so No goes to the YesNo question and Cancel to the
    // YesNoCancel one.
    ui.showError("Вставить фрагмент", "Нет доступа к файлу /x");
    EXPECT_EQ(ui.showMessage(MessageKind::Question, "Q", "Изменить структуру?", MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(ui.showMessage(MessageKind::Warning, "W", "Сохранить?", MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    // All three boxes are recorded, the error box included, in the order they were shown.
    ASSERT_EQ(ui.shown().size(), 3u);
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.shown()[0].caption, "Вставить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Нет доступа к файлу /x");
    EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.shown()[1].buttons, MessageButtons::YesNo);
    // Both queued answers were used and the error box took none, so nothing is left over.
    EXPECT_EQ(ui.pendingAnswers(), 0u);
}

TEST(ScriptedUiServices, UnexpectedOrMisfittingQuestionsFailTheTest)
{
    ScriptedUiServices ui;
    // The queue is empty, so a question with a choice throws.
    EXPECT_THROW(ui.showMessage(MessageKind::Question, "", "?", MessageButtons::YesNo), std::logic_error);
    ui.answerNext(MessageAnswer::Ok);
    // Ok is queued but is not a YesNo button, so this call throws as well, after taking Ok from
    // the queue.
    EXPECT_THROW(ui.showMessage(MessageKind::Question, "", "?", MessageButtons::YesNo), std::logic_error);
    // Both failed questions were still recorded, because showMessage records a message before it
    // can throw.
    EXPECT_EQ(ui.shown().size(), 2u);
}

TEST(ScriptedUiServices, InputBoxesRecordTheirTextsAndAnswerFromTheirQueue)
{
    ScriptedUiServices ui;
    ui.typeNext("3");
    // std::nullopt stands for the user cancelling the second input box.
    ui.typeNext(std::nullopt);
    EXPECT_EQ(ui.askText("Печать страницы", "Номер страницы", "2"), std::optional<std::string>("3"));
    EXPECT_EQ(ui.askText("Сохранить в формате EMF", "Имя файла", "net"), std::nullopt);
    ASSERT_EQ(ui.asked().size(), 2u);
    EXPECT_EQ(ui.asked()[0].caption, "Печать страницы");
    EXPECT_EQ(ui.asked()[0].prompt, "Номер страницы");
    EXPECT_EQ(ui.asked()[0].proposed, "2");
    EXPECT_EQ(ui.asked()[1].proposed, "net");
    // The two calls above emptied the queue, so a third input box throws.
    EXPECT_THROW(ui.askText("", "?", ""), std::logic_error);
}

TEST(UiServices, FallbackInputBoxAnswersAsCancelled)
{
    // No services are installed here, so the fallback writes the question to standard error and
    // answers std::nullopt.
    EXPECT_EQ(currentUiServices().askText("Печать страницы", "Номер страницы", "1"), std::nullopt);
}

TEST(UiServices, AnswersFitTheirButtons)
{
    // Each button set is checked with an answer it contains and one it does not.
    EXPECT_TRUE(isAnswerOf(MessageButtons::Ok, MessageAnswer::Ok));
    EXPECT_FALSE(isAnswerOf(MessageButtons::Ok, MessageAnswer::Cancel));
    EXPECT_TRUE(isAnswerOf(MessageButtons::OkCancel, MessageAnswer::Cancel));
    EXPECT_FALSE(isAnswerOf(MessageButtons::OkCancel, MessageAnswer::Yes));
    EXPECT_TRUE(isAnswerOf(MessageButtons::YesNo, MessageAnswer::No));
    EXPECT_FALSE(isAnswerOf(MessageButtons::YesNo, MessageAnswer::Cancel));
    EXPECT_TRUE(isAnswerOf(MessageButtons::YesNoCancel, MessageAnswer::Cancel));
    EXPECT_FALSE(isAnswerOf(MessageButtons::YesNoCancel, MessageAnswer::Ok));
    // Retry belongs only to RetryIgnore, so it does not fit YesNoCancel even though that set has
    // three answers.
    EXPECT_FALSE(isAnswerOf(MessageButtons::YesNoCancel, MessageAnswer::Retry));
    EXPECT_TRUE(isAnswerOf(MessageButtons::RetryIgnore, MessageAnswer::Retry));
    EXPECT_TRUE(isAnswerOf(MessageButtons::RetryIgnore, MessageAnswer::Ignore));
    EXPECT_FALSE(isAnswerOf(MessageButtons::RetryIgnore, MessageAnswer::Ok));
}

TEST(UiServices, ScopedInstallationRestoresThePreviousServices)
{
    // The fallback is taken before anything is installed, so the end of the test can check that it
    // is back.
    UiServices& fallback = currentUiServices();
    // The fallback answers a question as a closed box would.
    EXPECT_EQ(fallback.showMessage(MessageKind::Question, "c", "t", MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    // Without Cancel among the buttons, a closed box answers No for YesNo and Ignore for
    // RetryIgnore.
    EXPECT_EQ(fallback.showMessage(MessageKind::Question, "c", "t", MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(fallback.showMessage(MessageKind::Error, "c", "t", MessageButtons::RetryIgnore), MessageAnswer::Ignore);
    {
        ScriptedUiServices outer;
        ScopedUiServices installOuter(outer);
        // Installing returns the exact object, not a copy.
        EXPECT_EQ(&currentUiServices(), &outer);
        {
            ScriptedUiServices inner;
            ScopedUiServices installInner(inner);
            // The inner scope hides the outer services, so the error reaches only the inner ones.
            currentUiServices().showError("c", "inner");
            EXPECT_EQ(inner.shown().size(), 1u);
        }
        EXPECT_EQ(&currentUiServices(), &outer);
        // The outer services never saw the inner message, and they are current again once the
        // inner scope ends.
        EXPECT_TRUE(outer.shown().empty());
    }
    // After both scopes end, the original nullptr is restored, so currentUiServices returns the
    // fallback again.
    EXPECT_EQ(&currentUiServices(), &fallback);
}

} // namespace
} // namespace tevra
