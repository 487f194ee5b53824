// Copying a stored field value between records of two tables.
#include "editor/data/tables/StoredFieldCopy.h"

#include <string>

namespace tevra::storage {

bool IsNotCalculatedMark(std::string_view stored)
{
    const size_t first = stored.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    const size_t last = stored.find_last_not_of(' ');
    return stored.substr(first, last - first + 1).find_first_not_of('N') == std::string_view::npos;
}

dbf::ErrorCode CopyStoredField(const dbf::Record& source, int sourceField, dbf::Record& destination,
                               int destinationField)
{
    const dbf::FieldInfo& from = source.structure().fields.at(static_cast<size_t>(sourceField));
    const dbf::FieldInfo& to = destination.structure().fields.at(static_cast<size_t>(destinationField));
    const std::string_view stored = source.field(sourceField);
    if (from.type == to.type && from.length == to.length && from.decimals == to.decimals) {
        destination.set_raw(destinationField, stored);
        return dbf::ErrorCode::Ok;
    }
    if (to.type != 'L' && IsNotCalculatedMark(stored)) {
        destination.set_raw(destinationField, std::string(static_cast<size_t>(to.length), 'N'));
        return dbf::ErrorCode::Ok;
    }
    return destination.set_text(destinationField, stored);
}

} // namespace tevra::storage
