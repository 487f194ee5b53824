// The text dialog "Параметры текста": the lines, angle, height, anchor, alignment and font of a new
// text, of an existing one, or of a group of texts. One instance serves the whole program.
#pragma once

#include "editor/app/measure/DialogRunner.h"
#include "editor/model/core/Colors.h"
#include "editor/model/document/TextParams.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QButtonGroup;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tevra::model {
class DShape;
}

namespace tevra::app {

// The height shown for a text: its size in pixels at the document's zoom,
// round(stored height × pixels per unit / reference scale).
int ShownTextHeight(const model::DTextParams& text, double pixelsPerUnitX);
// The angle shown for a stored angle in tenths: angle div 10, plus 360 when negative.
int ShownTextAngle(int16_t storedTenths);

// What the edit of an existing text allows: a caption only the four corner anchors, a text on
// a caption layer no change of its lines.
struct TextEditLimits {
    bool cornerAnchorsOnly = false;
    bool linesReadOnly = false;
};

class TfrmTextParams : public QDialog {
    Q_OBJECT
public:
    // `substitute`: the colour scheme's substitute colour, the memo's text colour.
    explicit TfrmTextParams(model::Colour substitute = 0, QWidget* parent = nullptr);

    // A new text: true when OK was pressed with at least one line; `Params` then holds it.
    bool ExecuteNew(const ModalRunner& run = RunDialogModally);
    // An existing text edited in place; the height and reference scale change only when the
    // height was changed; blank lines are dropped.
    bool EditText(model::DTextParams& text, model::Colour colour, const model::DShape& document,
                  const ModalRunner& run = RunDialogModally, TextEditLimits limits = {});
    // A group of texts: the sample line shown read-only; the height and reference scale always
    // stored.
    bool EditGroupParams(model::DTextParams& text, model::Colour colour, const model::DShape& document,
                         const ModalRunner& run = RunDialogModally);
    // "Шрифт": the memo takes the chosen font.
    void Button1Click();
    // The font dialog (current font): the chosen font or none; replaceable for tests.
    std::function<std::optional<QFont>(const QFont& current)> chooseFont;

    model::DTextParams Params;

    QPlainTextEdit* memoText() const { return memo_; }
    QSpinBox* seAngle() const { return angle_; }
    QSpinBox* seHeight() const { return height_; }
    QButtonGroup* rgAffixment() const { return anchors_; }
    QButtonGroup* rgGorisontalOrientation() const { return alignments_; }
    QPushButton* BitBtn1() const { return okBtn_; }

private:
    bool editExisting(model::DTextParams& text, model::Colour colour, const model::DShape& document, bool group,
                      const ModalRunner& run, TextEditLimits limits = {});
    void loadFont(const std::string& ansiFace, uint8_t style, model::Colour colour);
    void storeCommon(model::DTextParams& text) const;
    std::vector<std::string> memoLines() const;

    QPlainTextEdit* memo_ = nullptr;
    QSpinBox* angle_ = nullptr;
    QSpinBox* height_ = nullptr;
    QButtonGroup* anchors_ = nullptr;
    QButtonGroup* alignments_ = nullptr;
    QPushButton* fontBtn_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QFont font_;
};

} // namespace tevra::app
