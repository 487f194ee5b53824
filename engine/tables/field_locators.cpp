// Field locators and the error-code cell of the common-data table.
#include "engine/tables/field_locators.h"

#include "engine/tables/dbf_convert.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/few_bytes_copy.h"
#include "engine/tables/run_errors.h"

#include <stdexcept>
#include <string>

namespace netcalc {
namespace {

constexpr std::string_view kErrorFieldName = "O_ARTSET";

void logTypeConflict(TableContext& context, std::string_view name)
{
    context.log.line({text::kTypeConflict.view()});
    context.log.line({text::kFieldNameLabel.view(), blankFilledName(name)});
}

bool accepts(const FLD_DESCR& field, FieldKind kind)
{
    switch (kind) {
    case FieldKind::C:
        return field.TYPE == 'C';
    case FieldKind::I:
        return field.TYPE == 'N' && field.DEC == 0;
    case FieldKind::R:
        return field.TYPE == 'N';
    }
    return false;
}

// The observer hears of every lookup, including ones that fail. A missing field or a type mismatch
// is logged, sets error code 3 through OID_ERR3 and returns 1. Otherwise `located` gets the
// field's offset, width and decimals and a format chosen by kind, and 0 is returned.
int locate(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header, FLD_LOC& located,
           bool forOutput)
{
    if (context.locateObserver)
        context.locateObserver->located(header, name, kind, forOutput);
    const FLD_DESCR* field = header.findFieldNamed(name);
    if (!field) {
        context.log.line({text::kFieldWord.view(), blankFilledName(name), text::kNotFoundInTable.view()});
        OID_ERR3(context);
        return 1;
    }
    if (!accepts(*field, kind)) {
        logTypeConflict(context, name);
        OID_ERR3(context);
        return 1;
    }
    located.OFFSET = field->OFFSET;
    located.WIDTH = field->WIDTH;
    located.decimals = field->DEC;
    switch (kind) {
    case FieldKind::C:
        located.format = FieldFormat::Text;
        break;
    case FieldKind::I:
        located.format = FieldFormat::Integer;
        break;
    case FieldKind::R:
        // A real value bound for the table follows the column: a numeric field with DEC 0 is
        // written as an integer ('I'), one with DEC 2 as fixed ('F'). Reading always parses it as
        // fixed.
        if (forOutput) {
            located.format = field->DEC == 0 ? FieldFormat::Integer : FieldFormat::Fixed;
            located.LETTER = field->DEC == 0 ? 'I' : 'F';
        } else {
            located.format = FieldFormat::Fixed;
        }
        break;
    }
    // Input locations carry '?' as their letter, since only output uses it.
    if (!forOutput)
        located.LETTER = '?';
    return 0;
}

// Stops at the first field that fails. The entries of `located` after it keep what they held.
// `located` is indexed alongside `specs`, so it must be at least as long.
int locateAll(TableContext& context, const TableHeader& header, std::span<const FieldSpec> specs,
              std::span<FLD_LOC> located, bool forOutput)
{
    for (size_t i = 0; i < specs.size(); ++i)
        if (locate(context, specs[i].name, specs[i].kind, header, located[i], forOutput) != 0)
            return 1;
    return 0;
}

} // namespace

// Throws length_error before copying when stem plus suffix exceed the buffer's capacity, so
// copyFewBytes never writes past it. An empty part copies nothing.
JoinedName::JoinedName(std::string_view stem, std::string_view suffix) : size_(stem.size() + suffix.size())
{
    if (size_ > text_.size())
        throw std::length_error("field name too long: " + std::string(stem) + std::string(suffix));
    copyFewBytes(text_.data(), stem.data(), stem.size());
    copyFewBytes(text_.data() + stem.size(), suffix.data(), suffix.size());
}

int DBF_LOCIN(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header, FLD_LOC& located)
{
    return locate(context, name, kind, header, located, false);
}

int DBF_LOCOUT(TableContext& context, std::string_view name, FieldKind kind, const TableHeader& header,
               FLD_LOC& located)
{
    return locate(context, name, kind, header, located, true);
}

int locateOutputs(TableContext& context, const TableHeader& header, std::span<const FieldSpec> specs,
                  std::span<FLD_LOC> located)
{
    return locateAll(context, header, specs, located, true);
}

int locateInputs(TableContext& context, const TableHeader& header, std::span<const FieldSpec> specs,
                 std::span<FLD_LOC> located)
{
    return locateAll(context, header, specs, located, false);
}

// Unlike the field lookups, every failure here throws RunStop instead of returning a code, because
// without this cell there is nowhere to store an error code.
void OID_ERRLOC(TableContext& context)
{
    const TableHeader& header = context.table(TableId::oid).header;
    if (context.locateObserver)
        context.locateObserver->located(header, kErrorFieldName, FieldKind::I, true);
    const FLD_DESCR* field = header.findFieldNamed(kErrorFieldName);
    if (!field) {
        context.log.line({text::kErrorFieldWord.view(), " ", blankFilledName(kErrorFieldName), " ",
                          text::kErrorFieldNotFound.view()});
        throw RunStop();
    }
    if (!accepts(*field, FieldKind::I)) {
        logTypeConflict(context, kErrorFieldName);
        throw RunStop();
    }
    ErrorCell& cell = context.errorCell;
    cell.field.OFFSET = field->OFFSET;
    cell.field.WIDTH = field->WIDTH;
    cell.field.format = FieldFormat::Integer;
    cell.field.LETTER = 'I';
    // Records are numbered from 1; the cell is the error field of the first live record, and any
    // later records are not looked at.
    for (int64_t r = 1; r <= header.recordCount; ++r) {
        const int64_t position = header.recordPosition(r);
        if (isLiveRecord(*context.oidChannel, position)) {
            cell.bytePosition = position + field->OFFSET;
            cell.filled = true;
            return;
        }
    }
    // The run has nowhere to store its error code: say so and stop cleanly.
    context.log.line({text::kInTable.view(), tableLogName(TableId::oid), text::kNoLiveRecord.view()});
    throw RunStop();
}

void OID_ERR3(TableContext& context)
{
    const ErrorCell& cell = context.errorCell;
    // The byte is written only once OID_ERRLOC has filled the cell and a channel to the
    // common-data table is open; before that, only IERR records the code.
    if (cell.filled && context.oidChannel) {
        context.oidChannel->writeAt(cell.bytePosition - 1,
                                    formatIntegerField(error_code::kMissingField, cell.field.WIDTH));
        // Another program sees the error code the moment it is set.
        context.oidChannel->flush();
    }
    context.IERR = error_code::kMissingField;
}

} // namespace netcalc
