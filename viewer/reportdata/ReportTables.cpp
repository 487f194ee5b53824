// The report kinds' table (see ReportTables.h): the look-ups by kind and by
// request.
#include "ReportTables.h"

#include "ReportFormat.h"

#include "platform/codepage/CodePage.h"

#include <stdexcept>

namespace viewer {

// Only the label goes through Ansi; the value is stored as given. Both vectors grow together, so
// index i of labels pairs with index i of values.
void ReportTitle::Add(const std::string& labelUtf8, const std::string& value)
{
    labels.push_back(Ansi(labelUtf8));
    values.push_back(value);
}

const ReportKind& ReportKindRow(int kind)
{
    // Every kind look-up passes through here, so a bad kind or request number ends as
    // std::out_of_range rather than a read past the table.
    if (kind < 0 || kind >= kReportKindCount)
        throw std::out_of_range("report kind " + std::to_string(kind));
    return kReportKinds[kind];
}

std::optional<ReportChoice> ReportChoiceOf(int request)
{
    if (request < 0)
        return std::nullopt;
    // Requests below the kind count are the kinds themselves, read over the selected nodes.
    if (request < kReportKindCount)
        return ReportChoice{request, false};
    // Variant numbers start after the kinds and count only kinds with a scheme reader. With kinds
    // 7 and 8 the only ones having one, 9 gives kind 7, 10 gives kind 8, and 11 gives nothing.
    int variant = kReportKindCount;
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        if (kReportKinds[kind].schemeReader == nullptr)
            continue;
        if (variant == request)
            return ReportChoice{kind, true};
        ++variant;
    }
    return std::nullopt;
}

int SchemeWideRequest(int kind)
{
    // Only the variant range is searched. Kind 7 gives 9, while kind 0 has no variant and falls
    // through to 0.
    for (int request = kReportKindCount; request < kReportRequestCount; ++request) {
        const std::optional<ReportChoice> choice = ReportChoiceOf(request);
        if (choice && choice->kind == kind)
            return request;
    }
    return kind;
}

ReportLayouts DefaultReportLayouts()
{
    ReportLayouts layouts;
    for (int kind = 0; kind < kReportKindCount; ++kind) {
        const ReportKind& row = kReportKinds[kind];
        // Only the header is converted from UTF-8 to code page 1251; the alignment is copied as it
        // is.
        layouts[kind].header = tevra::fromUtf8(tevra::CodePage::Ansi1251, row.header);
        layouts[kind].alignment = row.alignment;
        layouts[kind].fixedColumns = row.fixedColumns;
    }
    return layouts;
}

const char* ReportKindName(int kind)
{
    return ReportKindRow(kind).name;
}

int ReportColumnCount(int request)
{
    // Request 10 resolves to kind 8 and so to 16 columns. An undecodable request passes through
    // unchanged and makes ReportKindRow throw.
    return ReportKindRow(ReportLayoutKind(request)).columns;
}

const char* ReportFileCode(int kind)
{
    return ReportKindRow(kind).fileCode;
}

int ReportLayoutKind(int request)
{
    const std::optional<ReportChoice> choice = ReportChoiceOf(request);
    return choice ? choice->kind : request;
}

} // namespace viewer
