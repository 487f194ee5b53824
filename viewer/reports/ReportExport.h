// The text export of a report (".prn"): counts, the header description,
// the alignment letters, the title and every data cell, one per line, each
// line ended by CR LF, in the window's code page 1251. No program reads the
// file back; it is meant for other tools and for a person.
#pragma once

#include "ReportPages.h"

#include <filesystem>
#include <string>

namespace viewer {

// The whole file's bytes.
std::string ReportExportText(const ReportBody& body);

// Writes the file whole, replacing an earlier one only once the new one is whole on disk; false
// on an input/output failure, the earlier file then as it was.
bool WriteReportExport(const std::filesystem::path& path, const ReportBody& body);

// The report's base name, which its files are named after: for a
// scheme-wide report the scheme's path prefix + the kind's file code; for a
// way report the way's ends joined by " ... " (cut to 25 characters) + the
// file code. The preview's saved pages propose it as it is.
// The scheme's prefix and its name are spelled for the file system (UTF-8);
// object names and the way's name are code page 1251 bytes.
std::string SchemeReportBaseName(const std::string& schemePrefix, const std::string& fileCode);
std::string WayReportBaseName(const std::string& firstName, const std::string& lastName, const std::string& fileCode);

// A chosen name without an extension gets ".prn".
std::filesystem::path WithExportExtension(std::filesystem::path chosen);

} // namespace viewer
