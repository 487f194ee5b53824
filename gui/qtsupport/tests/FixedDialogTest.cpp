// A fixed dialog keeps, in both directions, the size it shows with: its least and largest sizes
// are that size from its show event on, before its window is mapped (so a window manager offers
// no resizing or maximising), with or without a layout; a size the code gives it later is fixed
// in its place.
#include "gui/qtsupport/FixedDialog.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Records its least and largest sizes as its own show event finds them.
class WatchedDialog : public QDialog {
public:
    QSize leastAtShow, largestAtShow;

protected:
    void showEvent(QShowEvent* event) override
    {
        leastAtShow = minimumSize();
        largestAtShow = maximumSize();
        QDialog::showEvent(event);
    }
};

TEST(FixedDialog, KeepsTheSizeItShowsWithInBothDirections)
{
    tevra::testing::ensureApplication<QApplication>();
    // A card: controls placed by hand, its width fixed by the card, its height free until it shows.
    WatchedDialog card;
    tevra::gui::MakeFixedDialog(card);
    card.setFixedWidth(411);
    card.resize(411, 300);
    EXPECT_FALSE(tevra::gui::HasFixedSize(card));
    card.show();
    EXPECT_EQ(card.leastAtShow, QSize(411, 300)) << "fixed before the window is mapped";
    EXPECT_EQ(card.largestAtShow, QSize(411, 300));
    EXPECT_TRUE(tevra::gui::HasFixedSize(card));
    EXPECT_EQ(card.size(), QSize(411, 300));
    // Another panel shown: the new height, fixed again.
    tevra::gui::ResizeFixedDialog(card, QSize(411, 420));
    EXPECT_EQ(card.minimumSize(), QSize(411, 420));
    EXPECT_EQ(card.maximumSize(), QSize(411, 420));
    EXPECT_EQ(card.size(), QSize(411, 420));
    card.hide();

    // A dialog with a layout: the size the layout gave it.
    QDialog dialog;
    tevra::gui::MakeFixedDialog(dialog);
    tevra::gui::MakeFixedDialog(dialog); // twice is once
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Графический редактор"), &dialog));
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.minimumSize(), dialog.size());
    dialog.hide();

    // Its own window flags, the size kept all the same; the title bar keeps its buttons.
    QDialog plain;
    plain.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    tevra::gui::KeepSizeFixed(plain);
    plain.resize(250, 120);
    plain.show();
    EXPECT_EQ(plain.minimumSize(), QSize(250, 120));
    EXPECT_EQ(plain.maximumSize(), QSize(250, 120));
    EXPECT_FALSE(plain.windowFlags() & Qt::WindowSystemMenuHint);
    plain.hide();
}

} // namespace
