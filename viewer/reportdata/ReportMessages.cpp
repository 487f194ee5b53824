// Message boxes of the report readers (see ReportMessages.h).
#include "ReportMessages.h"

#include "platform/ui/UiServices.h"

namespace viewer {

void ShowReportInformation(std::string_view text)
{
    tevra::currentUiServices().showMessage(tevra::MessageKind::Information, kViewerCaption, text,
                                           tevra::MessageButtons::Ok);
}

void ShowReportError(std::string_view text)
{
    tevra::currentUiServices().showMessage(tevra::MessageKind::Error, kViewerCaption, text, tevra::MessageButtons::Ok);
}

} // namespace viewer
