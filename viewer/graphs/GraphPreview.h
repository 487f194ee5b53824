// The shared print preview (gui/preview, viewer's build) behind a graph
// window's "Предварительный просмотр".
#pragma once

#include "GraphForm.h"

namespace viewer {

class ViewerServices;

// The shared preview; it starts from the page set-up's offsets (from
// `viewer`'s page set-up, made on first use; none without `viewer`).
class SharedGraphPreview : public GraphPagePreview {
public:
    explicit SharedGraphPreview(ViewerServices* viewer) : viewer_(viewer) {}
    void Show(QWidget* owner, int pageCount, const std::function<void(int page, QPainter& painter)>& drawPage,
              const std::function<void()>& print, const QString& pageFileName) override;

private:
    ViewerServices* viewer_;
};

} // namespace viewer
