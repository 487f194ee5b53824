// The editor window as the cards' host: everything is answered from the window's scheme session.
#include "editor/app/main/windows/WindowCardHost.h"

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/measure/NameDialog.h"
#include "editor/cards/opening/CardOpening.h"
#include "editor/cards/restext/ResTextDialog.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/common/RestoreScope.h"
#include "editor/data/tableset/ConfigTable.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/EntityTables.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"

namespace tevra::app {

using namespace tevra::model;

namespace {

// The current record's bytes, read in one read.
void appendRecord(dbf::Table& table, std::string& bytes)
{
    if (const std::optional<dbf::Record> record = table.read_record())
        bytes += record->bytes();
}

// The bytes of the records a card edits: the entity's record in each of its tables, or, for the
// common-data card, every record of the common-data table. A card writes them straight into the
// tables; comparing them before and after tells whether it changed anything.
std::string cardRecords(TfrmEdMain& window, DShape& document, const DEntity* entity)
{
    std::string bytes;
    if (entity == nullptr) {
        if (dbf::Table* common = window.Session().SchemeTable(kSchemeLevelTableSuffix)) {
            // In record order, a block of records per read. A read that fails ends the bytes there:
            // a change after it is still a change.
            for (dbf::RecordScan scan(*common); scan.record(); scan.next())
                bytes += scan.record()->bytes();
            common->unlock();
        }
        return bytes;
    }
    const DEntityDbDescription* tables = entity->TableDescription(document);
    if (tables == nullptr)
        return bytes;
    for (const DDatabaseDescription& description : *tables) {
        dbf::Table* table = window.Host().FindOpenTable(SchemeTableName(document, description));
        if (table == nullptr)
            continue;
        if (entity->SeekRecord(document, table))
            appendRecord(*table, bytes);
        table->unlock();
        bytes += '\n';
    }
    return bytes;
}

ModalRunner runnerOf(const TfrmMain& main)
{
    return main.runDialog ? main.runDialog : RunDialogModally;
}

} // namespace

void WindowCardHost::openCard(CardClass cardClass, int /*parameter*/, DEntity* entity, DShape& document)
{
    const std::string before = cardRecords(window_, document, entity);
    // A card that ends in an error may still have written its record before; the mark follows the
    // tables either way.
    auto markIfChanged = [&] {
        if (cardRecords(window_, document, entity) != before)
            window_.Changed = 1;
    };
    RestoreScope marked(markIfChanged);
    cards::OpenCardOfClass(*this, cardClass, entity, document);
}

void WindowCardHost::showResTextDialog()
{
    cards::ShowResTextDialog(*this);
}

std::string WindowCardHost::changeObjectName(DShape& document, DEntity& entity, int /*mode*/,
                                             const std::string& proposedName)
{
    TfrmChangeNaim dialog(&window_);
    std::string name = toUtf8(CodePage::Ansi1251, proposedName);
    dbf::Table* entityTable = window_.Host().FindOpenTable(SchemeTableName(document, std::string()));
    if (!dialog.Execute(&entity, entityTable, false, name, runnerOf(window_.MainWindow())))
        return {};
    return fromUtf8(CodePage::Ansi1251, name);
}

bool WindowCardHost::Execute(DEntity* entity, const std::string& uniquenessPrefix, bool onlyIfChanged,
                             std::string& name)
{
    TfrmChangeNaim dialog(&window_);
    // The prefix names the scheme's entity table (scheme directory + scheme name).
    dbf::Table* entityTable = window_.Host().FindOpenTable(uniquenessPrefix);
    return dialog.Execute(entity, entityTable, onlyIfChanged, name, runnerOf(window_.MainWindow()));
}

std::string WindowCardHost::schemeDatabaseDir() const
{
    return window_.Session().GetSchemeDir();
}

std::string WindowCardHost::productDatabaseDir() const
{
    return window_.Session().GetCatalogueDir();
}

std::string WindowCardHost::schemeName() const
{
    return window_.Session().GetSchemeName();
}

dbf::Table* WindowCardHost::configTable()
{
    exchange::SchemeSession& session = window_.Session();
    return session.FindOpenTable(session.GetCatalogueDir() + storage::kConfigTableName);
}

storage::TableCache* WindowCardHost::tableCache()
{
    return &window_.Session().Cache();
}

QWidget* WindowCardHost::window()
{
    return &window_;
}

cards::ResTextDescriptions& WindowCardHost::textDescriptions()
{
    return window_.Session().Captions();
}

DShape& WindowCardHost::schemeDocument()
{
    return window_.Shape();
}

std::string WindowCardHost::programDir() const
{
    return window_.Session().GetProgramDir();
}

std::string WindowCardHost::symbolLibraryName() const
{
    return window_.GetLibraryName();
}

dbf::Table* WindowCardHost::openTable(const std::string& fullName)
{
    return window_.Session().FindOpenTable(fullName);
}

void WindowCardHost::markSchemeChanged()
{
    window_.Changed = 1;
}

void WindowCardHost::repaintScheme()
{
    window_.frmPaint()->RepaintDocument();
}

} // namespace tevra::app
