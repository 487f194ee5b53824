// The editor's and the viewer's builds of the preview.
#include "PreviewBuild.h"

namespace tevra::gui {

PreviewBuild EditorPreviewBuild()
{
    // The field initialisers of PreviewBuild are the editor's settings, so nothing is overridden.
    return PreviewBuild{};
}

PreviewBuild ViewerPreviewBuild(QPoint pageSetupOffset)
{
    // Starts from the editor's defaults and overrides the fields where the viewer differs;
    // buttonFontPixels is set to the same 11.
    PreviewBuild build;
    build.drawPageMessage = kWmUser + 20;
    build.printMessage = kWmUser + 21;
    build.pageNumberPrompt = QStringLiteral("Введите номер страницы");
    build.pageFilesInOwnerDirectory = false;
    build.frameBeforeFill = true;
    build.clipToPrintableArea = false;
    build.marginFrame = MarginFrame::PageSetupArea;
    build.pageSetupOffset = pageSetupOffset;
    build.formFontPixels = 12;
    build.buttonFontPixels = 11;
    build.buttonWidth = 82;
    return build;
}

} // namespace tevra::gui
