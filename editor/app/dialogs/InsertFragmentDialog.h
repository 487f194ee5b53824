// The fragment layer dialog "Вставка фрагмента": which of the fragment's 13 layers are inserted.
// The network layers (pipes, objects on pipes, objects) and the caption layers cannot be chosen;
// unchecking the constructions also unchecks their captions.
#pragma once

#include "editor/app/measure/DialogRunner.h"

#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tevra::model {
class DShape;
}

namespace tevra::app {

inline constexpr int kFragmentLayerCount = 13;

class TfrmInsertFragment : public QDialog {
    Q_OBJECT
public:
    // `layerNames`: the 13 layer names (UTF-8).
    explicit TfrmInsertFragment(const std::vector<std::string>& layerNames, QWidget* parent = nullptr);

    // Shows each layer with its entry count; on OK `chosen` gets 13 flags (1 checked, 0 not).
    bool Execute(const std::array<int, kFragmentLayerCount>& counts, std::vector<int>& chosen,
                 const ModalRunner& run = RunDialogModally);
    // OK: closes when a checked layer holds entries, else "Количество выбранных объектов равно нулю".
    void BitBtn1Click();

    QListWidget* clbAvailableLayers() const { return list_; }
    QPushButton* BitBtn1() const { return okBtn_; }
    // A left press without keys on an item (the list's own clicks set it too).
    void PressItem(int index);
    int ClickedItem = -1;

private:
    void itemChanged(QListWidgetItem* item);

    std::vector<std::string> names_;
    std::array<int, kFragmentLayerCount> counts_{};
    QListWidget* list_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

// `ShowInsertFragmentDialog`: the dialog on the fragment document's layers; true on OK.
bool ShowInsertFragmentDialog(model::DShape& fragment, std::vector<int>& chosen, QWidget* parent = nullptr,
                              const ModalRunner& run = RunDialogModally);

} // namespace tevra::app
