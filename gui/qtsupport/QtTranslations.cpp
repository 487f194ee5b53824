// Qt in Russian (see QtTranslations.h).
#include "QtTranslations.h"

#include "gui/qtsupport/FileListColumns.h"
#include "gui/qtsupport/MissingQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tevra::gui {

namespace {

const char* const kCatalogueName = "QtRussianCatalogue";

} // namespace

bool LoadQtTranslations(QCoreApplication& application)
{
    if (application.findChild<QTranslator*>(QString::fromLatin1(kCatalogueName), Qt::FindDirectChildrenOnly))
        return true;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ShowFileListsInRussian(application);
    // Parented to the application: they stay installed as long as Qt lives. The translator
    // installed last is asked first, so ours answers before the catalogue, for its own texts only.
    auto* catalogue = new QTranslator(&application);
    if (!catalogue->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    catalogue->setObjectName(QString::fromLatin1(kCatalogueName));
    QCoreApplication::installTranslator(catalogue);
    return QCoreApplication::installTranslator(new MissingQtTexts(&application));
}

} // namespace tevra::gui
