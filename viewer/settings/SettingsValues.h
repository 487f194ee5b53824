// The viewer's preferences as held in memory: report fonts, graph scales,
// switches and resolutions, the object choice window's layout, the page
// set-up and the main window's placement. Field widths follow the settings
// file, which stores them in this order group by group.
#pragma once

#include "viewer/reportdata/ReportTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace viewer {

enum : std::uint8_t { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8 };

struct ReportFont {
    std::string name;        // code page 1251 bytes
    std::int32_t size = 0;   // points
    std::uint8_t style = 0;  // kFontBold | kFontItalic | ...
    std::int32_t colour = 0; // 0x00BBGGRR
    bool operator==(const ReportFont&) const = default;
};

enum GraphKind { kPressureGraph = 0, kTemperatureGraph = 1, kSpeedGraph = 2, kGraphKindCount = 3 };

struct GraphResolution {
    std::uint16_t dotsPerInch = 0;
    std::uint8_t step = 0;
    std::uint8_t reserved = 0; // kept as read
    bool operator==(const GraphResolution&) const = default;
};

// Switches are bytes 0 or 1, named after the graph window's menu items.
struct PressureSwitches {
    std::uint8_t N6 = 0, NRestrictF = 0, NRestrictB = 0, NProc_Otm = 0, NGeoOtm_5 = 0;
    std::uint8_t MenuNapF = 0, MenuNapB = 0, MenuGeoOtm = 0;
    std::uint8_t reserved = 0; // kept as read
    std::uint8_t MenuHeightBuildings = 0;
    std::uint8_t NOtmDiaf = 0, NOporojSO = 0, NPrTrub = 0, NPrMestSys = 0;
    bool operator==(const PressureSwitches&) const = default;
};

struct TemperatureSwitches {
    std::uint8_t MenuNapF = 0, MenuNapB = 0;
    bool operator==(const TemperatureSwitches&) const = default;
};

struct SpeedSwitches {
    std::uint8_t N6 = 0, NRestrictF = 0, NRestrictB = 0, MenuNapF = 0, MenuNapB = 0;
    bool operator==(const SpeedSwitches&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct SettingsValues {
    std::array<std::optional<ReportFont>, kReportKindCount> fonts;
    std::array<std::int16_t, kGraphKindCount> scaleIndex{};
    PressureSwitches pressure;
    TemperatureSwitches temperature;
    SpeedSwitches speed;
    std::int32_t objectGridWidth = 0;
    std::int32_t wayListWidth = 0;
    std::uint8_t showWays = 0;
    std::int16_t pageLeft = 0;
    std::int16_t pageTop = 0;
    std::uint8_t landscape = 0;
    std::array<GraphResolution, kGraphKindCount> resolution{};
    std::uint8_t colourPrinting = 0;
    std::int16_t mainLeft = 0, mainTop = 0, mainWidth = 0, mainHeight = 0;
    std::uint8_t mainState = 0; // 0 normal, 1 minimised, 2 maximised
    bool operator==(const SettingsValues&) const = default;
};

// The values a group takes when the file cannot give it.
inline constexpr std::int32_t kDefaultObjectGridWidth = 350;
inline constexpr std::int32_t kDefaultWayListWidth = 140;
inline constexpr std::int16_t kDefaultPageOffset = 100;
inline constexpr std::uint16_t kDefaultDotsPerInch = 1000;
inline constexpr std::uint8_t kDefaultResolutionStep = 20;

} // namespace viewer
