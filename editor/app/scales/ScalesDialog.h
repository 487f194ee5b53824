// The grid dialog "Сетка": the zoom of a document (scroll bar and list of scales), showing the
// grid and the grid steps. One instance serves every editor window.
#pragma once

#include "editor/model/view/ScaleParams.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace tevra::model {
class DShape;
}

namespace tevra::app {

class DBevel;

class TfrmScales : public QDialog {
    Q_OBJECT
public:
    // Runs a dialog modally; true when it was accepted. Tests script it.
    using ModalRunner = std::function<bool(QDialog&)>;

    explicit TfrmScales(QWidget* parent = nullptr);

    // Edits the scale of the document; on OK the document takes the new record through a history
    // record and its window shows it. True on OK.
    bool Execute(model::DShape& window, const ModalRunner& runModal = runExec);

    const model::DScaleParams& WorkScale() const { return workScale_; }
    void LoadControls(const model::DScaleParams& record);
    void RecalcLimits(model::DScaleParams& record);

    QScrollBar* sbApproximation() const { return sbApproximation_; }
    QLabel* lblApproximation() const { return lblApproximation_; }
    QComboBox* cmbScales() const { return cmbScales_; }
    QCheckBox* cbShowGrid() const { return cbShowGrid_; }
    QCheckBox* alignToGrid() const { return checkBox1_; }
    QSpinBox* spdXSize() const { return spdXSize_; }
    QSpinBox* spdYSize() const { return spdYSize_; }
    QPushButton* cancelButton() const { return bitBtn2_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static bool runExec(QDialog& dialog);
    void buildControls();
    void sbApproximationChange(int position);
    void cmbScalesChange(int index);
    void cbShowGridClick();
    void spdXSizeChange(int value);
    void spdYSizeChange(int value);
    void loadStep(QSpinBox* spin, int32_t minimum, int32_t maximum, int32_t value);

    model::DShape* window_ = nullptr;
    model::DScaleParams workScale_;

    DBevel* dBevel1_ = nullptr;
    QLabel* label5_ = nullptr;
    QScrollBar* sbApproximation_ = nullptr;
    QLabel* lblApproximation_ = nullptr;
    QComboBox* cmbScales_ = nullptr;
    QCheckBox* cbShowGrid_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QSpinBox* spdXSize_ = nullptr;
    QSpinBox* spdYSize_ = nullptr;
    QPushButton* bitBtn1_ = nullptr;
    QPushButton* bitBtn2_ = nullptr;
};

} // namespace tevra::app
