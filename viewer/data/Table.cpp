// Read-only table access (see Table.h).
#include "Table.h"

#include "platform/bytes/FileLookup.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/field_value.h"
#include "tevra/dbf/not_calculated.h"
#include "tevra/dbf/table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace viewer {

namespace {

// Blanks and control characters around a field's text.
bool IsTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Trim(std::string text)
{
    std::size_t first = 0;
    while (first < text.size() && IsTrimmed(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The path of an existing file whatever its letter case, else as given.
std::string ExistingPath(const std::string& name)
{
    const std::filesystem::path path(name);
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (auto found = tevra::findFileCaseInsensitive(dir, path.filename().string()))
        return found->string();
    return name;
}

} // namespace

double NumberFromText(std::string_view text)
{
    // An output the engine did not reach reads as 0.
    if (tevra::dbf::is_not_calculated_mark(text))
        return 0.0;
    const std::optional<double> value = tevra::dbf::parse_number(text);
    return value && std::isfinite(*value) ? *value : 0.0;
}

std::string TKwField::RawText() const
{
    if (record_ == nullptr || !record_->has_value() || field_ < 0)
        return {};
    return std::string((*record_)->field(field_));
}

std::string TKwField::AsString() const
{
    return tevra::oemToAnsi(Trim(RawText()));
}

std::int32_t TKwField::AsInteger() const
{
    const double value = NumberFromText(RawText());
    // Truncated toward zero and kept within 32 bits.
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(value, kLow, kHigh)));
}

float TKwField::AsFloat() const
{
    return static_cast<float>(NumberFromText(RawText()));
}

TTable::TTable() = default;
TTable::~TTable() = default;

void TTable::SetActive(bool active)
{
    if (active == Active())
        return;
    scan_.reset(); // it reads the table it was started on
    if (!active) {
        table_.reset();
        current_.reset();
        field_.field_ = -1;
        return;
    }
    tevra::dbf::OpenOptions options;
    options.read_only = true;
    options.open_index = false; // physical order; the index files stay untouched
    table_ = tevra::dbf::Table::open(ExistingPath(fileName), options);
    if (table_ && table_->check_file() != tevra::dbf::ErrorCode::Ok)
        table_.reset();
    readFailed_ = false;
    field_.record_ = &current_;
    field_.field_ = -1;
    if (table_) {
        // A move the table refuses counts as a failed read, as a record that does not read does.
        if (table_->top() != tevra::dbf::ErrorCode::Ok)
            readFailed_ = true;
        ReadCurrent();
    }
}

void TTable::ReadCurrent()
{
    current_ = table_ && !table_->eof() ? table_->read_record() : std::nullopt;
    if (table_ && !table_->eof() && !current_)
        readFailed_ = true;
}

const TKwField& TTable::Field(std::string_view name)
{
    field_.field_ = table_ ? table_->field_index(name) : -1;
    return field_;
}

std::int64_t TTable::RecordCount() const
{
    return table_ ? table_->record_count() : 0;
}

void TTable::First()
{
    if (!table_)
        return;
    scan_.reset();
    if (table_->top() != tevra::dbf::ErrorCode::Ok)
        readFailed_ = true;
    ReadCurrent();
}

void TTable::Next()
{
    if (!table_)
        return;
    if (!current_) {
        Skip(1); // at the end, or after a failed read: as the table moves
        return;
    }
    const std::int64_t from = current_->record_number();
    if (scan_ && scan_->record() && scan_->record()->record_number() == from)
        scan_->next();
    else
        scan_.emplace(*table_, from + 1);
    current_ = scan_->record() ? std::optional(*scan_->record()) : std::nullopt;
    if (scan_->failed())
        readFailed_ = true;
}

void TTable::LeaveScan()
{
    if (!scan_)
        return;
    scan_.reset();
    // Past the last record the table goes to its end, as a walk leaves it.
    const std::int64_t at = current_ ? current_->record_number() : table_->record_count() + 1;
    static_cast<void>(table_->go(at));
}

void TTable::Skip(std::int64_t n)
{
    if (!table_)
        return;
    LeaveScan();
    if (table_->skip(n) != tevra::dbf::ErrorCode::Ok)
        readFailed_ = true;
    ReadCurrent();
}

} // namespace viewer
