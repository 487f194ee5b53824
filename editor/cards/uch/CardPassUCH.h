// TfrmPassUCH: the passport of a pipe section (table uch). A section has a supply pipe (fields
// F_) and a return pipe (fields B_). The passport edits the section's general data, both pipes'
// hydraulic and passport data, insulation and crossings, supports and channel; it takes a
// pipe's data from the pipe catalogue diametrs, shows the state of the valves placed on the
// section, opens the local resistances of either pipe, and when its record has been saved it
// passes the pipe diameters on to the valves, drains and air vents of the section.
#pragma once

#include "editor/cards/base/CardForm.h"
#include "editor/cards/dataaware/DBComboBox.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/DBPageControl.h"
#include "editor/cards/dataaware/DataSource.h"
#include "editor/cards/dataaware/TableDataSet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tevra::cards {

class TfrmPassUCH : public TfrmCard {
    Q_OBJECT
public:
    TfrmPassUCH(CardHost& host, QWidget* owner = nullptr);

    bool LoadData(model::DShape* shape, model::DEntity* entity, void* parameter) override;
    // Posted, then each pipe's sub-page of "Трубы" is checked in turn; the other pages have no
    // check. A refusal keeps the passport open on the failing sub-page.
    bool FormCloseQuery() override;

    // A pipe's catalogue name changed (pipe 0 supply, 1 return): the pipe's data from the
    // catalogue entry, and the diaphragm's limit follows the new diameter.
    void uchTableNAIM_DChange(int pipe);
    // "Изменить" under "Местные сопротивления" of a pipe: the local resistances card.
    void Button1Click(int pipe);
    // "Подающий > Обратный" and "Обратный > Подающий".
    void Button3Click();
    void Button4Click();
    // The click on the address edit: the address picker.
    void dbeAddressClick();

    // How the local resistances card is opened (tests may replace it).
    std::function<void(TfrmPassUCH&, std::string prefix)> OpenLocalResistances;

    TableDataSet uchTable;
    DataSource uchSource{&uchTable};
    // The catalogues by name (diametrs, sposob, ...; the materials as material_<TAG>).
    std::map<std::string, std::unique_ptr<TableDataSet>> catalogues;

    DBPageControl* PageControl1 = nullptr; // the main pages
    DBPageControl* PageControl2 = nullptr; // the pipes' sub-pages of "Трубы"
    DBPageControl* PageControl3 = nullptr; // the pipes' sub-pages of "Изоляция и коммуникации"
    QWidget* tsPipes = nullptr;
    QWidget* tsChannels = nullptr;
    DBEdit* dbeAddress = nullptr;
    QLabel* lblIstTeplo = nullptr;
    QLabel* lblGrafic = nullptr;
    std::array<DBEdit*, 2> lengthEdits{};
    std::array<DBLookupComboBox*, 2> diameterLists{};
    std::array<DBLookupComboBox*, 2> layingLists{};
    std::array<DBEdit*, 2> diaphragmEdits{};
    std::array<QLabel*, 2> valvePresence{};
    std::array<QLabel*, 2> valvePositionCaptions{};
    std::array<QComboBox*, 2> valvePositions{};
    std::array<QPushButton*, 2> resistanceButtons{};
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    // The close: when the record was saved, the pipe diameters go to the objects on the section.
    void done(int result) override;

private:
    TableDataSet& catalogue(const std::string& name);
    DataSource& catalogueSource(const std::string& name);
    DBEdit* edit(QWidget* parent, const std::string& field, int width = 80);
    // listFields: the catalogue fields the list shows ("naim;diametr"); none: the key.
    DBLookupComboBox* lookup(QWidget* parent, const std::string& field, const std::string& catalogueName,
                             const std::string& keyField, int width = 170, const std::string& listFields = {});
    QWidget* generalPage();
    QWidget* pipePage(int pipe);
    QWidget* insulationPage(int pipe);
    QWidget* supportsPage();
    QWidget* channelsPage();
    void showValveState();
    // The display labels of the fields whose captions name them (sums, heights, crossings,
    // supports, channel sizes).
    void labelCaptionedFields();
    void channelPageRule();
    void copyDiametersToPlacedObjects();

    std::map<std::string, std::unique_ptr<DataSource>> sources_;
    bool saved_ = false;
};

} // namespace tevra::cards
