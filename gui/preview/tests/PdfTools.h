// Reading printed PDF files with poppler's tools (pdfinfo, pdftotext) and the test's own
// metafile decoder, for the preview and printing tests.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TextPatterns.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevra::gui::testing {

// Runs a command and returns what it wrote on its standard output.
inline std::string runCommand(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return output;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        output.append(buffer.data(), n);
    return output;
}

inline std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The page count pdfinfo reads from a PDF; -1 when it cannot.
inline int pdfPageCount(const std::filesystem::path& pdf)
{
    const std::string info = runCommand("pdfinfo " + quoted(pdf) + " 2>/dev/null");
    const std::vector<std::string> match = tevra::testing::firstMatch(info, "Pages:\\s+(\\d+)");
    return match.empty() ? -1 : std::stoi(match[1]);
}

// The text of page `page` (from 1) as pdftotext extracts it.
inline std::string pdfPageText(const std::filesystem::path& pdf, int page)
{
    return runCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + quoted(pdf) +
                      " - 2>/dev/null");
}

inline std::string readFileBytes(const std::filesystem::path& path)
{
    return tevra::testing::readWholeFile(path);
}

// A printer that prints A4 portrait at 600 dpi into a PDF file, as every machine without a
// printer does.
inline void setUpPdfPrinter(QPrinter& printer, const std::filesystem::path& pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

} // namespace tevra::gui::testing
