// `TRyPreviewFrm`, the modal preview form ("Предварительный просмотр"): a button bar, the
// page in a paint box inside a scroll box, and a status line. It shows the first recorded page
// of its `TRyPrinter`, asks the owner (through the engine) to draw the page moved to, zooms at
// the mouse, frames the margins, prints and saves pages.
#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace tevra::gui {

class TRyPrinter;

class TRyPreviewFrm : public QDialog {
public:
    TRyPreviewFrm(TRyPrinter& printer, QWidget* parent);

    // --- handlers ----------------------------------------------------------------------------
    void FormCreate();
    void Button7Click();
    void PaintBox1Paint(QPainter& canvas);
    void PriorBtnClick();
    void NextBtnClick();
    void Button5Click();
    void ShwGrdBtnClick();
    void PaintBox1MouseDown(Qt::MouseButton button, QPoint point);
    void PrintBtnClick();
    void Button1Click();
    void Button3Click();

    // `TRyPrinter.ShowPage`: page n becomes the page shown, the status line and the page
    // buttons follow, the paint box is drawn again.
    void showRecordedPage(int n);

    // The paint box's place in the scroll box's visible area and its size.
    QRect paintBoxGeometry() const;
    void setPaintBoxGeometry(const QRect& box);

    TRyPrinter* Printer;
    int ShownMetafile = 1;
    bool WholePage = true;
    bool ShowMargins = false;

    QWidget* Panel1;
    QPushButton* PriorBtn;
    QPushButton* NextBtn;
    QPushButton* Button5;
    QPushButton* PrintBtn;
    QPushButton* Button1;
    QPushButton* Button4;
    QPushButton* Button3;
    QPushButton* Button6;
    QLabel* Panel2;
    QScrollArea* sb;
    QWidget* PaintBox1; // the white page surface

protected:
    // While the page is fitted (not zoomed by the mouse), the fit follows the form's size: the
    // form is maximised only once it is shown.
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPage();

    bool fitted_ = true;
};

} // namespace tevra::gui
