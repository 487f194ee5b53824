// The library drop-down of the new-scheme and import dialogs, filled from the program directory's
// ".cml" files.
#pragma once

#include "editor/common/LibraryList.h"

class QComboBox;

namespace tevra::app {

class ComboLibraryBox : public LibraryListBox {
public:
    explicit ComboLibraryBox(QComboBox* box) : box_(box) {}
    void clear() override;
    void addItem(const std::string& name) override;
    void setSelectedIndex(int index) override;

private:
    QComboBox* box_;
};

} // namespace tevra::app
