// libFuzzer target: a table file of any bytes. Opening must refuse damage
// with an error code, and an opened table must read every record and field
// without reading past the file.
// What each operation returns does not matter here, only that none crashes: the results are
// set aside on purpose.
#include "tevra/dbf/expression.h"
#include "tevra/dbf/table.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tevra::dbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStorage storage;
    storage.bytes("/f/t.dbf").assign(reinterpret_cast<const char*>(data), size);
    OpenOptions options;
    options.open_index = false;
    ErrorCode code;
    auto table = Table::open("/f/t", options, &code, storage);
    if (!table)
        return 0;
    int visited = 0;
    for (static_cast<void>(table->top()); !table->eof() && visited < 2000;
         static_cast<void>(table->skip()), ++visited) {
        for (int i = 0; i < table->field_count(); ++i) {
            table->field_text(i);
            table->field_number(i);
        }
        table->deleted();
        if (auto record = table->read_record()) {
            if (auto e = table->parse(table->field(0).name))
                e->text(*record);
        }
    }
    // Writes on a damaged but accepted table stay inside their record.
    static_cast<void>(table->append_blank());
    static_cast<void>(table->write_field(0, "fuzz"));
    static_cast<void>(table->pack());
    return 0;
}
