// The measurement dialogs of a pipe section and a building: "Участок - [...]" shows the section's
// drawn length in metres and hands it to the supply pipe (`F_DLINA`), the return pipe (`B_DLINA`)
// or both; "Здание - [...]" shows the building's area in square metres and hands it to its floor
// area (`S_SUM`). Numbers are typed with '.' as the decimal mark whatever the user's locale.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tevra::dbf {
class Table;
}
namespace tevra::model {
class DEntity;
class DPipe;
class DPolygon;
class DShape;
} // namespace tevra::model

namespace tevra::app {

// A length in world units (millimetres) as metres in the shortest decimal form ("12.5", "3").
std::string MetresText(int64_t millimetres);

// The typed text as a number written back with '.': none, after the error box captioned
// `caption` (`invalidText` or `notPositiveText`), when it is not a number or not above zero.
std::optional<std::string> ValidatePositiveNumber(const std::string& text, const std::string& caption,
                                                  const char* invalidText, const char* notPositiveText);

class TfrmGetLength : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetLength(QWidget* parent = nullptr);

    dbf::Table* Table = nullptr;
    model::DShape* Shape = nullptr;
    model::DPipe* Entity = nullptr;
    std::string Value;

    // True with `Value` set when the edit holds a length above zero; otherwise the message and the
    // edit focused.
    bool Validate();
    void btnForwardClick();
    void btnBackwardClick();
    void btnBothClick();

    QLineEdit* edLength() const { return edLength_; }
    QPushButton* btnForward() const { return btnForward_; }
    QPushButton* btnBackward() const { return btnBackward_; }
    QPushButton* btnBoth() const { return btnBoth_; }

private:
    bool transfer(const char* field);

    QLineEdit* edLength_ = nullptr;
    QPushButton* btnForward_ = nullptr;
    QPushButton* btnBackward_ = nullptr;
    QPushButton* btnBoth_ = nullptr;
};

class TfrmGetArea : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetArea(QWidget* parent = nullptr);

    dbf::Table* Table = nullptr;
    model::DShape* Shape = nullptr;
    model::DEntity* Entity = nullptr;
    std::string Value;

    bool Validate();
    void btnSaveClick();

    QLineEdit* edArea() const { return edArea_; }
    QPushButton* btnSave() const { return btnSave_; }

private:
    QLineEdit* edArea_ = nullptr;
    QPushButton* btnSave_ = nullptr;
};

// The length dialog of a section: `uch` is the scheme's open table of sections (may be null); the
// caption is updated afterwards and `repaint` runs when it changed.
void ShowSectionLengthDialog(QWidget* parent, model::DShape& shape, model::DPipe& section, dbf::Table* uch,
                             const std::function<void()>& repaint, const ModalRunner& run = RunDialogModally);
// The area dialog of a hand-drawn building, on the scheme's open table of buildings `bui`.
void ShowBuildingAreaDialog(QWidget* parent, model::DShape& shape, model::DPolygon& building, dbf::Table* bui,
                            const std::function<void()>& repaint, const ModalRunner& run = RunDialogModally);

} // namespace tevra::app
