// The Qt input box of the UI services: the caption, prompt and proposed text it shows, the text
// typed when accepted, none when cancelled.
#include "gui/ui/QtUiServices.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace tevra {
namespace {

struct SeenBox {
    QString caption;
    QString prompt;
    QString proposed;
};

TEST(QtUiServices, InputBoxReturnsTheTextTypedOrNoneWhenCancelled)
{
    tevra::testing::ensureApplication<QApplication>();
    QtUiServices ui;
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->labelText(), box->textValue()};
        box->setTextValue("3");
        box->accept();
    });
    EXPECT_EQ(ui.askText("Печать страницы", "Номер страницы", "2"), std::optional<std::string>("3"));
    EXPECT_EQ(seen.caption, "Печать страницы");
    EXPECT_EQ(seen.prompt, "Номер страницы");
    EXPECT_EQ(seen.proposed, "2");

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    EXPECT_EQ(ui.askText("Сохранить в формате EMF", "Имя файла", "net"), std::nullopt);
}

} // namespace
} // namespace tevra
