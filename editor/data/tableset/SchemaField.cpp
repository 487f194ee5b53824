// One field of a table as the product schema describes it (see SchemaField.h).
#include "editor/data/tableset/SchemaField.h"

#include "platform/bytes/AsciiCase.h"
#include "product/schemalib/schema.h"

#include <optional>
#include <stdexcept>

namespace tevra::storage {

dbf::FieldSpec SchemaField(const char* tableName, const std::string& name)
{
    // Read from the built-in schema's rows alone: the editor needs a few dozen of its fields.
    const std::optional<schema::Field> field = schema::Schema::builtin_field(tableName, name);
    if (!field || !equalsIgnoreAsciiCase(field->name, name))
        throw std::logic_error(std::string("the product schema of ") + tableName + " has no field " + name);
    return {name, field->type, field->width, field->decimals};
}

} // namespace tevra::storage
