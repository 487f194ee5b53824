// The fields of one record taken from one view of the record: the same
// values and texts as single-field reads through the channel, and the same
// refusals, for numbers, texts and fields the file does not hold.
#include "engine/table_io/read/reader_support.h"
#include "engine/tables/run_errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace netcalc {
namespace {

FLD_LOC located(int32_t offset, int32_t width, FieldFormat format, int32_t decimals)
{
    FLD_LOC field;
    field.OFFSET = offset;
    field.WIDTH = width;
    field.format = format;
    field.decimals = decimals;
    return field;
}

// The message of what a read throws, empty when it throws nothing.
template <typename Read>
std::string refusal(Read read)
{
    try {
        read();
    } catch (const FatalFileError& error) {
        return error.what();
    }
    return {};
}

TEST(RecordFields, EveryFieldReadsAsASingleFieldReadDoes)
{
    // Two records of 21 bytes: deletion flag, a fixed field (8, 2 decimals),
    // an integer field (5), a text field (7).
    MemoryFile file("T.dbf", std::string(" ") + "   12.50" + "   -7" + "Name 1 " + std::string("*") + "     125" +
                                 "  1 2" + "Name 2 ");
    const std::vector<FLD_LOC> reals = {located(1, 8, FieldFormat::Fixed, 2), located(1, 8, FieldFormat::Integer, 0),
                                        located(9, 5, FieldFormat::Fixed, 0), located(14, 0, FieldFormat::Fixed, 0)};
    const FLD_LOC integer = located(9, 5, FieldFormat::Integer, 0);
    const FLD_LOC text = located(14, 7, FieldFormat::Text, 0);
    for (const int64_t position : {int64_t{1}, int64_t{22}}) {
        const RecordFields record(file, position);
        for (const FLD_LOC& field : reals)
            EXPECT_EQ(std::bit_cast<uint32_t>(record.real(field)),
                      std::bit_cast<uint32_t>(DBF_GETR(file, position, field)))
                << position << " " << field.OFFSET;
        EXPECT_EQ(record.integer(integer), DBF_GETI(file, position, integer)) << position;
        for (const std::size_t kept : {std::size_t{3}, std::size_t{7}, std::size_t{10}})
            EXPECT_EQ(record.text(text, kept), textPrefix(DBF_GETC(file, position, text), kept)) << position;
    }
}

TEST(RecordFields, RefusalsAreThoseOfSingleFieldReads)
{
    MemoryFile file("T.dbf", std::string(" ") + "  abc" + "   1.5");
    const FLD_LOC notANumber = located(1, 5, FieldFormat::Fixed, 0);
    const FLD_LOC beyond = located(6, 9, FieldFormat::Fixed, 1); // runs past the end of the file
    const FLD_LOC integerText = located(6, 6, FieldFormat::Integer, 0);
    const RecordFields record(file, 1);
    for (const FLD_LOC& field : {notANumber, beyond}) {
        const std::string expected = refusal([&] { DBF_GETR(file, 1, field); });
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(refusal([&] { record.real(field); }), expected);
    }
    EXPECT_EQ(refusal([&] { record.integer(integerText); }), refusal([&] { DBF_GETI(file, 1, integerText); }));
    // A record that begins beyond the file reads through the channel too.
    const RecordFields outside(file, 40);
    EXPECT_EQ(refusal([&] { outside.real(notANumber); }), refusal([&] { DBF_GETR(file, 40, notANumber); }));
}

} // namespace
} // namespace netcalc
