// An owner window for the preview tests: it answers the preview's messages like a real owner,
// drawing page n as n horizontal lines and the text "Страница n", and records every message.
#pragma once

#include "gui/preview/PreviewOwner.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QPainter>
#include <QPaintDevice>

#include <vector>

namespace tevra::gui::testing {

struct ReceivedMessage {
    int id;
    int pageNumber;
    bool canvasActive;
    QPaintDevice* device;
};

class TestOwner : public PreviewOwner {
public:
    explicit TestOwner(int drawPageMessage) : drawPageMessage_(drawPageMessage) {}

    void previewMessage(const PreviewMessage& message) override
    {
        received.push_back({message.id, message.pageNumber, message.canvas && message.canvas->isActive(),
                            message.canvas ? message.canvas->device() : nullptr});
        if (message.id == drawPageMessage_ && message.canvas)
            DrawPage(*message.canvas, message.pageNumber);
    }
    QString proposedPageFileName() const override { return proposedName; }
    QString pageFileDirectory() const override { return directory; }

    // Page n: n lines across the page, 100 pixels apart, and its title.
    static void DrawPage(QPainter& canvas, int n)
    {
        const int width = canvas.device()->width();
        canvas.setPen(QPen(Qt::black, 4));
        for (int i = 0; i < n; ++i)
            canvas.drawLine(200, 400 + 100 * i, width - 200, 400 + 100 * i);
        canvas.drawText(QPoint(200, 300), QStringLiteral("Страница %1").arg(n));
    }

    std::vector<ReceivedMessage> received;
    QString proposedName = QStringLiteral("net");
    QString directory;

private:
    int drawPageMessage_;
};

} // namespace tevra::gui::testing
