// Table::sorted_record_numbers: an ordered, filtered visit made in memory.
#include "tevra/dbf/table.h"

#include "index/key_encoding.h"
#include "tevra/dbf/expression.h"

#include <algorithm>

namespace tevra::dbf {

ErrorCode Table::sorted_record_numbers(std::string_view key, std::string_view filter, std::vector<std::int64_t>& out)
{
    out.clear();
    auto key_expression = parse(key);
    if (!key_expression)
        return ErrorCode::Expression;
    std::unique_ptr<Expression> filter_expression;
    // An empty or all-blank filter means no filter. Any other filter must parse and be of logical
    // type 'L'.
    if (filter.find_first_not_of(' ') != std::string_view::npos) {
        filter_expression = parse(filter);
        if (!filter_expression || filter_expression->type() != 'L')
            return ErrorCode::Expression;
    }
    std::vector<Record> records;
    // Every record is held in memory at once for the sort.
    ErrorCode code = load_records(records);
    if (code != ErrorCode::Ok)
        return code;
    std::vector<std::pair<std::string, std::int64_t>> keyed;
    for (const Record& r : records)
        if (!filter_expression || filter_expression->is_true(r))
            keyed.emplace_back(key_bytes(*key_expression, r), r.record_number());
    // Pairs sort by key bytes and then by record number, so equal keys keep record order. Records
    // 7 and 3 with the same key come out as 3, then 7.
    std::sort(keyed.begin(), keyed.end());
    for (const auto& entry : keyed)
        out.push_back(entry.second);
    return ErrorCode::Ok;
}

} // namespace tevra::dbf
