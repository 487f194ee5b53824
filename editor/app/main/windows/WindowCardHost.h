// The editor window as the host of the object cards: the card tool's card opened on the clicked
// entity, the common-data card, the result-text dialog and the rename dialog, all bound to the
// window's scheme session (its tables in the open-table cache, the configuration table, its
// caption descriptions). One per editor window; the window's document host hands it to the model
// as its card services.
#pragma once

#include "editor/cards/base/CardHost.h"
#include "editor/cards/restext/ResTextWindow.h"
#include "editor/model/document/CardServices.h"

#include <string>

namespace tevra::app {

class TfrmEdMain;

class WindowCardHost : public model::CardServices,
                       public cards::CardHost,
                       public cards::ResTextWindow,
                       public cards::ObjectNameDialog {
public:
    explicit WindowCardHost(TfrmEdMain& window) : window_(window) {}

    // --- what the model asks: the card of an entity, the result-text dialog, a new name ---------
    // Opens the card modally. When the card closes with the entity's record (or the common data)
    // changed in the tables, the window counts as changed, so closing it asks to save.
    void openCard(model::CardClass cardClass, int parameter, model::DEntity* entity, model::DShape& document) override;
    void showResTextDialog() override;
    // The rename dialog on the proposed name (ANSI); the accepted name (ANSI), empty on cancel.
    std::string changeObjectName(model::DShape& document, model::DEntity& entity, int mode,
                                 const std::string& proposedName) override;

    // --- what a card asks: the two databases, the configuration, the tables, the owner -------------
    std::string schemeDatabaseDir() const override;
    std::string productDatabaseDir() const override;
    std::string schemeName() const override;
    dbf::Table* configTable() override;
    storage::TableCache* tableCache() override;
    cards::ObjectNameDialog* nameDialog() override { return this; }
    QWidget* window() override;

    // --- what the result-text dialog asks ----------------------------------------------------------
    cards::ResTextDescriptions& textDescriptions() override;
    model::DShape& schemeDocument() override;
    std::string programDir() const override;
    std::string symbolLibraryName() const override;
    dbf::Table* openTable(const std::string& fullName) override;
    void markSchemeChanged() override;
    void repaintScheme() override;
    QWidget* ownerWidget() override { return window(); }

    // --- the rename dialog a card opens from its name edit (UTF-8 names) -------------------------
    bool Execute(model::DEntity* entity, const std::string& uniquenessPrefix, bool onlyIfChanged,
                 std::string& name) override;

private:
    TfrmEdMain& window_;
};

} // namespace tevra::app
