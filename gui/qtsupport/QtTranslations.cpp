// Loading Qt's Russian translations (see QtTranslations.h).
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tevra::gui {

bool LoadQtTranslations(QCoreApplication& application)
{
    // Parented to the application: it stays installed as long as Qt lives.
    auto* translator = new QTranslator(&application);
    if (!translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace tevra::gui
