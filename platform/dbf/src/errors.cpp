// Texts of the engine's error codes.
#include "tevra/dbf/errors.h"

namespace tevra::dbf {

// Maps each ErrorCode to a fixed text. Every text returned is a string literal with static
// storage, so a caller may keep the pointer for as long as the program runs and must not free it.
// The texts are short lower-case phrases with no trailing punctuation, so they can be placed
// inside a longer message.
const char* error_text(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Ok:
        return "success";
    case ErrorCode::Locked:
        return "locked by another process";
    case ErrorCode::ReadOnly:
        return "table opened read-only";
    case ErrorCode::AccessDenied:
        return "access denied by the access mode of another process";
    case ErrorCode::InUse:
        return "the table is open elsewhere";
    case ErrorCode::OpenFailed:
        return "cannot open file";
    case ErrorCode::CreateFailed:
        return "cannot create file";
    case ErrorCode::ReadFailed:
        return "read failed";
    case ErrorCode::WriteFailed:
        return "write failed";
    case ErrorCode::RecordNumber:
        return "record number out of range";
    case ErrorCode::NoCurrentRecord:
        return "no current record";
    case ErrorCode::BadFieldList:
        return "bad field list";
    case ErrorCode::MemoRefused:
        return "memo fields are not supported";
    case ErrorCode::FieldName:
        return "unknown field name";
    case ErrorCode::FieldType:
        return "field type does not allow this";
    case ErrorCode::NotDataFile:
        return "not a data file";
    case ErrorCode::IndexDamaged:
        return "index file damaged";
    case ErrorCode::IndexMissing:
        return "no production index";
    case ErrorCode::TagName:
        return "unknown tag name";
    case ErrorCode::UniqueKey:
        return "duplicate key in unique tag";
    case ErrorCode::IndexStale:
        return "index does not match the table";
    case ErrorCode::Expression:
        return "bad expression";
    }
    // Reached only for a value that no case names, such as an integer cast to ErrorCode. With no
    // default label, a compiler can warn when an enumerator is added without a text.
    return "unknown error";
}

} // namespace tevra::dbf
