// Qt's own buttons and dialog texts come out Russian once the translations
// are loaded, whatever the locale of the test run.
#include "gui/qtsupport/QtTranslations.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

TEST(QtTranslations, StandardButtonsAndFileDialogSpeakRussian)
{
    tevra::testing::ensureApplication<QApplication>();
    ASSERT_TRUE(tevra::gui::LoadQtTranslations(*qApp))
        << "Qt's Russian catalogue qtbase_ru.qm is missing (Debian package qt6-translations-l10n)";

    QMessageBox box(QMessageBox::Question, "Вопрос", "Печатать?", QMessageBox::Yes | QMessageBox::No);
    // The buttons carry their mnemonic: "&Да".
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Да");
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Нет");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Отмена");
    // The file dialog's own labels.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");
}

} // namespace
