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
const char* const kOwnTextsName = "OwnQtTexts";

bool hasTranslator(const QCoreApplication& application, const char* name)
{
    return application.findChild<QTranslator*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

bool LoadQtTranslations(QCoreApplication& application)
{
    return LoadQtTranslationsFrom(application, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool LoadQtTranslationsFrom(QCoreApplication& application, const QString& catalogueDirectory)
{
    if (hasTranslator(application, kOwnTextsName))
        return hasTranslator(application, kCatalogueName);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ShowFileListsInRussian(application);
    // Parented to the application: they stay installed as long as Qt lives. The translator
    // installed last is asked first, so ours answers before the catalogue, for its own texts only.
    // Ours are installed without the catalogue too: the texts it lacks are what they are for.
    auto* catalogue = new QTranslator(&application);
    const bool catalogueLoaded = catalogue->load("qtbase_ru", catalogueDirectory);
    if (catalogueLoaded) {
        catalogue->setObjectName(QString::fromLatin1(kCatalogueName));
        QCoreApplication::installTranslator(catalogue);
    } else {
        delete catalogue;
    }
    auto* own = new MissingQtTexts(&application);
    own->setObjectName(QString::fromLatin1(kOwnTextsName));
    QCoreApplication::installTranslator(own);
    return catalogueLoaded;
}

} // namespace tevra::gui
