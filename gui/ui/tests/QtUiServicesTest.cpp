// The Qt input box of the UI services: the caption, prompt and proposed text it shows, the text
// typed when accepted, none when cancelled.
#include "gui/ui/QtUiServices.h"
#include "gui/qtsupport/TitleWidth.h"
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

    // The box holds its whole title: a window manager cuts a title wider than the box's bar leaves
    // room for, and this one was cut to "Сохра… e EMF".
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            width = box->width();
            titleWidth = gui::TitleBarWidth(*box);
            box->reject();
        }
    });
    EXPECT_EQ(ui.askText("Сохранить в формате EMF", "Имя файла", "net"), std::nullopt);
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(width, titleWidth);
}

} // namespace
} // namespace tevra
