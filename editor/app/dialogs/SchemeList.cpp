// The scheme list table.
#include "editor/app/dialogs/SchemeList.h"

#include "editor/data/tables/RecordAppend.h"
#include "editor/data/tables/RecordOperations.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"

namespace tevra::app {

namespace {

std::string withSlash(std::string directory)
{
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

std::unique_ptr<dbf::Table> openList(const std::string& productDir, bool readOnly)
{
    dbf::OpenOptions options;
    options.read_only = readOnly;
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    return dbf::Table::open(withSlash(productDir) + "objects.dbf", options, &error);
}

bool isCodeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::optional<std::vector<SchemeListEntry>> ReadSchemeList(const std::string& productDir)
{
    std::unique_ptr<dbf::Table> table = openList(productDir, true);
    if (!table || table->field_index("FILENAME") < 0)
        return std::nullopt;
    std::vector<SchemeListEntry> entries;
    const int code = table->field_index("FILENAME");
    const int comment = table->field_index("COMMENT");
    // In record order, a block of records per read.
    for (dbf::RecordScan scan(*table); scan.record(); scan.next()) {
        const dbf::Record& record = *scan.record();
        if (record.deleted())
            continue;
        SchemeListEntry entry;
        entry.code = storage::TrimBlanks(record.field(code));
        if (comment >= 0)
            entry.comment = toUtf8(CodePage::Oem866, storage::TrimBlanks(record.field(comment)));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string SchemeFolder(const std::string& productDir, const std::string& code)
{
    return withSlash(productDir) + "Project/" + code;
}

std::string SchemeBasePath(const std::string& productDir, const std::string& code)
{
    return SchemeFolder(productDir, code) + "/" + code;
}

bool IsValidSchemeCode(const std::string& code)
{
    if (code.empty() || code.size() > kSchemeCodeLength)
        return false;
    for (char c : code) {
        if (!isCodeCharacter(c))
            return false;
    }
    return true;
}

std::string PadSchemeCode(const std::string& code)
{
    std::string padded = asciiToUpper(code);
    if (padded.size() < kSchemeCodeLength)
        padded.append(kSchemeCodeLength - padded.size(), '_');
    return padded;
}

bool SchemeCodeExists(const std::vector<SchemeListEntry>& entries, const std::string& code)
{
    const std::string wanted = asciiToUpper(code);
    for (const SchemeListEntry& entry : entries) {
        if (asciiToUpper(entry.code) == wanted)
            return true;
    }
    return false;
}

bool AppendSchemeCode(const std::string& productDir, const std::string& code, const std::string& comment)
{
    std::unique_ptr<dbf::Table> table = openList(productDir, false);
    if (!table || table->field_index("FILENAME") < 0)
        return false;
    // A list that refuses the new record (another program holds it locked, a full disk) fails the
    // add as a refused field does: the fragment is saved, and the user is told it is not listed.
    if (!storage::AppendBlankRecord(*table).ok()) {
        table->unlock();
        return false;
    }
    storage::FieldWrites writes;
    writes += storage::SetFieldText(*table, "FILENAME", code);
    writes += storage::SetFieldText(*table, "COMMENT", fromUtf8(CodePage::Oem866, comment));
    bool written = writes.ok();
    table->unlock();
    // The list's index follows the new record; an index that could not be rebuilt fails the add.
    if (table->has_index() && table->reindex() != dbf::ErrorCode::Ok)
        written = false;
    return written;
}

} // namespace tevra::app
