// Writes the files a first start of the viewer reads beside the program:
// "reports.ini" with the nine built-in report layouts, and the settings file
// holding only the nine report fonts (every other setting then takes its
// default, the main window's placement from the screen it meets). The build
// runs it for build/bin/QvPv, so that a first start reads both files without
// a message and a first exit has a font for every report.
//
//   viewer_default_settings <program path>
#include "KwDefault.h"
#include "ReportsIni.h"
#include "SettingsFile.h"
#include "platform/bytes/AtomicFile.h"

#include <iostream>

namespace {

// The report font the viewer ships with: the sans-serif face every machine
// of the complex has (fonts-liberation2), at the size of the screen font.
viewer::ReportFont ShippedReportFont()
{
    viewer::ReportFont font;
    font.name = "Liberation Sans";
    font.size = 10;
    return font;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: viewer_default_settings <program path>\n";
        return 2;
    }
    const viewer::SettingsPaths paths = viewer::SettingsPaths::ForProgram(argv[1]);
    if (!viewer::WriteReportLayouts(paths.reportsIni, viewer::DefaultReportLayouts())) {
        std::cerr << "cannot write " << paths.reportsIni << "\n";
        return 1;
    }
    viewer::SettingsValues values;
    for (std::optional<viewer::ReportFont>& font : values.fonts)
        font = ShippedReportFont();
    std::string error;
    if (!tevra::writeFileAtomically(paths.settingsFile, viewer::EncodeReportFonts(values), error)) {
        std::cerr << "cannot write " << paths.settingsFile << ": " << error << "\n";
        return 1;
    }
    return 0;
}
