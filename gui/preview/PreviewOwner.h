// What the preview asks of the window that opened it. The preview never draws a document
// itself: it sends its owner the build's two messages, synchronously, and the owner answers
// them like the rest of its messages.
#pragma once

#include <QString>

class QPainter;
class QWidget;

namespace tevra::gui {

struct PreviewMessage {
    // The build's draw-page or print number (PreviewBuild).
    int id = 0;
    // Draw-page: the page number from 1; print: 0.
    int pageNumber = 0;
    // Draw-page: the canvas to draw on, a recorded page or the printer; print: none. It is valid
    // only during the call.
    QPainter* canvas = nullptr;
};

class PreviewOwner {
public:
    virtual ~PreviewOwner() = default;

    // Answers a message of the preview before returning.
    virtual void previewMessage(const PreviewMessage& message) = 0;
    // The name "Сохранить" proposes for the page files.
    virtual QString proposedPageFileName() const = 0;
    // The directory put in front of page file names by builds that save into the owner's
    // directory, with a trailing '/'.
    virtual QString pageFileDirectory() const { return {}; }
    // The window the modal preview belongs to; none for a free-standing preview.
    virtual QWidget* previewParentWindow() const { return nullptr; }
};

} // namespace tevra::gui
