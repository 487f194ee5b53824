// The viewer's shared window services (see ViewerServices.h).
#include "ViewerServices.h"

#include "PageSetup.h"
#include "ViewerPrinter.h"
#include "viewer/settings/KwDefault.h"

#include <QApplication>

namespace viewer {

ViewerServices::ViewerServices() = default;
ViewerServices::~ViewerServices() = default;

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
