// The viewer's shared window services (see ViewerServices.h).
#include "ViewerServices.h"

#include "PageSetup.h"
#include "ViewerPrinter.h"
#include "viewer/settings/KwDefault.h"

#include <QApplication>

namespace viewer {

ViewerServices::ViewerServices() = default;
ViewerServices::~ViewerServices() = default;

void ViewerServices::SetSettings(TKwDefault* settings)
{
    // Only a page set-up this object made is dropped when the settings change; one given through
    // SetPageSetup is not owned and stays. Passing the same settings again drops nothing.
    if (settings != settings_) {
        // A page set-up works on the settings it was made with.
        made_.reset();
        // owned_ is a QPointer, so data() is null if the owner window has already deleted the
        // dialog, and deleting null does nothing.
        delete owned_.data();
    }
    settings_ = settings;
}

TParamPage* ViewerServices::PageSetup() const
{
    // The one set from outside wins, then the one made under an owner window, then the one made
    // without an owner.
    if (pageSetup_ != nullptr)
        return pageSetup_;
    if (owned_ != nullptr)
        return owned_.data();
    return made_.get();
}

TParamPage* ViewerServices::EnsurePageSetup()
{
    // An existing page set-up is returned unchanged. With no settings or no QApplication (a
    // QDialog needs one), nothing is made and the result may be null.
    if (PageSetup() != nullptr || settings_ == nullptr || QApplication::instance() == nullptr)
        return PageSetup();
    // Made as a child of the owner, Qt deletes it along with that window, and the QPointer then
    // reads null.
    if (owner_ != nullptr)
        owned_ = new TParamPage(ViewerPrinter(), *settings_, owner_);
    else
        made_ = std::make_unique<TParamPage>(ViewerPrinter(), *settings_);
    return PageSetup();
}

QPrinter& ViewerServices::Printer()
{
    // The result is ignored; the call is made only so that the page set-up has put the stored
    // orientation on the printer.
    EnsurePageSetup();
    return ViewerPrinter();
}

QPrinter& PrinterOf(ViewerServices* services)
{
    return services != nullptr ? services->Printer() : ViewerPrinter();
}

PrintDialogs& ViewerServices::Dialogs() const
{
    return dialogs_ != nullptr ? *dialogs_ : PlatformPrintDialogs();
}

} // namespace viewer
