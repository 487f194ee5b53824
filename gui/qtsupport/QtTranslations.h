// Qt's own texts (standard dialogs, message box buttons, context menus of
// edit fields) in Russian, the language of both programs, whatever the
// user's locale says.
#pragma once

class QCoreApplication;

namespace tevra::gui {

// Installs Qt's Russian translations (the "qtbase" catalogue from Qt's
// translations directory) into `application`. False when the catalogue is
// not installed: Qt's texts then stay English.
bool LoadQtTranslations(QCoreApplication& application);

} // namespace tevra::gui
