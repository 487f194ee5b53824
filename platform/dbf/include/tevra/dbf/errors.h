// Error codes of the table engine, all in one place, with their texts.
//
// Every operation that can fail returns one of these codes; 0 means success.
// -200 (not a data file) is the code callers test for a damaged table.
#pragma once

namespace tevra::dbf {

enum class [[nodiscard]] ErrorCode : int{
    Ok = 0,
    Locked = -50,          // another process holds a conflicting lock
    ReadOnly = -51,        // a write on a table opened read-only
    AccessDenied = -52,    // the access mode of another process refuses the open
    InUse = -53,           // pack: another handle has the table open, so records may not move
    OpenFailed = -60,      // the file is missing or cannot be opened
    CreateFailed = -61,    // the file cannot be created
    ReadFailed = -62,      // a read came short (the file changed or is damaged)
    WriteFailed = -63,     // a write did not complete
    RecordNumber = -70,    // a record number outside 1..record count
    NoCurrentRecord = -71, // the table is at its end or empty
    BadFieldList = -80,    // create: empty, duplicate, too many or bad fields
    MemoRefused = -81,     // create: memo types are not supported
    FieldName = -210,      // no field of that name
    FieldType = -211,      // the field's type does not allow the operation
    NotDataFile = -200,    // the file is not a dBASE table or its header is damaged
    IndexDamaged = -300,   // the .cdx file is damaged or does not match the table
    IndexMissing = -301,   // the table has no production index
    TagName = -302,        // no tag of that name
    UniqueKey = -303,      // reserved: a unique tag refused a duplicate
    IndexStale = -304,     // index check: the tags do not match the records
    Expression = -400,     // an expression does not parse or has a type error
};

// A short English text for the code (for logs and the dbfutil command).
const char* error_text(ErrorCode code);

inline int error_number(ErrorCode code)
{
    return static_cast<int>(code);
}

} // namespace tevra::dbf
