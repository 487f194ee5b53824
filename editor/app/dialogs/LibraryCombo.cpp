// The library drop-down.
#include "editor/app/dialogs/LibraryCombo.h"

#include <QComboBox>

namespace tevra::app {

// Each override forwards to the wrapped combo box; box_ is not owned, so the box must outlive this
// adapter.
void ComboLibraryBox::clear()
{
    box_->clear();
}

void ComboLibraryBox::addItem(const std::string& name)
{
    box_->addItem(QString::fromStdString(name));
}

void ComboLibraryBox::setSelectedIndex(int index)
{
    box_->setCurrentIndex(index);
}

} // namespace tevra::app
