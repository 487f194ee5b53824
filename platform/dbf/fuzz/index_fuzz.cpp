// libFuzzer target: a production index file of any bytes beside a sound
// table. Opening must refuse damage; an opened index must walk, seek, check
// and take updates without crashing, looping or reading past the file.
// What each operation returns does not matter here, only that none crashes: the results are
// set aside on purpose.
#include "tevra/dbf/table.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tevra::dbf;

namespace {

// The table the corpus was made for (see make_corpus.py).
void make_table(MemoryStorage& storage)
{
    ErrorCode code;
    auto table = Table::create("/f/t",
                               {{"ENTITYID", 'C', 20, 0},
                                {"STATUS", 'N', 2, 0},
                                {"ENTITIES", 'N', 2, 0},
                                {"SUBTYPE1", 'N', 2, 0},
                                {"ADD1", 'C', 10, 0}},
                               {}, &code, storage);
    for (int i = 0; i < 40; ++i) {
        Record r = table->blank_record();
        static_cast<void>(r.set_text(0, std::to_string(1000 + i * 37 % 101)));
        static_cast<void>(r.set_number(1, i % 4));
        static_cast<void>(r.set_number(2, 3 + i % 5));
        static_cast<void>(r.set_number(3, i % 12));
        static_cast<void>(r.set_text(4, "N" + std::to_string(i * 7 % 13)));
        static_cast<void>(table->append(r));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemoryStorage storage;
    make_table(storage);
    storage.bytes("/f/t.cdx").assign(reinterpret_cast<const char*>(data), size);
    ErrorCode code;
    auto table = Table::open("/f/t", {}, &code, storage);
    if (!table)
        return 0;
    static_cast<void>(table->check_index());
    for (const TagInfo& tag : table->tags()) {
        static_cast<void>(table->select_tag(tag.name));
        int steps = 0;
        for (static_cast<void>(table->top()); !table->eof() && steps < 200; static_cast<void>(table->skip()), ++steps)
            table->field_text(0);
        static_cast<void>(table->bottom());
        static_cast<void>(table->skip(-3));
        for (const char* key : {"", "N1", " 3", "1037", "zz"})
            for (SeekResult r = table->seek(key); r == SeekResult::Found && steps < 400; r = table->seek_next())
                ++steps;
    }
    static_cast<void>(table->select_tag(""));
    static_cast<void>(table->go(5));
    static_cast<void>(table->write_field(4, "CHANGED"));
    static_cast<void>(table->set_deleted(true));
    static_cast<void>(table->append_blank());
    static_cast<void>(table->check_index());
    return 0;
}
