// Report text export (see ReportExport.h).
#include "ReportExport.h"

#include "platform/bytes/AtomicFile.h"

namespace viewer {

namespace {

constexpr const char* kLineEnd = "\r\n";
// The letter written for a column without an alignment: character 237 of
// the window code page.
constexpr char kUnsetAlignment = static_cast<char>(237);

char AlignmentLetter(unsigned char alignment)
{
    switch (alignment) {
    case kAlignStart:
        return '<';
    case kAlignMiddle:
        return '!';
    case kAlignEnd:
        return '>';
    default:
        return kUnsetAlignment;
    }
}

void Line(std::string& out, const std::string& text)
{
    out += text;
    out += kLineEnd;
}

} // namespace

std::string ReportExportText(const ReportBody& body)
{
    std::string out;
    Line(out, "OLDGBR");
    Line(out, std::to_string(body.titleLabels.size()));
    Line(out, std::to_string(body.titleValues.size()));
    Line(out, std::to_string(body.ColumnCount()));
    Line(out, std::to_string(body.RowCount() + 1));
    Line(out, std::to_string(body.fixedColumns));
    Line(out, body.description);
    std::string letters;
    for (unsigned char a : body.alignment)
        letters += AlignmentLetter(a);
    Line(out, letters);
    for (const std::string& label : body.titleLabels)
        Line(out, label);
    for (const std::string& value : body.titleValues)
        Line(out, value);
    for (std::size_t r = 0; r < body.RowCount(); ++r) {
        for (std::size_t c = 0; c < body.ColumnCount(); ++c)
            Line(out, body.Text(r, c));
    }
    return out;
}

bool WriteReportExport(const std::filesystem::path& path, const ReportBody& body)
{
    // An earlier export under the name is replaced only by a whole new one: a write that fails
    // part-way (a full disk) leaves it as it was.
    std::string error;
    return tevra::writeFileAtomically(path, ReportExportText(body), error);
}

std::string SchemeReportBaseName(const std::string& schemePrefix, const std::string& fileCode)
{
    return schemePrefix + fileCode;
}

std::string WayReportBaseName(const std::string& firstName, const std::string& lastName, const std::string& fileCode)
{
    std::string joined = firstName + " ... " + lastName;
    if (joined.size() > 25)
        joined.resize(25);
    return joined + fileCode;
}

std::filesystem::path WithExportExtension(std::filesystem::path chosen)
{
    if (!chosen.has_extension())
        chosen += ".prn";
    return chosen;
}

} // namespace viewer
