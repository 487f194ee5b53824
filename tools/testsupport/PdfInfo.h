// What pdfinfo (poppler-utils, an outside reader of our PDFs) says of a file: its whole report,
// the page count and the first page's size, the numbers read locale-free.
#pragma once

#include "tools/testsupport/TextPatterns.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tevra::testing {

// pdfinfo's report on `pdf`, its error output included.
inline std::string PdfInfo(const std::filesystem::path& pdf)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdfinfo '" + pdf.string() + "' 2>&1").c_str(), "r"), pclose);
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

// The page count of `info` (a PdfInfo report); -1 when it gives none.
inline int PdfPagesIn(const std::string& info)
{
    const std::vector<std::string> match = firstMatch(info, "Pages:\\s+(\\d+)");
    int pages = -1;
    if (!match.empty())
        std::from_chars(match[1].data(), match[1].data() + match[1].size(), pages);
    return pages;
}

inline int PdfPages(const std::filesystem::path& pdf)
{
    return PdfPagesIn(PdfInfo(pdf));
}

struct PdfPageSize {
    double width = 0, height = 0; // points; both 0 when the report gives no size
};

// The page size of `info` (a PdfInfo report), "Page size: 841.89 x 595.276 pts".
inline PdfPageSize PdfPageSizeIn(const std::string& info)
{
    const std::vector<std::string> match = firstMatch(info, "Page size:\\s+([\\d.]+) x ([\\d.]+)");
    PdfPageSize size;
    if (match.empty())
        return size;
    std::from_chars(match[1].data(), match[1].data() + match[1].size(), size.width);
    std::from_chars(match[2].data(), match[2].data() + match[2].size(), size.height);
    return size;
}

} // namespace tevra::testing
