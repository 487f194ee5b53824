// The node card: its fields, layout and loading.
#include "editor/cards/tk/CardTK.h"

#include "editor/cards/dataaware/CardTableOperations.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QLabel>

namespace tevra::cards {

namespace {

// The engine's results of the node, declared though the card shows none of them.
constexpr const char* kOutputFields[] = {"PRIZN_F",  "PRIZN_B", "PRESS_F",  "PRESS_B", "TEMP_F", "TEMP_B",   "PR_NAS_F",
                                         "PR_NAS_B", "F_PROC",  "F_PODSOS", "F_SCKIP", "B_PROC", "B_PODSOS", "B_SCKIP"};

} // namespace

TfrmCardTK::TfrmCardTK(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Точка"));
    // The node record is read from the scheme database, and the base card treats tkTable as the
    // card's own record through MainDataSet.
    BindDataSet(tkTable, CardDatabase::Scheme);
    MainDataSet = &tkTable;

    tkTable.addField("SHAPEID", FieldKind::String);
    tkTable.addField("ENTITYID", FieldKind::String);
    tkTable.addField("STATUS", FieldKind::Float);
    // SCH, TIP, NOMER and NAIM are string fields declared through the node table's schema, so they
    // take their widths from the table rather than from this constructor.
    AddSchemaStringFields(tkTable, kNodeTableSuffix, {"SCH", "TIP", "NOMER", "NAIM"});
    tkTable.addField("GEO_OTM", FieldKind::Float);
    for (const char* name : kOutputFields)
        tkTable.addField(name, FieldKind::Float);
    AddSchemaStringFields(tkTable, kNodeTableSuffix, {"TIP2", "NOMER2"});

    DBEdit2 = Track(new DBEdit(this));
    DBEdit2->setDataSource(&tkSource);
    DBEdit2->setDataField("NAIM");
    DBEdit2->setFixedWidth(110);
    ConnectNameEdit(DBEdit2);
    dbeGeo_Otm = Track(new DBEdit(this));
    dbeGeo_Otm->setDataSource(&tkSource);
    dbeGeo_Otm->setDataField("GEO_OTM");
    dbeGeo_Otm->setFixedWidth(80);
    // Each time the elevation edit finishes (Enter or loss of focus), the card's field-exit
    // handling runs; that is where a typed value outside the configured range gets refused.
    connect(dbeGeo_Otm, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->addWidget(new QLabel(Utf8(kObjectNameCaption), content), 0, 0);
    grid->addWidget(DBEdit2, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(Utf8("Геодезическая отметка, м"), content), 1, 0);
    grid->addWidget(dbeGeo_Otm, 1, 1, Qt::AlignLeft);
    content->adjustSize();

    // The form fits its frame: 12 pixels below it, the frame's margin on either side.
    FitFrame = false;
    // The frame sits at (10,10) and is 8 pixels larger than the content, which is inset 4 pixels
    // inside it; for content 300×60 the frame is 308×68 and the window 328×90 (10+308+10 wide,
    // 10+68+12 high).
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

bool TfrmCardTK::LoadData(model::DShape*, model::DEntity* entity, void*)
{
    // A card prepared without an entity fails with the seek-failure text rather than opening on no
    // record.
    if (!entity) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The record is sought through the entityID index with the identifier's decimal text; on
    // failure OpenMainRecord's own result goes back unchanged.
    if (!OpenMainRecord(kNodeTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    Field& elevation = tkTable.fieldByName("GEO_OTM");
    // The range of GEO_OTM comes from the configuration under "Gotm" and is read only once the
    // record is open, so that it applies to the loaded field.
    ReadLimits({FieldLimit::Configured(elevation, "Gotm")});
    // This label is what range messages about the elevation show as their caption.
    elevation.setDisplayLabel("Геодезическая отметка");
    return true;
}

} // namespace tevra::cards
