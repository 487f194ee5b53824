// The report builder (see ReportBuilder.h).
#include "ReportBuilder.h"

#include "ReportFormat.h"
#include "ReportMessages.h"

#include "platform/codepage/CodePage.h"

#include <exception>

namespace viewer {

namespace {

constexpr int kSectionsKind = 7;
constexpr int kSchemeSectionsKind = 9;
constexpr int kSchemeOrificesKind = 10;

struct Title {
    std::vector<std::string> labels;
    std::vector<std::string> values;
    void Add(const std::string& labelUtf8, const std::string& value)
    {
        labels.push_back(Ansi(labelUtf8));
        values.push_back(value);
    }
};

ReadResult FillColumns(const ReportRequest& r, TData& data, ReportColumns& columns, Title& title)
{
    const TStructure& scheme = *r.scheme;
    int rows = 0;
    switch (r.kind) {
    case 0:
        return ReadSourceReport(scheme, r.nodes, columns);
    case 1:
        return ReadPumpReport(data, r.nodes, rows, columns);
    case 2:
        return ReadRegulatorReport(data, r.nodes, rows, columns);
    case 3:
        return ReadJumperReport(r.nodes, columns);
    case 4:
        return ReadGeneralConsumerReport(data, scheme, r.nodes, columns);
    case 5:
        return ReadSubscriberReport(data, scheme, r.nodes, columns);
    case 6:
        return ReadHeaterReport(data, scheme, r.nodes, columns);
    case 7: {
        std::string supply, ret;
        const ReadResult result = ReadWaySections(data, scheme, r.nodes, columns, supply, ret);
        title.Add("Основной способ прокладки по подающей - ", supply);
        title.Add("Основной способ прокладки по обратной - ", ret);
        return result;
    }
    case 8:
        return ReadWayOrifices(data, scheme, r.nodes, columns);
    case kSchemeSectionsKind:
        return ReadSchemeSections(data, scheme, columns);
    case kSchemeOrificesKind:
        return ReadSchemeOrifices(data, scheme, columns);
    default:
        return ReadResult::Nothing();
    }
}

} // namespace

NodeSelection SchemeWideNodes(const TStructure& scheme, int kind)
{
    auto wanted = [kind](NodeKindCode k) {
        switch (kind) {
        case 0:
            return k == NodeKindCode::HeatSource || k == NodeKindCode::PumpPoint;
        case 1:
            return k == NodeKindCode::HeatSource || k == NodeKindCode::PumpPoint || k == NodeKindCode::MixingStation ||
                   k == NodeKindCode::BoosterStation;
        case 2:
            return k == NodeKindCode::PressureRegulator;
        case 3:
            return k == NodeKindCode::JumperPoint;
        case 4:
        case 5:
        case 6:
            return true;
        default:
            return false;
        }
    };
    NodeSelection nodes;
    for (TNode* node : scheme.Items()) {
        if (wanted(node->record.kind))
            nodes.push_back(node);
    }
    return nodes;
}

std::string WayTitle(const std::string& firstName, const std::string& lastName)
{
    return FirstChars(FirstChars(firstName + " ... ", 15) + lastName, 25);
}

std::string TableErrorText(const std::string& fileName)
{
    return "Ошибка доступа к файлу - " + tevra::toUtf8(tevra::CodePage::Ansi1251, fileName);
}

std::optional<ReportContent> BuildReport(const ReportRequest& r)
{
    if (r.scheme == nullptr || r.kind < 0 || r.kind > kSchemeOrificesKind)
        return std::nullopt;
    if (r.nodes.empty() && r.kind < kSectionsKind) {
        ShowReportInformation(kNoObjectsOfThisKind);
        return std::nullopt;
    }
    Title title;
    if (r.kind <= kSectionsKind && r.owner == ReportOwner::WayList) {
        title.Add("Путь ", WayTitle(r.nodes.front()->Name(), r.nodes.back()->Name()));
    }
    TData data(r.prefix);
    ReportColumns columns(static_cast<std::size_t>(ReportColumnCount(r.kind)));
    ReadResult result;
    try {
        result = FillColumns(r, data, columns, title);
    } catch (const std::exception&) {
        // Whatever failed while filling leaves no half-made report; the
        // request can be repeated.
        return std::nullopt;
    }
    if (result.status == ReadResult::TableError) {
        ShowReportError(TableErrorText(result.fileName));
        return std::nullopt;
    }
    if (!result.ok())
        return std::nullopt;

    const SchemeValues& s = r.scheme->scheme;
    title.Add("Режим: ", s.mode);
    title.Add("Корректировка расходов: ", s.flowCorrection);
    title.Add("Наружняя температура: ", FloatToStrPadded(2, 1, 4, s.outdoorTemperature));
    title.Add("", r.scheme->title);

    ReportContent content;
    content.kind = ReportLayoutKind(r.kind);
    content.caption = ReportKindName(content.kind);
    title.labels.insert(title.labels.begin(), Ansi(content.caption));
    title.values.insert(title.values.begin(), std::string());
    content.fixedColumns = r.layout.fixedColumns;
    content.alignment = r.layout.alignment;
    content.header = r.layout.header;
    content.columns = columns.All();
    content.titleLabels = std::move(title.labels);
    content.titleValues = std::move(title.values);
    return content;
}

} // namespace viewer
