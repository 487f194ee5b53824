// The words of a PDF as pdftotext (poppler-utils, an outside reader of our PDFs) finds them, page
// by page, each with its box in points: what a search or a copy of the file finds, visible or not.
#pragma once

#include "tools/testsupport/TextPatterns.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tevra::testing {

struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};

struct PdfPageWords {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// Every page of `pdf` with its words (`pdftotext -bbox`), from `first` to `last` (0: to the end).
// A word that begins left of the page has a negative xMin.
inline std::vector<PdfPageWords> PdfWordsByPage(const std::filesystem::path& pdf, int first = 1, int last = 0)
{
    std::string command = "pdftotext -bbox -f " + std::to_string(first);
    if (last > 0)
        command += " -l " + std::to_string(last);
    command += " '" + pdf.string() + "' -";
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    std::size_t n = 0;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    // pdftotext writes a point whatever the locale; read it the same way (std::stod would follow
    // the process's locale, which a Qt application sets from the environment).
    const auto number = [](const std::string& text) {
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    std::vector<PdfPageWords> pages;
    const std::string item =
        R"re(<page width="([\d.]+)" height="([\d.]+)">|)re"
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re";
    for (const std::vector<std::string>& m : allMatches(out, item)) {
        if (!m[1].empty())
            pages.push_back({number(m[1]), number(m[2]), {}});
        else if (!pages.empty())
            pages.back().words.push_back({number(m[3]), number(m[4]), number(m[5]), number(m[6]), m[7]});
    }
    return pages;
}

} // namespace tevra::testing
