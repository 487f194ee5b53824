// The editor's application object. It owns the program's common state (the settings, the
// identifier generator, the string pool) and its open-table cache, installed for its lifetime:
// the named accessors (GetTevraDir, GenerateID, PoolString, ProgramTableCache) reach them, and
// the tables still open are closed when it goes, after the windows. An exception that leaves an
// event handler reaches the message loop here: the silent abort is dropped (the operation
// reported its failure itself), any other is shown in an error box, and the program goes on. Every
// window shows the program's emblem as its icon, and Qt's own dialogs speak Russian
// (gui/qtsupport/QtTranslations).
#pragma once

#include "editor/app/main/windows/ExceptionMessage.h"
#include "editor/common/CommonState.h"
#include "editor/data/tables/ProgramTableCache.h"

#include <QApplication>

namespace tevra::app {

class EditorApplication : public QApplication {
public:
    EditorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    CommonState common_;
    ProgramCommonState::Scope commonScope_{common_};
    storage::TableCache tables_;
    storage::ProgramTables::Scope tablesScope_{tables_};
};

} // namespace tevra::app
