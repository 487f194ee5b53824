// Every report kind in one table: its name, its menu items, its export file
// code, its default layout, which of the scheme's nodes it reports over the
// whole scheme, and its readers. A new kind is one row here and one reader.
//
// A kind's number is its row. The numbers are kept where they are stored or
// exchanged: "reports.ini" and the settings file hold the kinds in this
// order, and a report request names a kind by number, where the numbers past
// the kinds ask for the whole-scheme variant of a kind with a reader of its
// own for the whole scheme, in the table's order (9 the sections, 10 the
// orifices).
#pragma once

#include "ReportColumns.h"
#include "tevra/dbf/calculation_tables.h"
#include "viewer/data/Data.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

using NodeSelection = std::vector<TNode*>;

// What "reports.ini" holds for one kind. Texts are code page 1251 bytes.
struct ReportLayout {
    std::string header;    // "Заголовок"
    std::string alignment; // "Выравнивание для столбцов"
    int fixedColumns = 1;  // "Количество фиксированных столбцов"
};

// The title lines a reader adds below the way's line: labels in UTF-8,
// values in code page 1251.
struct ReportTitle {
    std::vector<std::string> labels;
    std::vector<std::string> values;
    void Add(const std::string& labelUtf8, const std::string& value);
};

// What a reader works on: the selected nodes (a way, or the kind's
// scheme-wide selection) and the tables; it fills the columns.
struct ReportReading {
    TData& data;
    const TStructure& scheme;
    const NodeSelection& nodes;
    ReportColumns& columns;
    ReportTitle& title;
};
using ReportReader = ReadResult (*)(ReportReading&);

// Which nodes a kind reports when it is asked for the whole scheme.
using ReportNodeFilter = bool (*)(NodeKindCode);

namespace report_nodes {
inline bool Sources(NodeKindCode k)
{
    return k == NodeKindCode::HeatSource || k == NodeKindCode::PumpPoint;
}
inline bool PumpPoints(NodeKindCode k)
{
    return Sources(k) || k == NodeKindCode::MixingStation || k == NodeKindCode::BoosterStation;
}
inline bool Regulators(NodeKindCode k)
{
    return k == NodeKindCode::PressureRegulator;
}
inline bool JumperPoints(NodeKindCode k)
{
    return k == NodeKindCode::JumperPoint;
}
inline bool Every(NodeKindCode)
{
    return true;
}
} // namespace report_nodes

// The readers of the kinds (ReportKindReaders.cpp), over the readers of
// ReportReaders.h.
namespace report_readers {
ReadResult Sources(ReportReading& r);
ReadResult Pumps(ReportReading& r);
ReadResult Regulators(ReportReading& r);
ReadResult Jumpers(ReportReading& r);
ReadResult GeneralConsumers(ReportReading& r);
ReadResult Subscribers(ReportReading& r);
ReadResult Heaters(ReportReading& r);
ReadResult WaySections(ReportReading& r);
ReadResult WayOrifices(ReportReading& r);
ReadResult SchemeSections(ReportReading& r);
ReadResult SchemeOrifices(ReportReading& r);
} // namespace report_readers

struct ReportKind {
    const char* name;           // UTF-8: the section of "reports.ini", the window's caption
    const char* choiceMenuText; // the item of the object choice window's "Результаты" (Ctrl+F<key>)
    const char* wayMenuText;    // the item of the way list window's pop-up menu (Shift+F<key>)
    int functionKey = 0;        // 1 for F1, ...
    bool separatorBefore = false;
    const char* fileCode; // the export file's code: the suffix of the kind's calculation table, if it has one
    int columns = 0;
    int fixedColumns = 1;
    const char* alignment;   // one character per column: '<' left, '>' right
    const char* header;      // the header description, UTF-8
    bool namesTheWay = true; // a way report's title names the way
    // The nodes of the scheme-wide report; none when the kind's scheme-wide
    // reader reads its own table.
    ReportNodeFilter selects = nullptr;
    ReportReader wayReader = nullptr;
    // The reader over the whole scheme; none: the way reader over the
    // selected nodes.
    ReportReader schemeReader = nullptr;
};

// The alignment string of kinds 6 and 7 is one string; kind 6 uses its
// first 21 characters.
inline constexpr const char* kSectionsAlignment = "<<>>>>>>>>>>>>>>>>>>>>>>>>>>";

