// The local resistances card: its edits by stem in their groups, the prefix given at load, the
// limits and labels of both pipes' fields.
#include "editor/cards/uchms/CardUCH_MS.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/common/HeatNetworkTableNames.h"
#include "editor/model/core/Entity.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace tevra::cards {

namespace {

// A stem of the card: its caption on the form, display label and limits (a configuration key,
// or a fixed range when the key is empty and the range is not 0..0).
struct Stem {
    // Group caption; the constructor starts a new group box each time this changes from the
    // previous entry, so entries of one group must stay adjacent in kStems.
    const char* group;
    // Unprefixed field name; LoadData binds the edit to the pipe prefix plus this, e.g. "F_" +
    // "Rasch" gives "F_Rasch".
    const char* stem;
    const char* caption;
    // Display label set on both pipes' fields at load; nullptr (as for Komp_P) leaves the field's
    // label unchanged.
    const char* label;
    // nullptr skips the limit entirely (Dopsopr); "" uses minimum..maximum as a fixed range; any
    // other text is passed as the configuration key.
    const char* key;
    double minimum = 0;
    double maximum = 0;
};

// Form order is table order: the rows of each box follow this sequence, and Edit() finds stems
// here by their unprefixed names.
const Stem kStems[] = {
    {"КОМПЕНСАТОРЫ", "Komp_Sal", "сальниковые односторонние", "Количество сальниковых односторонних  компенсаторов",
     "U_Komp"},
    {"КОМПЕНСАТОРЫ", "KOmp_S_2", "сальниковые двухсторонние", "Количество сальниковых двухсторонних  компенсаторов",
     "U_Komp"},
    {"КОМПЕНСАТОРЫ", "Komp_P", "П-образные", nullptr, "U_Komp"},
    {"КОМПЕНСАТОРЫ", "KOmp_Lin", "линзовые без рубашки", "Количество  линзовых  компенсаторов без рубашки", "U_Komp"},
    {"КОМПЕНСАТОРЫ", "Komp_L_R", "линзовые с рубашкой", "Количество  линзовых  компенсаторов с рубашкой", "U_Komp"},
    {"КОМПЕНСАТОРЫ", "KOmp_Sil", "сильфонные", "Количество  сильфонных компенсаторов", "U_Komp"},
    {"ОТВОДЫ", "Otv_S_3d", "гнутые со складками R=3*d", "Количество  гнутых отводов со складками R=3*d", "U_Otv"},
    {"ОТВОДЫ", "Otv_S_4d", "гнутые со складками R=4*d", "Количество  гнутых отводов со складками R=4*d", "U_Otv"},
    {"ОТВОДЫ", "Otv_G_D", "гнутые гладкие R=d", "Количество  гнутых отводов гладких R=d", "U_Otv"},
    {"ОТВОДЫ", "Otv_g_3d", "гнутые гладкие R=3*d", "Количество  гнутых отводов гладких R=3*d", "U_Otv"},
    {"ОТВОДЫ", "otv_g_4d", "гнутые гладкие R=4*d", "Количество  гнутых отводов гладких R=4*d", "U_Otv"},
    {"ОТВОДЫ", "otv_1_60", "сварные одношовные (угол 60)", "Количество  сварных отводов одношовных (угол 60)", "U_Otv"},
    {"ОТВОДЫ", "otv_1_45", "сварные одношовные (угол 45)", "Количество  сварных отводов одношовных (угол 45)", "U_Otv"},
    {"ОТВОДЫ", "otv_1_30", "сварные одношовные (угол 30)", "Количество  сварных отводов одношовных (угол 30)", "U_Otv"},
    {"ОТВОДЫ", "otv_2_90", "сварные двухшовные (угол 90)", "Количество  сварных отводов двухшовных (угол 90)", "U_Otv"},
    {"ОТВОДЫ", "otv_3_90", "сварные трехшовные (угол 90)", "Количество  сварных отводов трехшовных (угол 90)", "U_Otv"},
    {"ТРОЙНИКИ", "Ts_otvl", "слияние потоков - ответвление", "Количество тройников (слияние потоков - ответвление)",
     "U_Tso"},
    {"ТРОЙНИКИ", "Ts_proh", "слияние потоков - проход", "Количество тройников (слияние потоков - проход)", "U_Tsp"},
    {"ТРОЙНИКИ", "To_otvl", "разделение потоков - ответвление",
     "Количество тройников (разделение потоков - ответвление)", "U_Tdo"},
    {"ТРОЙНИКИ", "To_proh", "разделение потоков - проход", "Количество тройников (разделение потоков - проход)",
     "U_Tdp"},
    {"ТРОЙНИКИ", "Tr_vst", "встречный расходящийся поток", "Количество тройников (встречный  расходящийся поток)",
     "U_Tvp"},
    {"ТРОЙНИКИ", "Tr_vst_v", "встречный сходящийся поток", "Количество тройников (встречный  сходящийся поток)",
     "U_Tvp"},
    {"ПРОЧИЕ", "Rasch", "Внезапное расширение", "Количество внезапных расширений", "U_R"},
    {"ПРОЧИЕ", "Sugen", "Внезапное сужение", "Количество внезапных сужений", "U_S"},
    {"ПРОЧИЕ", "GRiaz", "Грязевик", "Количество грязевиков", "U_Gr"},
    {"ПРОЧИЕ", "Filtr_M", "Фильтр", "Количество фильтров", "", 0, 99},
    {"ПРОЧИЕ", "Vodom", "Водосчетчик", "Количество водосчетчиков", "", 0, 3},
    {"ПРОЧИЕ", "Dopsopr", "Сумма коэффициентов\nдоп. местных сопротивлений", "Сумма коэф. допол. местных сопротивлений",
     nullptr},
};

// Supply and return prefixes; limits and labels are set on the fields of both pipes, whichever
// prefix the card was opened with.
constexpr const char* kPipes[] = {"F_", "B_"};

} // namespace

