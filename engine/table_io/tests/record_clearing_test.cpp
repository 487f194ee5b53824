// A record's clearing with its blanked fields merged into runs leaves the
// record as clearing each field in turn does.
#include "engine/table_io/clear/output_clearing.h"
#include "engine/tables/dbf_field_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netcalc {
namespace {

// Sets only the offset, width and format of a locator, leaving its other members at their
// defaults; blanks keep the Text format, while states are given Integer.
FLD_LOC field(int32_t offset, int32_t width, FieldFormat format = FieldFormat::Text)
{
    FLD_LOC f;
    f.OFFSET = offset;
    f.WIDTH = width;
    f.format = format;
    return f;
}

// Each case lists its state fields, which get kNodeStateNotReached written into them, and its
// blank fields, which are cleared by DBF_PUTBUF; offsets count from the record's start.
struct Case {
    const char* what;
    std::vector<FLD_LOC> states, blanks;
};

TEST(RecordClearing, LeavesTheRecordAsClearingFieldByFieldDoes)
{
    // Two records of 30 bytes after a 5-byte header; every byte differs, so
    // a byte cleared or kept by mistake shows.
    std::string bytes;
    for (int k = 0; k < 65; ++k)
        bytes += static_cast<char>('a' + k % 26);
    const Case cases[] = {
        {"adjacent fields in order", {}, {field(2, 3), field(5, 4), field(9, 1)}},
        {"fields out of order with gaps between", {}, {field(20, 2), field(2, 3), field(12, 5), field(5, 2)}},
        {"one field located twice, one without bytes", {}, {field(4, 3), field(4, 3), field(8, 0), field(7, 2)}},
        {"states before and among the blanks",
         {field(2, 2, FieldFormat::Integer), field(25, 3, FieldFormat::Integer)},
         {field(4, 6), field(10, 1), field(28, 2), field(18, 4)}},
        {"the record's last byte", {}, {field(29, 1), field(1, 1)}},
        {"one byte kept between two fields", {}, {field(6, 2), field(2, 3)}},
        {"a state between two blanked fields", {field(5, 1, FieldFormat::Integer)}, {field(6, 4), field(1, 4)}},
    };
    for (const Case& c : cases) {
        MemoryFile expected("expected", bytes), actual("actual", bytes);
        // One clearing serves both records, so what it learns from addState and addBlank must not
        // depend on a record position.
        RecordClearing clearing;
        for (const FLD_LOC& state : c.states)
            clearing.addState(state);
        for (const FLD_LOC& blank : c.blanks)
            clearing.addBlank(blank);
        // The two record positions lie 30 bytes apart, one per record of the buffer.
        for (int64_t position : {int64_t{6}, int64_t{36}}) {
            // The expected file writes all states first and then all blanks, field by field, in
            // the case's own order.
            for (const FLD_LOC& state : c.states)
                DBF_PUTI(expected, kNodeStateNotReached, position, state);
            for (const FLD_LOC& blank : c.blanks)
                DBF_PUTBUF(expected, position, blank);
            clearing.clear(actual, position);
        }
        EXPECT_EQ(actual.bytes(), expected.bytes()) << c.what;
        // Fails a case in which neither path changes any byte, because the equality above would
        // then pass trivially.
        EXPECT_NE(actual.bytes(), bytes) << c.what;
    }
}

} // namespace
} // namespace netcalc
