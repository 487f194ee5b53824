// Qt's own buttons and dialog texts come out Russian once the translations
// are loaded, whatever the locale of the test run.
#include "gui/qtsupport/QtTranslations.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <clocale>
#include <string>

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

// The file list's type names, which Qt's catalogue lacks, come from ours; the catalogue's texts
// still come from the catalogue.
TEST(QtTranslations, TextsTheCatalogueLacksAreOurs)
{
    tevra::testing::ensureApplication<QApplication>("qt_support_tests");
    ASSERT_TRUE(tevra::gui::LoadQtTranslations(*qApp));
    const std::pair<const char*, const char*> cases[] = {
        {"Folder", "Папка"}, {"Drive", "Диск"}, {"Shortcut", "Ярлык"}, {"File", "Файл"}, {"Unknown", "Неизвестно"}};
    for (const auto& [english, russian] : cases)
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", english), QString::fromUtf8(russian));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "no such text"), "no such text");
    // The print dialog's paper sizes, as Qt names them.
    EXPECT_EQ(QPageSize::name(QPageSize::EnvelopeC5), "Конверт C5");
    EXPECT_EQ(QPageSize::name(QPageSize::Envelope10), "Конверт US 10");
    EXPECT_EQ(QPageSize::name(QPageSize::Postcard), "Открытка");
    EXPECT_EQ(QPageSize::name(QPageSize::A4), "A4");
}

// Without Qt's catalogue (a system without the translations package) Qt's texts stay English, but
// the texts the catalogue lacks, which are ours, are still installed. The test takes the
// application's translators off, loads from a folder with no catalogue, and loads them back.
TEST(QtTranslations, OurTextsAreInstalledWithoutTheCatalogue)
{
    tevra::testing::ensureApplication<QApplication>("qt_support_tests");
    const auto takeTranslatorsOff = [] {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    };
    takeTranslatorsOff();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_FALSE(tevra::gui::LoadQtTranslationsFrom(*qApp, empty.path()));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Папка");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
    EXPECT_FALSE(tevra::gui::LoadQtTranslations(*qApp)) << "a later call changes nothing";
    takeTranslatorsOff();
    EXPECT_TRUE(tevra::gui::LoadQtTranslations(*qApp));
}

// Qt formats in Russian (its default locale), and the process's own locale, which the C library
// writes numbers with, stays as it was: files get their numbers with '.' whatever Qt shows.
TEST(QtTranslations, QtsDefaultLocaleIsRussianAndTheProcessLocaleStays)
{
    tevra::testing::ensureApplication<QApplication>("qt_support_tests");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    tevra::gui::LoadQtTranslations(*qApp);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLocale().toString(2.5, 'f', 1), "2,5");
    EXPECT_EQ(QString::number(2.5), "2.5");
}

} // namespace