// Builds one untitled or titled box per group on a 2×2 grid, then sizes the window to the content
// so it cannot be resized.
TfrmCardUCH_MS::TfrmCardUCH_MS(CardHost& host, QWidget* owner) : TfrmCard(host, owner)
{
    setWindowTitle(Utf8("Местные сопротивления:"));
    BindDataSet(uchTable, CardDatabase::Scheme);
    MainDataSet = &uchTable;

    auto* content = new QWidget(this);
    auto* columns = new QGridLayout(content);
    columns->setContentsMargins(10, 10, 10, 10);
    // Starts empty so the first stem always opens a new box and box/rows are never used while
    // null.
    std::string group;
    QGroupBox* box = nullptr;
    QGridLayout* rows = nullptr;
    int row = 0;
    int column = 0;
    for (const Stem& stem : kStems) {
        if (group != stem.group) {
            group = stem.group;
            // The ПРОЧИЕ box gets no title, and every other box is captioned with its group name.
            box = new QGroupBox(group == "ПРОЧИЕ" ? QString() : Utf8(group), content);
            rows = new QGridLayout(box);
            rows->setVerticalSpacing(3);
            row = 0;
            // compensators and tees left, bends and the rest right
            const bool left = group == "КОМПЕНСАТОРЫ" || group == "ТРОЙНИКИ";
            // Placement traced: КОМПЕНСАТОРЫ is left → (0,0); ТРОЙНИКИ is left → (1,0); ОТВОДЫ is
            // not left and not ПРОЧИЕ → (0,1); ПРОЧИЕ → (1,1).
            columns->addWidget(box, left ? (group == "ТРОЙНИКИ" ? 1 : 0) : (group == "ПРОЧИЕ" ? 1 : 0), left ? 0 : 1,
                               Qt::AlignTop);
            (void)column;
        }
        // Track hands the edit to the card base; Tag 22 marks every stem edit, and edits_ below
        // keeps the same set with their stems.
        auto* edit = Track(new DBEdit(box));
        edit->setProperty("Tag", 22);
        edit->setDataSource(&uchSource);
        // Unprefixed until LoadData rebinds it to Prefix + stem.
        edit->setDataField(stem.stem);
        edit->setFixedWidth(50);
        // The U-shaped compensator count is shown but never editable here, though its limit is
        // still read at load.
        if (std::string(stem.stem) == "Komp_P")
            edit->setEnabled(false);
        // Leaving any stem edit runs the card's common field-exit handling.
        connect(edit, &QLineEdit::editingFinished, this, [this] { CardFieldExit(); });
        rows->addWidget(new QLabel(Utf8(stem.caption), box), row, 0);
        // row++ puts the next stem of the same group one row lower; it restarts at 0 for each new
        // box.
        rows->addWidget(edit, row++, 1);
        // Records the unprefixed stem so LoadData can rebind and Edit() can find this edit.
        edits_.emplace_back(stem.stem, edit);
    }
    // Content is laid out first so its size is known before the frame is placed.
    content->adjustSize();
    FitFrame = false;
    // Frame at (10,10), 8 px larger than content; e.g. content 300×200 gives frame 308×208, the
    // content sits 4 px inside at (14,14), and the window is fixed at 328×230.
    bvlFrame->setGeometry(10, 10, content->width() + 8, content->height() + 8);
    content->move(bvlFrame->x() + 4, bvlFrame->y() + 4);
    setFixedSize(2 * bvlFrame->x() + bvlFrame->width(), bvlFrame->y() + bvlFrame->height() + 12);
}

