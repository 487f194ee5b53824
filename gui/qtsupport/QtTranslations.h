// Qt's own texts (standard dialogs, message box buttons, context menus of edit fields) and the
// formats of its dialogs (dates, numbers, file sizes) in Russian, the language of both programs,
// whatever the system's locale says. Only Qt's side changes: the process's C locale stays as it
// is, and the programs write the numbers of their files without any locale.
#pragma once

class QCoreApplication;
class QString;

namespace tevra::gui {

// Makes Russian the default locale of Qt (QLocale's default, which Qt's widgets format with),
// installs Qt's Russian catalogue (the "qtbase" catalogue from Qt's translations directory) and
// after it the texts the catalogue lacks (MissingQtTexts), and has every file dialog list sizes and
// dates in Russian (FileListColumns). Once per application; a later call changes nothing. False
// when the catalogue is not installed: Qt's texts then stay English, apart from ours.
bool LoadQtTranslations(QCoreApplication& application);

// The same with the catalogue looked for in `catalogueDirectory`.
bool LoadQtTranslationsFrom(QCoreApplication& application, const QString& catalogueDirectory);

} // namespace tevra::gui
