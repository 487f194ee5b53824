// The texts the report readers and the report builder show, and the one
// place that shows them (through the injectable UI services, so tests read
// the exact texts). Texts here are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace viewer {

// The viewer's application title, the caption of its message boxes.
inline constexpr const char* kViewerCaption = "Графическое представление результатов";

// The builder's and the section readers' text for an empty selection ...
inline constexpr const char* kNoObjectsOfThisKind = "Объекты данного типа отсутствуют в данном пути или схеме";
// ... and the object readers' text for the same.
inline constexpr const char* kNoObjectsOfGivenKind = "Объекты указанного типа отсутствуют в данном пути или схеме";

void ShowReportInformation(std::string_view text);
void ShowReportError(std::string_view text);

} // namespace viewer