DBEdit* TfrmCardUCH_MS::Edit(const std::string& stem) const
{
    // Linear search by unprefixed stem; an unknown stem yields nullptr, and the edit is returned
    // whether or not LoadData has run.
    for (const auto& [name, edit] : edits_)
        if (name == stem)
            return edit;
    return nullptr;
}

bool TfrmCardUCH_MS::LoadData(model::DShape*, model::DEntity* entity, void* parameter)
{
    // Both are required: the entity gives the record key, the parameter the pipe prefix.
    if (!entity || !parameter) {
        ErrorText = kCardSeekFailedText;
        return false;
    }
    // The parameter must point to a std::string; its text is copied, so the caller's string need
    // not outlive the call.
    Prefix = *static_cast<std::string*>(parameter);
    // Closed before the edits are rebound so they are not left bound to fields of a previously
    // opened record.
    uchTable.close();
    for (const auto& [stem, edit] : edits_)
        edit->setDataField(Prefix + stem);
    // Opens the pipe section's record whose entityID matches the entity; failure returns false,
    // leaving the edits rebound but no record open.
    if (!OpenMainRecord(kPipeSectionTableSuffix, "entityID", std::to_string(entity->entityId())))
        return false;
    // Appends both NAIM1 and NAIM2 after the fixed caption, separated by " - ".
    setWindowTitle(windowTitle() + "  " + OemToQString(uchTable.fieldByName("NAIM1").asString()) + " - " +
                   OemToQString(uchTable.fieldByName("NAIM2").asString()));

    std::vector<FieldLimit> limits;
    for (const char* pipe : kPipes)
        for (const Stem& stem : kStems) {
            // Dopsopr has a null key, so it alone gets no limit on either pipe.
            if (!stem.key)
                continue;
            // Looks up the prefixed field, so the table must have F_ and B_ variants of every
            // keyed stem.
            Field& field = uchTable.fieldByName(pipe + std::string(stem.stem));
            // Empty key selects the fixed range: Filtr_M 0..99 and Vodom 0..3; all other keyed
            // stems take their configured limits.
            limits.push_back(std::string(stem.key).empty() ? FieldLimit::Fixed(field, stem.minimum, stem.maximum)
                                                           : FieldLimit::Configured(field, stem.key));
        }
    // All limits of both pipes are read in one call, after the record is open.
    ReadLimits(limits);
    for (const char* pipe : kPipes)
        for (const Stem& stem : kStems)
            if (stem.label)
                uchTable.fieldByName(pipe + std::string(stem.stem)).setDisplayLabel(stem.label);
    return true;
}

} // namespace tevra::cards
