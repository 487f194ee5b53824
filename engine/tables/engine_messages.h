// Every error code of a run and every text the engine writes to its log
// "protocol" or to the console, in one place. Texts are code page 866 bytes;
// the log adds its own leading blank to every line (see protocol_log.h).
// The text codes that the table readers compare with field contents (the
// first letters of mode and scheme names) live here too.
#pragma once

#include "engine/tables/cp866_literal.h"

#include <cstdint>
#include <string_view>

namespace netcalc {

// The run's error code `IERR`, stored in `O_ARTSET` at the finish.
namespace error_code {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kDegenerateMatrix = 2;
inline constexpr int16_t kMissingField = 3;    // missing field or field type conflict
inline constexpr int16_t kPoolsTooSmall = 8;   // work pools too small or allocation failure
inline constexpr int16_t kTwoMainSources = 12; // two main sources in one subscheme
// An input value the network cannot be built from (a division by zero or a
// value out of range in a resistance, a flow or a heat-loss coefficient).
inline constexpr int16_t kInvalidInput = 4;
} // namespace error_code

// Exit statuses of the program.
namespace exit_status {
inline constexpr int kNormal = 0;     // normal end or a stop, whatever the error code
inline constexpr int kFatalError = 1; // fatal file or arithmetic error
inline constexpr int kStartupFailure = 255;
} // namespace exit_status

namespace text {

// Table layer.
inline constexpr Cp866Literal kFieldWord{u8" Поле "};
inline constexpr Cp866Literal kNotFoundInTable{u8" в базе не найдено."};
inline constexpr Cp866Literal kErrorFieldWord{u8"Поле"};
inline constexpr Cp866Literal kErrorFieldNotFound{u8"в базе не найдено"};
inline constexpr Cp866Literal kTypeConflict{u8" Конфликт с базой по типу параметра"};
inline constexpr Cp866Literal kFieldNameLabel{u8" Имя поля :"};
// " В базе OID.DBF нет ни одной действующей записи": the table's name is the
// one list's (tableLogName).
inline constexpr Cp866Literal kInTable{u8" В базе "};
inline constexpr Cp866Literal kNoLiveRecord{u8" нет ни одной действующей записи"};

// Network readers.
inline constexpr Cp866Literal kObjectWord{u8" Объект "};
inline constexpr Cp866Literal kDescribedTwice{u8" описан более одного раза."};
inline constexpr Cp866Literal kChamberWord{u8" Камера "};
inline constexpr Cp866Literal kNotFound{u8" не найдена."};
inline constexpr Cp866Literal kSectionLeftOut{u8" Участок исключен из расчета: "};
// An input value refused: the prefix, the table file name, the object's name, the reason.
inline constexpr Cp866Literal kInputError{u8" Ошибка в данных : "};
inline constexpr Cp866Literal kEqualPumpFlows{u8" - равные расходы в точках характеристики насоса, группа "};
inline constexpr Cp866Literal kNonPositiveDiameter{u8" - внутренний диаметр трубы не больше 0"};
inline constexpr Cp866Literal kNonPositiveLength{u8" - длина трубы не больше 0"};
inline constexpr Cp866Literal kFrictionUndefined{u8" - шероховатость не позволяет вычислить коэффициент трения"};
inline constexpr Cp866Literal kNonPositiveCapacity{u8" - пропускная способность регулятора не больше 0"};
inline constexpr Cp866Literal kZeroOrificeDivisor{u8" - нулевой делитель в сопротивлении диафрагмы"};
inline constexpr Cp866Literal kValueOutOfRange{u8" - сопротивление вне допустимого диапазона"};
inline constexpr Cp866Literal kSupplyHeatLossTemperatures{
    u8" - среднегодовая температура воды в подающей трубе равна температуре среды"};
inline constexpr Cp866Literal kReturnHeatLossTemperatures{
    u8" - среднегодовая температура воды в обратной трубе равна температуре среды"};
inline constexpr Cp866Literal kEqualChartTemperatures{u8" - равные температуры воды в точке графика"};
inline constexpr Cp866Literal kEqualHotColdWater{u8" - температура горячей воды равна температуре холодной"};
inline constexpr Cp866Literal kZeroConsumerFlow{u8" - нулевой расход при заданных потерях напора"};
inline constexpr Cp866Literal kHeaterSectionOutOfRange{u8" - площадь секции подогревателя вне допустимого диапазона"};
// A consumer whose heat model could not be computed from its inputs: the
// run ends with code 4 and one such line per consumer.
inline constexpr Cp866Literal kConsumerNotComputable{u8" - расчет абонента по исходным данным невозможен"};

// Consumer heat models and heaters: statuses, warnings and failed balances.
inline constexpr Cp866Literal kWarningForConsumer{u8" Предупреждение для абонента <"};
inline constexpr Cp866Literal kWarningClose{u8"> :"};
inline constexpr Cp866Literal kHeaterSpeed{u8"    скорость теплоносителя в подогревателе "};
inline constexpr Cp866Literal kHeaterSpeedStageOne{u8"    скорость теплоносителя в подогр-ле I"};
inline constexpr Cp866Literal kHeaterSpeedStageTwo{u8"    скорость теплоносителя в подогр-ле II"};
inline constexpr Cp866Literal kSpeedExceeded{u8"превысила 5 м/с,"};
inline constexpr Cp866Literal kHotWaterReached{u8"    при этом горячая вода нагрелась до t ="};
inline constexpr Cp866Literal kSubscriberWord{u8" Абонент <"};
inline constexpr Cp866Literal kConsumerType{u8">  Тип <"};
inline constexpr Cp866Literal kSequentialScheme{u8"   Схема ГВС - последовательная "};
inline constexpr Cp866Literal kPreconnectedScheme{u8"   Схема ГВС - предвключенная "};
inline constexpr Cp866Literal kNotSettled50{u8"   Схема неувязана за 50 итераций"};
inline constexpr Cp866Literal kCannotReachHotWater{u8"   До t1 нагреть невозможно !"};
inline constexpr Cp866Literal kOverheatedHotWater{u8"   Перегрев горячей воды !"};
inline constexpr Cp866Literal kActualHotWater{u8"   Фактическая t1="};
inline constexpr Cp866Literal kNoWinterHeating{u8" Зимой отсутствует ОиВ в "};
// A bounded loop of a consumer model that reached its bound: the consumer,
// the loop, the bound; the last values are kept.
inline constexpr Cp866Literal kLoopBoundReached{u8"   Цикл не завершен: "};
inline constexpr Cp866Literal kLoopIterations{u8" , итераций "};
inline constexpr Cp866Literal kLastValuesKept{u8"   Приняты значения последней итерации"};
// A consumer model that cannot be computed from its inputs.
inline constexpr Cp866Literal kConsumerNotCalculated{u8"   Расчет невозможен: "};
inline constexpr Cp866Literal kHeaterGeometryInvalid{u8"неверные размеры подогревателя"};
inline constexpr Cp866Literal kEqualTemperatures{u8"равные температуры в знаменателе"};
inline constexpr Cp866Literal kDegenerateBalance{u8"вырожденная система уравнений баланса"};

// Thermal stage.
inline constexpr Cp866Literal kNodeWithoutInflow{u8" nold="};
inline constexpr Cp866Literal kNodeInflowValue{u8" gt(i)="};
inline constexpr Cp866Literal kThermalZeroPivot{u8" BANDET: нулевой ведущий элемент в строке "};
inline constexpr Cp866Literal kThermalNodesNotCalculated{u8"   Температуры узлов контура не рассчитаны, узлов:"};

// Driver progress lines.
inline constexpr Cp866Literal kFormingTables{u8" ФОРМИРОВАНИЕ ТАБЛИЦ БАЗ ДАННЫХ"};
inline constexpr Cp866Literal kClearingTable{u8" ЧИСТКА ВЫХОДНЫХ ПОЛЕЙ БАЗЫ "};
inline constexpr Cp866Literal kReadingTable{u8" ЧТЕНИЕ ВХОДНЫХ ПОЛЕЙ БАЗЫ "};
inline constexpr Cp866Literal kWritingTable{u8" ЗАПИСЬ ВЫХОДНЫХ ПОЛЕЙ БАЗЫ "};
inline constexpr Cp866Literal kModule{u8" Модуль "};

inline constexpr Cp866Literal kTwoSourcesLine1{u8" Ошибка в данных : два основных источника на"};
inline constexpr Cp866Literal kTwoSourcesLine2{u8"                   одну схему (подсхему)."};
inline constexpr Cp866Literal kTwoSourcesNames{u8" Имена источников: <"};
inline constexpr Cp866Literal kTwoSourcesIndent{u8"                   <"};
inline constexpr Cp866Literal kNameClose{u8">"};

inline constexpr Cp866Literal kFlowCorrection{u8" Модуль G_correct : корректировка расходов"};
inline constexpr Cp866Literal kCorrectionStep{u8"   Шаг"};
inline constexpr Cp866Literal kCorrectionAll{u8" nall="};
inline constexpr Cp866Literal kCorrectionGood{u8" ngood="};

inline constexpr Cp866Literal kMatrixIteration{u8" Формирование матрицы - итерация "};
inline constexpr Cp866Literal kSolvingSystem{u8" Решение системы уравнений - увязано уравнений"};
inline constexpr Cp866Literal kRegulatorIteration{u8" Итерация по регуляторам "};
inline constexpr Cp866Literal kRegulatorBalanced{u8"; увязано "};
inline constexpr Cp866Literal kOutOf{u8" из "};
inline constexpr Cp866Literal kResistanceIteration{u8" Итерация по сопротивлениям :"};
inline constexpr Cp866Literal kResistanceBalanced{u8" Увязано "};

inline constexpr Cp866Literal kFormQ{u8" Модуль FORMQ - преобразование Q"};
inline constexpr Cp866Literal kFormQint{u8" Модуль FORMQint - преобразование igos"};
inline constexpr Cp866Literal kFormGtG{u8" Модуль FORMGT - преобразование G"};
inline constexpr Cp866Literal kFormGtQ{u8" Модуль FORMGT - преобразование Q"};
inline constexpr Cp866Literal kFormGtGtmp{u8" Модуль FORMGT - преобразование Gtmp"};
inline constexpr Cp866Literal kFormGtQtmp{u8" Модуль FORMGT - преобразование Qtmp"};
inline constexpr Cp866Literal kFormGtInt{u8" Модуль FORMGTint - преобразование igos"};
inline constexpr Cp866Literal kGallo{u8" Формирование системы уравнений GALLO"};
inline constexpr Cp866Literal kBandet{u8" Решение системы уравнений BANDET"};

// Reports of the numbering modules: labels padded to kReportLabelWidth.
inline constexpr Cp866Literal kNodesBefore{u8"Количество узлов в исходной нумерации"};
inline constexpr Cp866Literal kNodesAfter{u8"Количество узлов после перенумерации"};
inline constexpr Cp866Literal kBranchCount{u8"Количество связей"};
inline constexpr Cp866Literal kSmallestBand{u8"Минимально возможная ширина ленты"};
inline constexpr Cp866Literal kLargestDegree{u8"Максимальное количество внутренних связей"};
inline constexpr Cp866Literal kStartNode{u8"Номер узла с миним. количеством связей"};
inline constexpr Cp866Literal kNodesFolded{u8"Количество узлов после скручивания схемы"};
inline constexpr Cp866Literal kBandWidth{u8" Ширина ленты"};

// Hydraulic stage.
inline constexpr Cp866Literal kDegenerateMatrix{u8" Вырождение матрицы Y"};
inline constexpr Cp866Literal kFoldedNodes{u8"N= "};
inline constexpr Cp866Literal kFoldedReduced{u8"    NSKR= "};
inline constexpr Cp866Literal kLargestResidual{u8" Наибольшая невязка в узле"};
inline constexpr Cp866Literal kResidualValue{u8" : "};
// A loop that ran out of iterations before it settled: the loop and its limit.
inline constexpr Cp866Literal kMatrixLimitReached{u8" Формирование матрицы: исчерпан предел итераций"};
inline constexpr Cp866Literal kRegulatorLimitReached{u8" Итерации по регуляторам: исчерпан предел"};
inline constexpr Cp866Literal kResistanceLimitReached{u8" Итерации по сопротивлениям: исчерпан предел"};
inline constexpr Cp866Literal kNotSettled{u8", решение не увязано"};

// Consumer flows.
inline constexpr Cp866Literal kConsumerWord{u8" Потребитель "};
inline constexpr Cp866Literal kAirHeaterWithoutSize{
    u8" - калорифер: расчетные температуры не позволяют найти его размер"};
inline constexpr Cp866Literal kAirHeaterNotSettled{u8" - калорифер: расход воды не подобран"};
inline constexpr Cp866Literal kHotWaterFlowUnknown{u8" - расход воды на горячее водоснабжение не определен"};

// Pool and allocation checks.
inline constexpr Cp866Literal kPoolsExceeded{u8"Превышен допустимый размер массивов"};
inline constexpr Cp866Literal kPoolLengthIrom{u8" Длина массива IROM "};
inline constexpr Cp866Literal kPoolLengthRom{u8" Длина массива  ROM "};
inline constexpr Cp866Literal kPoolLengthRom2{u8" Длина массива ROM2 "};
inline constexpr Cp866Literal kAllocationFailed{u8" Ошибка при размещении массива <"};
inline constexpr Cp866Literal kAllocationLength{u8"> ;                       Длина  "};

// Stops.
inline constexpr Cp866Literal kStopTerminated{u8"Stop - Program terminated."};
inline constexpr Cp866Literal kNoLoadInNetwork{u8"Отсутствует нагрузка в сети"};

} // namespace text

// First letters and words of table texts that select a code.
namespace text_code {
inline constexpr Cp866Literal kModeDesign{u8"Расч"};        // REZIM: design calculation
inline constexpr Cp866Literal kModeOperation{u8"Экс"};      // REZIM: operating calculation
inline constexpr Cp866Literal kYes{u8"Да"};                 // SPOS_RAS: flow correction wanted
inline constexpr Cp866Literal kOpenLetter{u8"О"};           // open hot-water system, main source, open valve
inline constexpr Cp866Literal kIndependentHeating{u8"Нез"}; // SHEMA_OTOP: independent heating
inline constexpr Cp866Literal kAdditionalSource{u8"Д"};     // ist kind letter of an additional source

// Heat sources (pos).
inline constexpr Cp866Literal kMainSourceKind{u8"Осн"}; // PRIZN_IST of a main source
inline constexpr Cp866Literal kMainSourceLetter{u8"О"}; // first letter of PRIZN_IST: main source
inline constexpr Cp866Literal kSimplified{u8"У"};       // SP_INF: simplified description; source letter
inline constexpr Cp866Literal kDetailed{u8"Д"};         // source letter of a detailed description

// Valves, regulators and pipes (zdv, krd, uch, pot, obp).
inline constexpr Cp866Literal kValveOpen{u8"О"};          // POLOG_ZADV, F_POLOG, B_POLOG: open
inline constexpr Cp866Literal kValveClosed{u8"З"};        // F_POLOG, B_POLOG: closed; switched-off consumer
inline constexpr Cp866Literal kRegulatorInstalled{u8"У"}; // MODE_R_F, MODE_R_B: installed
// Above-ground laying: the catalogue's entry "Наземный" begins with the Latin
// capital H in old tables and with the Cyrillic "На" in ours; "Не определен"
// must not count, so the Cyrillic test takes two letters.
inline constexpr Cp866Literal kAboveGroundLatin{u8"H"};
inline constexpr Cp866Literal kAboveGroundCyrillic{u8"На"};

// Consumers (pot, obp).
inline constexpr Cp866Literal kCentralHeatingPoint{u8"ЦТП"};    // TYP_POT
inline constexpr Cp866Literal kIndividualHeatingPoint{u8"ИТП"}; // TYP_POT
inline constexpr Cp866Literal kNoResistance{u8"Нет"};           // SOPR_AB: no resistance given
inline constexpr Cp866Literal kHeatingDirect{u8"Непос"};        // SHEMA_OTOP
inline constexpr Cp866Literal kHeatingElevator{u8"Элева"};
inline constexpr Cp866Literal kHeatingIndependent{u8"Незав"};
inline constexpr Cp866Literal kHeatingFixed{u8"Фикс"};
inline constexpr Cp866Literal kHeatingElevatorLetter{u8"Э"}; // SHEMA_OTOP: an elevator connection
inline constexpr Cp866Literal kHeatingElevatorName{u8"Элеватор."};
inline constexpr Cp866Literal kStandardElevatorChoice{u8"О"}; // PODBOR_EL: choose a standard elevator
inline constexpr Cp866Literal kHotWaterTwoStageLetter{u8"С"}; // SHEMA_GVS: "Смешан." and its kin
inline constexpr Cp866Literal kHotWaterOpen{u8"От"};          // SHEMA_GVS of pot: open system
inline constexpr Cp866Literal kHotWaterParallel{u8"Па"};
inline constexpr Cp866Literal kHotWaterMixed{u8"См"};
inline constexpr Cp866Literal kHotWaterSequential{u8"По"};
inline constexpr Cp866Literal kHotWaterPreconnected{u8"Пр"};
inline constexpr Cp866Literal kOpenSystemLetter{u8"О"};   // first letter of SHEMA_GVS: open system
inline constexpr Cp866Literal kClosedSystemLetter{u8"З"}; // first letter of SHEMA_GVS of obp: closed system
inline constexpr Cp866Literal kSmoothTubeProfile{u8"г"};  // TR_PROF: smooth tube
inline constexpr Cp866Literal kPartitionSupport{u8"по"};  // OPOR_VVP
inline constexpr Cp866Literal kIntakeSupply{u8"П"};       // ZABOR: water taken from the supply pipe
inline constexpr Cp866Literal kIntakeReturn{u8"О"};       // ZABOR: from the return pipe
inline constexpr Cp866Literal kIntakeMixed{u8"С"};        // ZABOR: from both
// The heating scheme codes kept in the heating record.
inline constexpr std::string_view kCodeDirect = "nepos";
inline constexpr std::string_view kCodeElevator = "eleva";
inline constexpr std::string_view kCodeIndependent = "nezav";
inline constexpr std::string_view kCodeFixed = "fix  ";
} // namespace text_code

} // namespace netcalc
