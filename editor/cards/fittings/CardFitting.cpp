// The cards of the objects on a pipe section: pages, place lists, the presence rule, the type's
// short name, copying between the pipes and the page-by-page close check.
#include "editor/cards/fittings/CardFitting.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"

#include <QVBoxLayout>

namespace tevra::cards {

namespace {

constexpr const char* kPipes[] = {"F_", "B_"};
// These captions are the tab titles and also the title of the copy-refused message.
constexpr const char* kPageCaptions[] = {"Подающий трубопровод", "Обратный трубопровод"};

// Compares the leading decimal digit of the two tags. With switch 11, tags 11, 111 and the bypass
// tag 1 match, and 22 does not. A tag of zero or below never matches.
bool sameFirstDigit(int tag, int switchTag)
{
    return tag > 0 && std::to_string(tag)[0] == std::to_string(switchTag)[0];
}

} // namespace

int PageTag(int pipe)
{
    // The name edit and the copy button use tag*10 + tag%10, so 11 becomes 111 and 22 becomes 222;
    // the first digit stays the same.
    return pipe == 0 ? 11 : 22;
}
int BypassTag(int pipe)
{
    // Each bypass tag shares its first digit with its page tag, so the same presence switch covers
    // it.
    return pipe == 0 ? 1 : 2;
}

TfrmCardFitting::TfrmCardFitting(CardHost& host, QWidget* owner, const char* caption, const char* suffix)
    : TfrmCard(host, owner), suffix_(suffix)
{
    setWindowTitle(Utf8(caption));
    BindDataSet(fittingTable, CardDatabase::Scheme);
    MainDataSet = &fittingTable;
    // The material catalogue must exist before buildPage, because NewLookup gets its source with
    // CatalogueSource("material"), which throws for an unknown key.
    Catalogue("material", "material");

    PageControl1 = new DBPageControl(this);
    for (int pipe = 0; pipe < 2; ++pipe)
        buildPage(pipe);
    // Before the tab changes, the record is posted; the change goes ahead only when
    // CheckCardFields returns false.
    PageControl1->OnChanging = [this] {
        PostCardTable(fittingTable);
        return !CheckCardFields(fittingTable.table());
    };
    PageControl1->move(14, 14);
}

TableDataSet& TfrmCardFitting::Catalogue(const std::string& key, const std::string& table)
{
    // The catalogue is created on the first call for a key only. Later calls with the same key
    // ignore the table argument and return the same object.
    auto& slot = catalogues_[key];
    if (!slot) {
        slot = std::make_unique<TableDataSet>();
        slot->setTableName(table);
        BindDataSet(*slot, CardDatabase::Product);
        sources_[key] = std::make_unique<DataSource>(slot.get());
    }
    return *slot;
}

DataSource& TfrmCardFitting::CatalogueSource(const std::string& key)
{
    // at() throws std::out_of_range for a key that Catalogue never registered.
    return *sources_.at(key);
}

void TfrmCardFitting::buildPage(int pipe)
{
    const std::string p = kPipes[pipe];
    const int tag = PageTag(pipe);
    auto* page = new QWidget;
    pages[pipe] = page;
    auto* box = new QVBoxLayout(page);
    // rows_[pipe] starts at 0 and is shared with AddRow, so rows added later by a subclass go
    // below the base rows.
    grids_[pipe] = new QGridLayout;
    grids_[pipe]->setVerticalSpacing(4);
    box->addLayout(grids_[pipe]);

    // Index 0 ("Да") means the fitting is present; PresenceChange checks this index.
    presenceSwitches[pipe] = NewList(page, p + "NAL", {Utf8("Да"), Utf8("Нет")});
    presenceSwitches[pipe]->setProperty("Tag", tag);
    grids_[pipe]->addWidget(new QLabel(Utf8("Наличие"), page), rows_[pipe], 0);
    grids_[pipe]->addWidget(presenceSwitches[pipe], rows_[pipe]++, 1, Qt::AlignLeft);
    connect(presenceSwitches[pipe], &QComboBox::currentIndexChanged, this, [this, pipe] { PresenceChange(pipe); });

    nameEdits[pipe] = NewEdit(page, p + "NAIM");
    AddRow(pipe, "Наименование объекта", nameEdits[pipe], tag * 10 + tag % 10);
    placeLists[pipe] = NewList(page, p + "NAIM_OBJ", {});
    AddRow(pipe, "Место установки", placeLists[pipe], tag);
    // Only the key and display fields are set here; the subclass gives the list its catalogue
    // source.
    typeLists[pipe] = Track(new DBLookupComboBox(page));
    typeLists[pipe]->setDataSource(&fittingSource);
    typeLists[pipe]->setDataField(p + "TYPE");
    typeLists[pipe]->setKeyField("TYP");
    typeLists[pipe]->setListField("TYP;SYNONIM");
    typeLists[pipe]->setFixedWidth(200);
    AddRow(pipe, "Тип", typeLists[pipe], tag);
    stateLists[pipe] = NewList(page, p + "POLOG", {Utf8("Открыта"), Utf8("Закрыта")});
    AddRow(pipe, "Положение", stateLists[pipe], tag);
    materialLists[pipe] = NewLookup(page, p + "MATERIAL", CatalogueSource("material"), "MATERIAL", "MATERIAL");
    AddRow(pipe, "Материал", materialLists[pipe], tag);

    copyButtons[pipe] = new QPushButton(Utf8(pipe == 0 ? "Подающий > Обратный" : "Обратный > Подающий"), page);
    copyButtons[pipe]->setProperty("Tag", tag * 10 + tag % 10);
    // Enter in an edit commits the edit; it presses no button.
    copyButtons[pipe]->setAutoDefault(false);
    connect(copyButtons[pipe], &QPushButton::clicked, this, [this, pipe] { CopyButtonClick(pipe); });
    box->addStretch();
    box->addWidget(copyButtons[pipe], 0, Qt::AlignHCenter);
    PageControl1->addTab(page, Utf8(kPageCaptions[pipe]));
}

void TfrmCardFitting::FitToPages()
{
    PageControl1->adjustSize();
    FitFrame = false;
    // The frame sits at (10,10) and is 8 larger than the page control, which is inset by 4. For
    // example, a 300x200 page control gives a 308x208 frame and a 328x230 form.
    bvlFrame->setGeometry(10, 10, PageControl1->width() + 8, PageControl1->height() + 8);
    PageControl1->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

void TfrmCardFitting::AddRow(int pipe, const char* caption, QWidget* control, int tag)
{
    QWidget* page = pages[pipe];
    auto* label = new QLabel(Utf8(caption), page);
    label->setProperty("Tag", tag);
    control->setProperty("Tag", tag);
    // The control is reparented to the page whatever parent it was created with.
    control->setParent(page);
    grids_[pipe]->addWidget(label, rows_[pipe], 0);
    grids_[pipe]->addWidget(control, rows_[pipe]++, 1, Qt::AlignLeft);
}

DBEdit* TfrmCardFitting::NewEdit(QWidget* parent, const std::string& field, int width)
{
    auto* edit = Track(new DBEdit(parent));
    edit->setDataSource(&fittingSource);
    edit->setDataField(field);
    edit->setFixedWidth(width);
    connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
    return edit;
}

DBLookupComboBox* TfrmCardFitting::NewLookup(QWidget* parent, const std::string& field, DataSource& list,
                                             const std::string& keyField, const std::string& listField, int width)
{
    auto* lookup = Track(new DBLookupComboBox(parent));
    lookup->setKeyField(keyField);
    lookup->setListField(listField);
    lookup->setListSource(&list);
    lookup->setDataSource(&fittingSource);
    lookup->setDataField(field);
    lookup->setFixedWidth(width);
    return lookup;
}

DBComboBox* TfrmCardFitting::NewList(QWidget* parent, const std::string& field, const QStringList& items)
{
    auto* list = Track(new DBComboBox(parent));
    list->setItems(items);
    list->setDataSource(&fittingSource);
    list->setDataField(field);
    list->setMinimumWidth(90);
    return list;
}

bool TfrmCardFitting::LoadData(model::DShape* shape, model::DEntity* entity, void*)
{
    if (!entity) {
        // A null entity fails before any record is opened.
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The place lists: the named end objects of the section, then "На участке".
    QStringList places;
    // Only an in-line object whose owner is a pipe section adds end-object names. Names are
    // trimmed and empty ones skipped. For example, a named start object and an unnamed end object
    // give that name followed by "На участке".
    if (auto* object = dynamic_cast<model::DInLineObject*>(entity); object && shape) {
        if (auto* section = dynamic_cast<model::DPipe*>(object->owner())) {
            for (model::DObject* end : {section->startObject(), section->endObject()}) {
                std::string* name = end ? end->GetName(*shape) : nullptr;
                if (name && !OemToQString(*name).trimmed().isEmpty())
                    places << OemToQString(*name).trimmed();
            }
        }
    }
    places << Utf8("На участке");
    // The choices are filled before the record is opened, so each pipe's list already holds the
    // options for its stored value.
    for (DBComboBox* list : placeLists)
        list->setItems(places);

    if (!OpenMainRecord(suffix_, "entityID", std::to_string(entity->entityId())))
        return false;
    // The title becomes the caption followed by NAIM1, " - " and NAIM2.
    setWindowTitle(windowTitle() + OemToQString(fittingTable.fieldByName("NAIM1").asString()) + " - " +
                   OemToQString(fittingTable.fieldByName("NAIM2").asString()));
    if (!LoadFitting())
        return false;
    // Lookup lists are reloaded after LoadFitting, which is where subclasses open their
    // catalogues.
    for (auto* lookup : findChildren<DBLookupComboBox*>())
        lookup->reloadList();
    for (int pipe = 0; pipe < 2; ++pipe) {
        // The type handler is attached after the record and lists are loaded, and it is replaced
        // each time LoadData runs.
        fittingTable.fieldByName(std::string(kPipes[pipe]) + "TYPE").OnChange = [this, pipe](Field&) {
            TypeChange(pipe);
        };
        // Sets each page's initial enabled state from its stored presence value.
        PresenceChange(pipe);
    }
    return true;
}

void TfrmCardFitting::EnableGroup(bool (*matches)(int tag, int switchTag), int switchTag, QWidget* except, bool enabled)
{
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control == except)
            continue;
        // Widgets without a "Tag" property, such as the grids' own containers, are never changed.
        const QVariant tag = control->property("Tag");
        if (tag.isValid() && matches(tag.toInt(), switchTag))
            control->setEnabled(enabled);
    }
}

void TfrmCardFitting::PresenceChange(int pipe)
{
    const bool present = presenceSwitches[pipe]->currentIndex() == 0;
    // The switch is excluded because its own tag matches its group; otherwise turning it to "Нет"
    // would disable it so it could not be turned back.
    EnableGroup(sameFirstDigit, PageTag(pipe), presenceSwitches[pipe], present);
}

void TfrmCardFitting::TypeChange(int pipe)
{
    const std::string p = kPipes[pipe];
    TableDataSet& types = TypeCatalogue(pipe);
    // Nothing happens while the type catalogue is closed.
    if (!types.active())
        return;
    // The list has put the catalogue on the chosen type; a type written by code is looked up.
    Field& type = fittingTable.fieldByName(p + "TYPE");
    // The locate only runs when the catalogue is not already on the record's type. When the type
    // is not found, the name is left unchanged.
    if (!FieldHoldsKey(types.fieldByName("TYP"), type.value()) && !types.locate("TYP", type.value()))
        return;
    try {
        fittingTable.fieldByName(p + "NAIM").setValue(types.fieldByName("SYNONIM").value());
    } catch (const std::exception& error) {
        ReportFieldError(&type, error);
    }
}

void TfrmCardFitting::CopyButtonClick(int sourcePipe)
{
    // 0 maps to 1 and 1 maps to 0.
    const int target = 1 - sourcePipe;
    // A disabled place list means the target pipe's switch is "Нет", so the copy is refused.
    if (!placeLists[target]->isEnabled()) {
        currentUiServices().showMessage(MessageKind::Information, kPageCaptions[target], kNoFittingToCopyText,
                                        MessageButtons::Ok);
        return;
    }
    try {
        // The record is left in edit mode and not posted here. An exception partway through keeps
        // the fields copied before it.
        fittingTable.edit();
        for (const std::string& name : CopyList())
            fittingTable.fieldByName(kPipes[target] + name.substr(1))
                .setValue(fittingTable.fieldByName(kPipes[sourcePipe] + name.substr(1)).value());
    } catch (const std::exception& error) {
        currentUiServices().showError(windowTitle().toStdString(), error.what());
    }
}

bool TfrmCardFitting::FormCloseQuery()
{
    // A step that is neither Posted nor Abandoned keeps the card open. Abandoned closes it without
    // the page checks.
    const CloseStep step = PostMainDataSet();
    if (step != CloseStep::Posted)
        return step == CloseStep::Abandoned;
    // The card closes only when CheckCardPages returns false for all pages, with each page's
    // CheckPage also run.
    return !CheckCardPages(*PageControl1, fittingTable.table(), [this](int pipe) { return CheckPage(pipe); });
}

} // namespace tevra::cards
