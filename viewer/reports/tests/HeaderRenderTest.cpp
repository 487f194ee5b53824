// Renders built-in report headers to PNG files in the build tree (for a
// person to look at: build/obj/viewer/reports/viewer_report_headers) with a
// pinned font, and checks what can be checked by pixels: the frame
// lines sit where the layout puts them and every column carries text.
#include "QtReportCanvas.h"
#include "ReportHeader.h"
#include "tools/testsupport/TestApplication.h"
#include "viewer/reportdata/ReportTables.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace viewer {
namespace {

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

struct Rendered {
    QImage image;
    std::vector<int> columnLeft; // x of every column
    int headerHeight = 0;
};

Rendered RenderHeader(int kind, int dataWidth)
{
    TMainHeader header(nullptr, DefaultReportLayouts()[kind].header);
    QImage probe(10, 10, QImage::Format_RGB32);
    QPainter measure(&probe);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    measure.setFont(font);
    QtReportCanvas measuring(measure);
    for (auto& column : header.columns)
        column->leaf->geometry[1].width = dataWidth;
    header.LayoutHeader(measuring, 1);
    measure.end();

    Rendered r;
    int width = 1;
    for (auto& column : header.columns) {
        r.columnLeft.push_back(width);
        width += column->leaf->geometry[1].width;
    }
    r.headerHeight = header.totalHeight;
    r.image = QImage(width + 1, header.totalHeight + 3, QImage::Format_RGB32);
    r.image.fill(Qt::white);
    QPainter painter(&r.image);
    painter.setFont(font);
    QtReportCanvas canvas(painter);
    for (std::size_t c = 0; c < header.columns.size(); ++c) {
        header.DrawColumnHeader(canvas, c, r.columnLeft[c], header.totalHeight + 1, 1, width);
    }
    painter.end();
    return r;
}

TEST(HeaderRender, BuiltInHeadersDrawAsFramedGrids)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    const QString out = "viewer_report_headers"; // beside the test, in the build tree
    QDir().mkpath(out);
    for (int kind : {2, 5, 7}) {
        const Rendered r = RenderHeader(kind, 30);
        ASSERT_FALSE(r.image.isNull());
        EXPECT_TRUE(r.image.save(out + QString("/header_%1.png").arg(kind))) << kind;
        // The bottom line runs under every column.
        const int bottom = r.headerHeight + 1;
        int darkOnBottom = 0;
        for (int x = 1; x < r.image.width() - 1; ++x)
            darkOnBottom += IsDark(r.image.pixel(x, bottom));
        EXPECT_GT(darkOnBottom, (r.image.width() - 2) * 9 / 10) << kind;
        // Every column has a frame line on its left at the bottom row, and text in it.
        for (std::size_t c = 0; c < r.columnLeft.size(); ++c) {
            EXPECT_TRUE(IsDark(r.image.pixel(r.columnLeft[c] - 1, bottom - 2))) << kind << " column " << c;
            const int right = c + 1 < r.columnLeft.size() ? r.columnLeft[c + 1] - 1 : r.image.width() - 2;
            int ink = 0;
            for (int x = r.columnLeft[c] + 1; x < right; ++x) {
                for (int y = 1; y < bottom - 1; ++y)
                    ink += IsDark(r.image.pixel(x, y));
            }
            EXPECT_GT(ink, 5) << kind << " column " << c;
        }
    }
}

} // namespace
} // namespace viewer
