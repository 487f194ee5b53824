// The report builder (see ReportBuilder.h).
#include "ReportBuilder.h"

#include "ReportFormat.h"
#include "ReportMessages.h"

#include "platform/codepage/CodePage.h"

#include <exception>

namespace viewer {

// Empty for an unknown request, a whole-scheme variant or a kind without a node filter. Otherwise
// it holds every scheme item whose kind the filter accepts, in Items() order.
NodeSelection SchemeWideNodes(const TStructure& scheme, int request)
{
    const std::optional<ReportChoice> choice = ReportChoiceOf(request);
    NodeSelection nodes;
    if (!choice || choice->wholeScheme)
        return nodes;
    const ReportNodeFilter selects = kReportKinds[choice->kind].selects;
    if (selects == nullptr)
        return nodes;
    for (TNode* node : scheme.Items()) {
        if (selects(node->record.kind))
            nodes.push_back(node);
    }
    return nodes;
}

std::string WayTitle(const std::string& firstName, const std::string& lastName)
{
    // E.g. a 12-character first name plus " ... " makes 17, cut to 15 drops the last two dots;
    // adding a 14-character last name gives 29, cut to 25.
    return FirstChars(FirstChars(firstName + " ... ", 15) + lastName, 25);
}

std::string TableErrorText(const std::string& fileName)
{
    // The file name is held as code page 1251 bytes and is converted to UTF-8 so it joins the
    // UTF-8 literal.
    return "Ошибка доступа к файлу - " + tevra::toUtf8(tevra::CodePage::Ansi1251, fileName);
}

std::optional<ReportContent> BuildReport(const ReportRequest& r)
{
    const std::optional<ReportChoice> choice = ReportChoiceOf(r.kind);
    if (r.scheme == nullptr || !choice)
        return std::nullopt;
    const ReportKind& kind = kReportKinds[choice->kind];
    const ReportReader reader = choice->wholeScheme ? kind.schemeReader : kind.wayReader;
    // A kind that reports selected nodes has nothing to show without them;
    // the section kinds read their table and say so themselves.
    if (r.nodes.empty() && !choice->wholeScheme && kind.selects != nullptr) {
        ShowReportInformation(kNoObjectsOfThisKind);
        return std::nullopt;
    }
    ReportTitle title;
    if (r.owner == ReportOwner::WayList && !choice->wholeScheme && kind.namesTheWay) {
        title.Add("Путь ", WayTitle(r.nodes.front()->Name(), r.nodes.back()->Name()));
    }
    TData data(r.prefix);
    ReportColumns columns(static_cast<std::size_t>(ReportColumnCount(r.kind)));
    ReadResult result;
    try {
        ReportReading reading{data, *r.scheme, r.nodes, columns, title};
        result = reader(reading);
    } catch (const std::exception&) {
        // Whatever failed while filling leaves no half-made report; the
        // request can be repeated.
        return std::nullopt;
    }
    // A table error is the only failure reported here. NothingToShow ends silently because the
    // reader has already shown its own message.
    if (result.status == ReadResult::TableError) {
        ShowReportError(TableErrorText(result.fileName));
        return std::nullopt;
    }
    if (!result.ok())
        return std::nullopt;

    // These lines come after any the reader added, so a way's laying lines stand before the mode
    // line.
    const SchemeValues& s = r.scheme->scheme;
    title.Add("Режим: ", s.mode);
    title.Add("Корректировка расходов: ", s.flowCorrection);
    title.Add("Наружняя температура: ", FloatToStrPadded(2, 1, 4, s.outdoorTemperature));
    title.Add("", r.scheme->title);

    ReportContent content;
    content.kind = choice->kind;
    content.caption = kind.name;
    // The caption becomes the first title line with an empty value, ahead of the way line. It is
    // converted to 1251 like the other title texts.
    title.labels.insert(title.labels.begin(), Ansi(content.caption));
    title.values.insert(title.values.begin(), std::string());
    // Layout comes from the request's settings, not from the reader.
    content.fixedColumns = r.layout.fixedColumns;
    content.alignment = r.layout.alignment;
    content.header = r.layout.header;
    content.columns = columns.All();
    content.titleLabels = std::move(title.labels);
    content.titleValues = std::move(title.values);
    return content;
}

} // namespace viewer
