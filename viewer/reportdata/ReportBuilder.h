// BuildReport turns one report request into the finished content of a
// report window: the title lines, the column texts and the kind's layout.
// A request is a kind plus either a way through the network (from the way
// list) or a selection of the whole scheme (from the object choice window).
// The request numbers past the kinds (9 and 10) ask for the sections and
// orifices of the whole scheme and come back as kinds 7 and 8
// (ReportTables.h).
#pragma once

#include "ReportColumns.h"
#include "ReportReaders.h"
#include "ReportTables.h"

#include <optional>
#include <string>
#include <vector>

namespace viewer {

enum class ReportOwner { WayList, SchemeWide };

struct ReportRequest {
    ReportOwner owner = ReportOwner::SchemeWide;
    int kind = 0; // a request: a kind, or a whole-scheme variant
    const TStructure* scheme = nullptr;
    std::string prefix;  // the scheme's table path prefix
    NodeSelection nodes; // the way, or the scheme-wide selection
    ReportLayout layout; // of the shown kind (settings)
};

// Everything a report window is made of. Texts are code page 1251 bytes,
// the caption UTF-8.
struct ReportContent {
    int kind = 0; // the kind shown
    std::string caption;
    int fixedColumns = 1;
    std::string alignment;
    std::string header;
    std::vector<std::vector<std::string>> columns;
    std::vector<std::string> titleLabels;
    std::vector<std::string> titleValues;
};

// The finished report, or nothing when there is nothing to show (the
// reader or the builder said so) or a table could not be read (an error
// box names it).
std::optional<ReportContent> BuildReport(const ReportRequest& request);

// The scheme-wide selection the object choice window gives a report
// request: the nodes its kind selects (ReportTables.h); none for the kinds
// and variants that read their table for the whole scheme.
NodeSelection SchemeWideNodes(const TStructure& scheme, int request);

// "Путь " value of a way report: the first name with " ... " kept to 15
// characters, the whole to 25.
std::string WayTitle(const std::string& firstName, const std::string& lastName);

// The error box text for a table the reader could not open.
std::string TableErrorText(const std::string& fileName);

} // namespace viewer
