// Writes sample metafile pages for the outside-tool check: `file` must know them as EMF and
// emf2svg-conv must turn them into SVG with the figures and texts drawn here.
//   emf_sample_writer <directory>
// The page: a frame of 4 lines, a polyline, a filled polygon, an ellipse, a rectangle and
// three texts (two Russian, one turned), on an A4 page at 300 dpi.
#include "platform/emf/EmfPaintDevice.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: emf_sample_writer <directory>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString directory = QString::fromLocal8Bit(argv[1]);

    tevra::emf::EmfPaintDevice page(2480, 3508, 300, 300);
    page.setDescription("Tevraed", "sample");
    {
        QPainter painter(&page);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(100, 100, 2380, 100);
        painter.drawLine(2380, 100, 2380, 3408);
        painter.drawLine(2380, 3408, 100, 3408);
        painter.drawLine(100, 3408, 100, 100);

        painter.setPen(QPen(QColor(200, 0, 0), 5));
        const QPoint chain[] = {{300, 600}, {800, 400}, {1300, 600}, {1800, 400}};
        painter.drawPolyline(chain, 4);

        painter.setPen(QPen(Qt::blue, 2));
        painter.setBrush(QColor(0, 160, 0));
        const QPoint triangle[] = {{400, 1000}, {900, 1000}, {650, 1400}};
        painter.drawPolygon(triangle, 3);
        painter.drawEllipse(QRect(1200, 1000, 500, 300));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(1900, 1000, 300, 300));

        QFont font("Liberation Sans");
        font.setPointSize(14);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(300, 2000), QString::fromUtf8("Котельная"));
        painter.drawText(QPoint(300, 2300), QString::fromUtf8("ТК-1 Ду 300"));
        painter.save();
        painter.translate(2000, 3000);
        painter.rotate(-90);
        painter.drawText(QPoint(0, 0), QStringLiteral("Rotated"));
        painter.restore();
    }
    std::string error;
    if (!page.save(directory + "/sample.EMF", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