// The header descriptions are transcribed exactly, flags and all.
inline constexpr ReportKind kReportKinds[] = {
    {.name = "Источники теплоты",
     .choiceMenuText = "Источники теплоты",
     .wayMenuText = "Источник теплоты",
     .functionKey = 1,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("pos"),
     .columns = 15,
     .fixedColumns = 1,
     .alignment = "<>>>>>>>>>>>>>>",
     .header =
         "(+!Объект)(+!Температурный&график)(+!Подающий трубопровод(+!_напор(-!м)(-!кг/см2))(+!_потери&напора(-!^м))"
         "(+!_расход(-!^т/ч))(+_!температура(-!^C)))(+!Обратный трубопровод(+!_напор(-!м)(-!кг/см2))"
         "(+!_потери&напора(-!^м))(+_!расход(-!^т/ч))(+_!температура(-!^C)))(+!Подпиточная вода(+!_расход(-!^т/ч))"
         "(+!_температура(-!^С)))(+!_Отпуск&теплоты(-!^Гкал/ч))",
     .namesTheWay = true,
     .selects = report_nodes::Sources,
     .wayReader = report_readers::Sources,
     .schemeReader = nullptr},
    {.name = "Насосное оборудование",
     .choiceMenuText = "Насосное оборудование",
     .wayMenuText = "Насосное оборудование",
     .functionKey = 2,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("nas"),
     .columns = 16,
     .fixedColumns = 1,
     .alignment = "<<<>>>>>>>>>>>>>",
     .header =
         "(+!Объект)(+!Направление&подачи)(+!Место&установки&насосов)(#!1-я группа насосов(+!кол-во&работ.&насосов)"
         "(+_!суммарный&расход(-!^т/ч))(+_!расход&через&1 насос(-!^т/ч))(+!_фактич.&напор&насоса(!-^м)))"
         "(#!2-я группа насосов(+!кол-во&работ.&насосов)(+_!суммарный&расход(-!^т/ч))(+_!расход&через&1 насос(-!^т/ч))"
         "(+_!фактич.&напор&насоса(!-^м)))(#!3-я группа насосов(+!кол-во&работ.&насосов)(+_!суммарный&расход(-!^т/ч))"
         "(+_!расход&через&1 насос(-!^т/ч))(+_!фактич.&напор&насоса(-!^м)))(+!_Суммарный&расход(!-^т/ч))",
     .namesTheWay = true,
     .selects = report_nodes::PumpPoints,
     .wayReader = report_readers::Pumps,
     .schemeReader = nullptr},
    {.name = "Регуляторы давления",
     .choiceMenuText = "Регуляторы давления",
     .wayMenuText = "Регуляторы давления",
     .functionKey = 3,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("krd"),
     .columns = 9,
     .fixedColumns = 1,
     .alignment = "<<<<>>>>>",
     .header = "(+!Объект)(+!Объект,&в котором&поддержи-&вается&давление)(+!Место&установки)(+!Точка&уставки)"
               "(+!Поддерживаемое "
               "давление(+_!заданное(!-^м))(+_!фактическое(!-^м)))(+_!Сопротивление&регулятора(!-^м/'(т/ч')2))"
               "(+_!Дроссе-&лируемое&давление(!-^м))(+_!Расход&воды(!-^т/ч))",
     .namesTheWay = true,
     .selects = report_nodes::Regulators,
     .wayReader = report_readers::Regulators,
     .schemeReader = nullptr},
    {.name = "Точки с перемычками",
     .choiceMenuText = "Тепловые камеры",
     .wayMenuText = "Тепловые камеры",
     .functionKey = 4,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("zdv"),
     .columns = 10,
     .fixedColumns = 1,
     .alignment = "<>>>>>>>>>",
     .header = "(+!Объект)(+!Избыточный напор(+_!под.(-^!м))(+_!обр.(-^!м)))(+!П е р е м ы ч к а(+_!длина(-^!м))"
               "(+_!диаметр(-^!мм))(+!сумма&коэффиц.&местных&сопротив.)(+_!расход(-^!т/ч))(+_!скорость(-^!м/с))"
               "(+_!потери&напора(-^!м))(+_!разность&температур(-^!С)))",
     .namesTheWay = true,
     .selects = report_nodes::JumperPoints,
     .wayReader = report_readers::Jumpers,
     .schemeReader = nullptr},
    {.name = "Обобщенный потребитель",
     .choiceMenuText = "Обобщенные потребители",
     .wayMenuText = "Обобщенный потребитель",
     .functionKey = 5,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("obp"),
     .columns = 22,
     .fixedColumns = 1,
     .alignment = "<<>>>>>><<<>>><>>>>>>>",
     .header =
         "(+!Объект)(+!Потребитель&'(адрес, наименование'))(+_!H&з&д&а&н(-^!м))(+!Напор, м(+!избыточный"
         "(+!_под.(-^_м))(+!_обр.(-^!м)))(+!_распола-&гаемый(-^!м)))(+!Температура(+_!под.(-^!С))(+_!обр.(-^!С)))"
         "(+!Тип&нагр.)(+!Схема&подклю-&чения)(+!Водо-&разбор)(+_!Расчетная&тепловая&нагрузка(-^!Гкал/ч))"
         "(+_!Расход&воды(-^!т/ч))(+_Циркул.&расход&ГВС!(-^!т/ч))(+!Диафрагма(+!место&установки)(+_!D&трубы(-^!мм))"
         "(+_!к-во(-^!шт))(+_!D(-^!мм))(+_!потери&напора(-^!м)))(+_!Суммарный&расход&абонента(-^!т/ч))",
     .namesTheWay = true,
     .selects = report_nodes::Every,
     .wayReader = report_readers::GeneralConsumers,
     .schemeReader = nullptr},
    {.name = "Абоненты",
     .choiceMenuText = "Абоненты",
     .wayMenuText = "Абоненты",
     .functionKey = 6,
     .separatorBefore = false,
     .fileCode = tevra::dbf::CalculationTableSuffix("pot"),
     .columns = 25,
     .fixedColumns = 1,
     .alignment = "<<>>>>>><<<>>>>>>>>>>>>>>",
     .header =
         "(+!Объект)(+!Абонент&'(адрес, наименование'))(+_!H&з&д&а&н(-^!м))(+!Напор, м(+!избыточный(+!_под.(-^_м))"
         "(+!_обр.(-^!м)))(+!_распола-&гаемый(-^!м)))(+!Температура(+_!под.(-^!С))(+_!обр.(-^!С)))(+!Тип&нагр.)"
         "(+!Схема&подклю-&чения)(+!Водо-&разбор)(+!Тепловая нагрузка(+_!расчет.(-^!Гкал/ч))(+_!фактич.(-^!Гкал/ч)))"
         "(+!Расход воды(+_!расчет.(-^!т/ч))(+_!фактич.(-^!т/ч)))(+_Циркул.&расход&ГВС!(-^!т/ч))(+!Диафрагма"
         "(+!место&уста-&новки)(+_!D&трубы(-^!мм))(+_!к-во(-^!шт))(+_!D(-^!мм))(+_!потери&напора(-^!м)))"
         "(+!Элеватор(#!N)(+_!Dс(-^!мм))(+_!потери&напора(-^!м)))(+_!Суммарный&расход(-^!т/ч))",
     .namesTheWay = true,
     .selects = report_nodes::Every,
     .wayReader = report_readers::Subscribers,
     .schemeReader = nullptr},
    {.name = "Подогреватели",
     .choiceMenuText = "Подогреватели",
     .wayMenuText = "Подогреватели",
     .functionKey = 7,
     .separatorBefore = false,
     .fileCode = "pod",
     .columns = 21,
     .fixedColumns = 1,
     .alignment = kSectionsAlignment,
     .header =
         "(+!Абонент)(+!Схема&подклю-&чения)(+!Тепловая нагрузка(+_!расчет.(-^!Гкал/ч))(_+!фактич.(!^-Гкал/ч)))"
         "(!#С&т&у&п&е&н&ь)(+!Обозначение)(+_!Коэффициент(+!загрязн.)(+!накипеобр.))(+!К-во&групп)(+!Число&секций)"
         "(+_!Тепловая&нагрузка(-!^Гкал/ч))(+!Греющая вода(+!_расход(!-^т/ч))(+_!скорость(!-^м/с))(+_!потери(!-^м))"
         "(+!температура(+_!на&входе(-^!C))(+_!на&выходе(-^!C))))(+!Нагреваемая вода(+!_расход(!-^т/ч))"
         "(+_!скорость(!-^м/с))(+_!потери(!-^м))(+!температура(+_!на&входе(-^!C))(+_!на&выходе(-^!C))))",
     .namesTheWay = true,
     .selects = report_nodes::Every,
     .wayReader = report_readers::Heaters,
     .schemeReader = nullptr},
    {.name = "Участки",
     .choiceMenuText = "Участки",
     .wayMenuText = "Участки",
     .functionKey = 8,
     .separatorBefore = true,
     .fileCode = tevra::dbf::CalculationTableSuffix("uch"),
     .columns = 26,
     .fixedColumns = 2,
     .alignment = kSectionsAlignment,
     .header =
         "(+!Начало&участка)(+!Конец&участка)(+!Подающий трубопровод(+_!длина(-^!м))(+_!диаметр(-^!мм))"
         "(+!Сумма&коэфф.&местн.&сопр.)(+_!эквив.&шерох.(-^!мм)))(+!Обратный трубопровод(+_!длина(-^!м))"
         "(+_!диаметр(-^!мм))(+!сумма&коэфф.&местн.&сопр.)(+_!эквив.&шерох.(-^!мм)))(+!Подающий трубопровод"
         "(+_!расход&воды(-^!т/ч))(+_!скорость(-^!м/с))(+!избыточный&напор, м(+!начал.)(+!конеч.))(+!потери напора"
         "(+_!на участке(-^!м))(+_!удельные(-^!мм/м))(+_!в местн.&сопр.(-^!м)))(+_!осты-&вание(-^!С)))"
         "(+!Обратный трубопровод(+_!расход&воды(-^!т/ч))(+_!скорость(-^!м/с))(+!избыточный&напор, м(+!начал.)"
         "(+!конеч.))(+!потери напора(+_!на участке(-^!м))(+_!удельные(-^!мм/м))(+_!в местн.&сопр.(-^!м)))"
         "(+_!осты-&вание(-^!С)))",
     .namesTheWay = true,
     .selects = nullptr,
     .wayReader = report_readers::WaySections,
     .schemeReader = report_readers::SchemeSections},
    {.name = "Диафрагмы",
     .choiceMenuText = "Диафрагмы",
     .wayMenuText = "Диафрагмы",
     .functionKey = 9,
     .separatorBefore = false,
     .fileCode = "diam",
     .columns = 16,
     .fixedColumns = 2,
     .alignment = "<<>>>>>>>>>>>>>>",
     .header =
         "(+!Начало&участка)(+!Конец&участка)(+!Подающий трубопровод(+_!диаметр(-^!мм))(+_!номин.&расход(-^!т/ч))"
         "(+_!потери&при&номин.&расходе(-^!м)))(+!Обратный трубопровод(+_!диаметр(-^!мм))(+_!номин.&расход(-^!т/ч))"
         "(+_!потери&при&номин.&расходе(-^!м)))(+!Подающий трубопровод(+_!диаметр(-^!мм))(+_!расход(-^!т/ч))"
         "(+_!скорость(-^!м/с))(+_!потери&напора(-^!м)))(+!Обратный трубопровод(+_!диаметр(-^!мм))(+_!расход(-^!т/ч))"
         "(+_!скорость(-^!м/с))(+_!потери&напора(-^!м)))",
     .namesTheWay = false,
     .selects = nullptr,
     .wayReader = report_readers::WayOrifices,
     .schemeReader = report_readers::SchemeOrifices},
};

