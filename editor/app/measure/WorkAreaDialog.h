// The work area dialog "Рабочая область": the scheme's extents in metres, the left, right, top
// and bottom bounds each on a trackbar with its read-only number; the drawn content stays inside
// (for an empty scheme only the order of the bounds is kept); a picture shows the extents over the
// world with the content and the origin.
#pragma once

#include "editor/app/measure/DialogRunner.h"
#include "editor/model/document/Shape.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QSlider;
class QSpinBox;

namespace tevra::app {

// The outer limit of every bound, in metres.
inline constexpr int32_t kWorkAreaLimit = 214748;

// Left, right, top and bottom in metres; top and bottom in the vertical trackbar's direction (top
// is the smaller value).
struct WorkAreaBounds {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    friend bool operator==(const WorkAreaBounds&, const WorkAreaBounds&) = default;
};

// The extents in metres, each value round(world units / 1000).
WorkAreaBounds BoundsInMetres(const model::DShapeExtents& extents);
// Metres to pixels of a picture `size` wide (or high): round(size × (v + 214748) / 429496).
int WorkAreaPixel(int32_t metres, int size);

class TfrmShapeExtent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmShapeExtent(QWidget* parent = nullptr);

    // Loads the document's extents and the content it draws on its visible layers and runs the
    // dialog; true on OK, the chosen bounds then in `Chosen()`.
    bool Execute(model::DShape& shape, const ModalRunner& run = RunDialogModally);
    WorkAreaBounds Chosen() const;
    // The limits and the caption follow the bounds; the picture is drawn again.
    void UpdateLimits();
    void DrawExtent();

    bool SchemeEmpty = false;
    WorkAreaBounds Content;
    QImage Picture;

    QSlider* scbrHorzMin() const { return horzMin_; }
    QSlider* scbrHorzMax() const { return horzMax_; }
    QSlider* scbrVertMin() const { return vertMin_; }
    QSlider* scbrVertMax() const { return vertMax_; }
    QSpinBox* speHorzMin() const { return speHorzMin_; }

private:
    void trackBarChanged(QSlider* bar, QSpinBox* spin);

    QSlider* horzMin_ = nullptr;
    QSlider* horzMax_ = nullptr;
    QSlider* vertMin_ = nullptr;
    QSlider* vertMax_ = nullptr;
    QSpinBox* speHorzMin_ = nullptr;
    QSpinBox* speHorzMax_ = nullptr;
    QSpinBox* speVertMin_ = nullptr;
    QSpinBox* speVertMax_ = nullptr;
    QLabel* pboxExtent_ = nullptr;
    bool loading_ = false;
};

} // namespace tevra::app
