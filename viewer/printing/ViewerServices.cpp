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
    if (settings != settings_)
        made_.reset(); // it works on the settings it was made with
    settings_ = settings;
}

TParamPage* ViewerServices::PageSetup() const
{
    return pageSetup_ != nullptr ? pageSetup_ : made_.get();
}

TParamPage* ViewerServices::EnsurePageSetup()
{
    if (PageSetup() == nullptr && settings_ != nullptr && QApplication::instance() != nullptr)
        made_ = std::make_unique<TParamPage>(ViewerPrinter(), *settings_);
    return PageSetup();
}

PrintDialogs& ViewerServices::Dialogs() const
{
    return dialogs_ != nullptr ? *dialogs_ : PlatformPrintDialogs();
}

} // namespace viewer