inline constexpr int kReportKindCount = static_cast<int>(std::size(kReportKinds));

// Counted at start-up, not at compile time: under the sanitizers GCC cannot compare a function's
// address with null in a constant expression.
inline int CountSchemeReaders()
{
    int count = 0;
    for (const ReportKind& kind : kReportKinds)
        count += kind.schemeReader != nullptr ? 1 : 0;
    return count;
}
// Requests: every kind, then the whole-scheme variants.
inline const int kReportRequestCount = kReportKindCount + CountSchemeReaders();

using ReportLayouts = std::array<ReportLayout, kReportKindCount>;

// The row of a kind; throws std::out_of_range past the table.
const ReportKind& ReportKindRow(int kind);

// A request decoded: the kind shown, and whether it reads the whole scheme
// with the kind's own scheme-wide reader. Nothing past the requests.
struct ReportChoice {
    int kind = 0;
    bool wholeScheme = false;
};
std::optional<ReportChoice> ReportChoiceOf(int request);

// The request of a kind asked for the whole scheme: the whole-scheme
// variant's number when the kind has one, else the kind.
int SchemeWideRequest(int kind);

// The built-in layouts, in code page 1251.
ReportLayouts DefaultReportLayouts();

// The kind's name (UTF-8): the section name in "reports.ini", the report
// window's caption and the name in the missing-font message.
const char* ReportKindName(int kind);

// Columns of a report request.
int ReportColumnCount(int request);

// The export file code of a kind ("pos", "nas", ...).
const char* ReportFileCode(int kind);

// The layout kind of a request: the kind it shows.
int ReportLayoutKind(int request);

} // namespace viewer
