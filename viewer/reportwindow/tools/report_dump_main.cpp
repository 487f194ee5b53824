// viewer_report_dump <table path prefix> <output folder>
//
// Builds every report of a calculated scheme the way the viewer offers
// them: the nine reports along the longest way from the first heat source
// and the scheme-wide reports of the object choice window. Each report is
// exported as ".prn" text, printed to PDF and its window drawn to PNG in the
// output folder, for the end-to-end check and for a person to look at.
// Prints one line per report: "<name> rows=<n> pages=<row pages>x<column
// pages>", or "<name> none" when the report has nothing to show.
#include "ReportForm.h"
#include "viewer/reportdata/ReportBuilder.h"
#include "viewer/reportdata/WayList.h"
#include "viewer/reports/ReportExport.h"
#include "viewer/reportdata/ReportTables.h"

#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>

using namespace viewer;

namespace {

// Answers every print question with Yes and keeps every message.
class Unattended : public tevra::ScriptedUiServices {
public:
    tevra::MessageAnswer showMessage(tevra::MessageKind kind, std::string_view caption, std::string_view text,
                                     tevra::MessageButtons buttons) override
    {
        if (buttons == tevra::MessageButtons::YesNo)
            answerNext(tevra::MessageAnswer::Yes);
        return ScriptedUiServices::showMessage(kind, caption, text, buttons);
    }
};

void Save(const ReportContent& content, const ReportOrigin& origin, const std::filesystem::path& base)
{
    ReportForm form(content, origin);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font("DejaVu Sans");
    font.setPointSize(8);
    form.setFont(font);
    form.Grid().setFont(font);
    form.TitleBox().setFont(font);
    form.Grid().Relayout();
    WriteReportExport(base.string() + ".prn", form.Body());

    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setPageSize(QPageSize(QPageSize::A4));
    form.Printer().setPageOrientation(QPageLayout::Landscape);
    // At the resolution the viewer prints at: its printer's own (1200 dpi
    // for a PDF), where a gap of a few screen pixels would be nothing.
    form.Printer().setOutputFileName(QString::fromStdString(base.string() + ".pdf"));
    form.Print();

    // The window's look: the title block above the grid.
    int width = 2;
    for (std::size_t c = 0; c < form.Body().ColumnCount(); ++c)
        width += form.Body().ColumnWidth(c, 0);
    const int titleHeight = form.TitleBox().height();
    const int rows = static_cast<int>(std::min<std::size_t>(form.Body().RowCount(), 40));
    const int height = titleHeight + form.Grid().HeaderHeight() + (rows + 1) * form.Grid().RowHeight();
    form.resize(width + 40, height + 40);
    form.TitleBox().resize(width, titleHeight);
    form.Grid().resize(width + 20, height - titleHeight + 20);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    form.TitleBox().render(&image);
    QPainter painter(&image);
    painter.translate(0, titleHeight);
    form.Grid().PaintContents(painter, QRect(0, 0, width, height - titleHeight));
    painter.end();
    image.save(QString::fromStdString(base.string() + ".png"));
    std::printf("%s rows=%zu pages=%dx%d\n", base.filename().c_str(), form.Body().RowCount(),
                form.LastPages().RowPages(), form.LastPages().ColumnPages());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: viewer_report_dump <table path prefix> <output folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    Unattended ui;
    tevra::ScopedUiServices scope(ui);
    const std::string prefix = argv[1];
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);

    TStructure scheme;
    TData data(prefix);
    if (!data.LoadNetwork(scheme)) {
        std::fprintf(stderr, "cannot load %s\n", prefix.c_str());
        return 1;
    }
    for (const std::string& missing : data.MissingTables())
        std::fprintf(stderr, "no table %s: its objects are left out\n", missing.c_str());
    scheme.SortByName();
    const ReportLayouts layouts = DefaultReportLayouts();

    auto build = [&](ReportOwner owner, int kind, const NodeSelection& nodes, const ReportOrigin& origin,
                     const std::string& name) {
        ReportRequest request;
        request.owner = owner;
        request.kind = kind;
        request.scheme = &scheme;
        request.prefix = prefix;
        request.nodes = nodes;
        request.layout = layouts[ReportLayoutKind(kind)];
        if (const auto content = BuildReport(request)) {
            Save(*content, origin, out / name);
        } else {
            std::printf("%s none\n", name.c_str());
        }
    };

    // The longest way from the first heat source.
    TNode* source = nullptr;
    for (TNode* node : scheme.Items()) {
        if (source == nullptr && node->record.kind == NodeKindCode::HeatSource)
            source = node;
    }
    if (source != nullptr) {
        TCross cross;
        FindWays(scheme, source, "", cross);
        const int longest = LongestWayIndex(cross.Items());
        if (longest >= 0) {
            const TWay& way = *cross.At(static_cast<std::size_t>(longest));
            std::printf("way %s\n", tevra::toUtf8(tevra::CodePage::Ansi1251, WayLineText(way)).c_str());
            ReportOrigin origin{ReportOwner::WayList, prefix, way.At(0)->Name(), way.At(way.Count() - 1)->Name()};
            for (int kind = 0; kind <= 8; ++kind) {
                build(ReportOwner::WayList, kind, way.Items(), origin, "way-k" + std::to_string(kind));
            }
        }
    }
    const ReportOrigin schemeOrigin{ReportOwner::SchemeWide, prefix, {}, {}};
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 9, 10}) {
        build(ReportOwner::SchemeWide, kind, SchemeWideNodes(scheme, kind), schemeOrigin,
              "scheme-k" + std::to_string(kind));
    }
    for (const auto& message : ui.shown()) {
        if (message.kind != tevra::MessageKind::Question)
            std::printf("message: %s\n", message.text.c_str());
    }
    return 0;
}
