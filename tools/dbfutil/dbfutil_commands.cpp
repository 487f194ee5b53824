// dbfutil's commands (the usage is in dbfutil.cpp), apart from its main so that the mutation
// test's batch driver runs the very same commands many times in one process.
#include "tools/dbfutil/dbfutil_commands.h"

#include "tevra/dbf/ordered_scan.h"
#include "tevra/dbf/table.h"
#include "platform/bytes/AsciiCase.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace tevra::dbf;

namespace {

int fail(ErrorCode code, const std::string& what)
{
    std::cerr << "dbfutil: " << what << ": " << error_number(code) << " " << error_text(code) << "\n";
    return 1;
}

int usage()
{
    std::cerr << "usage: dbfutil create|append|structure|tags|dump|seek|delete|pack|reindex|check|lock <table> ...\n"
                 "       dbfutil reindex <table> [--template <table or directory>]\n";
    return 2;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

bool parse_int(const std::string& text, int& out)
{
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::logic_error&) { // no number, or out of the int range
        return false;
    }
}

int create(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<FieldSpec> fields;
    std::vector<TagInfo> tags;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--tag") {
            if (++i >= args.size())
                return usage();
            auto parts = split(args[i], '|');
            if (parts.size() < 2)
                return usage();
            TagInfo tag{parts[0], parts[1], parts.size() > 2 ? parts[2] : "", false, false};
            for (std::size_t k = 3; k < parts.size(); ++k) {
                if (parts[k] == "U")
                    tag.unique = true;
                if (parts[k] == "D")
                    tag.descending = true;
            }
            tags.push_back(tag);
            continue;
        }
        auto parts = split(args[i], ':');
        FieldSpec f;
        if (parts.size() < 3 || parts[1].size() != 1 || !parse_int(parts[2], f.length))
            return usage();
        f.name = parts[0];
        f.type = parts[1][0];
        if (parts.size() > 3 && !parse_int(parts[3], f.decimals))
            return usage();
        fields.push_back(f);
    }
    ErrorCode code;
    auto table = Table::create(name, fields, tags, &code);
    return table ? 0 : fail(code, "create " + name);
}

// What a row's append does when another process holds the table's lock longer than the engine
// waits for it.
enum class WhenLocked { Refuse, Wait };

// One row. Refused for another writer's lock, nothing of the row is in the table.
int append_row(Table& table, const std::vector<std::string>& values, WhenLocked when_locked)
{
    Record record = table.blank_record();
    for (std::size_t i = 0; i < values.size() && static_cast<int>(i) < table.field_count(); ++i) {
        ErrorCode code = record.set_text(static_cast<int>(i), values[i]);
        if (code != ErrorCode::Ok)
            return fail(code, "value '" + values[i] + "' of field " + table.field(static_cast<int>(i)).name);
    }
    ErrorCode code = table.append(record);
    if (code == ErrorCode::Locked && when_locked == WhenLocked::Wait) {
        std::cerr << "dbfutil: " << table.file_name() << " is locked by another process; waiting for it" << std::endl;
        while (code == ErrorCode::Locked) // each try waits a while for the lock itself
            code = table.append(record);
    }
    if (code == ErrorCode::Locked)
        return fail(code, "append (nothing appended)");
    return code == ErrorCode::Ok ? 0 : fail(code, "append");
}

// One row per TAB-separated line of the input. Another writer's lock refuses the first row, with
// nothing appended, as it refuses a single row; once rows are in, the rest wait for the lock, so
// that another writer never leaves the batch half appended.
int append_lines(Table& table, std::istream& lines)
{
    WhenLocked when_locked = WhenLocked::Refuse;
    std::string line;
    while (std::getline(lines, line)) {
        if (int status = append_row(table, split(line, '\t'), when_locked); status != 0)
            return status;
        when_locked = WhenLocked::Wait;
    }
    return 0;
}

// A record as a line: its number, "|*" or "| " for its deletion mark, then each field's bytes after
// a '|'. The line is made in `line` (the caller's, reused from record to record) and handed to the
// output in one write: a dump of many records spent most of its time putting each field through
// the stream on its own.
void print_record(const Record& record, int field_count, std::string& line)
{
    line.assign(std::to_string(record.record_number()));
    line += record.deleted() ? "|*" : "| ";
    for (int i = 0; i < field_count; ++i) {
        line += '|';
        line += record.field(i);
    }
    line += '\n';
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void print_current_record(Table& table)
{
    std::string line;
    if (auto record = table.read_record())
        print_record(*record, table.field_count(), line);
}

// Every record in the table's order (the selected tag's, else record order), a block of records
// per read.
int dump_in_order(Table& table)
{
    OrderedScan scan(table);
    std::string line;
    for (; scan.record(); scan.next())
        print_record(*scan.record(), table.field_count(), line);
    return scan.failed() ? fail(ErrorCode::ReadFailed, "dump") : 0;
}

// The template for a table: the given table, or in a given directory the
// .dbf whose name is the longest ending of the table's file name ("pot.dbf"
// for "S1pot.dbf"). "" when the directory holds none.
std::string template_path(const std::string& given, const std::string& table_file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(given, error))
        return given;
    const std::string table_name = tevra::asciiToLower(fs::path(table_file).filename().string());
    std::string best;
    std::size_t best_length = 0;
    for (const auto& entry : fs::directory_iterator(given, error)) {
        const std::string name = tevra::asciiToLower(entry.path().filename().string());
        if (name.size() < 5 || name.substr(name.size() - 4) != ".dbf" || name.size() <= best_length)
            continue;
        if (table_name.size() >= name.size() &&
            table_name.compare(table_name.size() - name.size(), name.size(), name) == 0) {
            best = entry.path().string();
            best_length = name.size();
        }
    }
    return best;
}

bool same_structure(const Structure& a, const Structure& b)
{
    if (a.fields.size() != b.fields.size())
        return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const FieldInfo& x = a.fields[i];
        const FieldInfo& y = b.fields[i];
        if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals)
            return false;
    }
    return true;
}

// Rebuilds the table's tags: from its own index, or, with a template, from
// the template's tag definitions (the table's index file is made anew).
int reindex(const std::string& name, const std::vector<std::string>& args)
{
    std::string given;
    if (args.size() == 2 && args[0] == "--template")
        given = args[1];
    else if (!args.empty())
        return usage();
    ErrorCode code;
    OpenOptions options;
    options.open_index = false;
    auto table = Table::open(name, options, &code);
    if (!table)
        return fail(code, "open " + name);
    if (given.empty()) {
        if ((code = table->open_index()) != ErrorCode::Ok)
            return fail(code, "index of " + name +
                                  " (rebuild it from a template: reindex <table> --template <table or directory>)");
        code = table->reindex();
        return code == ErrorCode::Ok ? 0 : fail(code, "reindex");
    }
    const std::string path = template_path(given, table->file_name());
    if (path.empty())
        return fail(ErrorCode::OpenFailed, "no template for " + table->file_name() + " in " + given);
    OpenOptions template_options;
    template_options.read_only = true;
    auto model = Table::open(path, template_options, &code);
    if (!model)
        return fail(code, "open template " + path);
    if (!same_structure(table->structure(), model->structure()))
        return fail(ErrorCode::BadFieldList, "template " + path + " has another structure than " + table->file_name());
    if (model->tags().empty())
        return fail(ErrorCode::IndexMissing, "template " + path + " has no tags");
    code = table->create_index(model->tags());
    return code == ErrorCode::Ok ? 0 : fail(code, "reindex from " + path);
}

// The table file first (the damaged-file error for records beyond the
// header's count or a cut record), then the index unless told not to.
int check(Table& table, bool with_index)
{
    if (ErrorCode code = table.check_file(); code != ErrorCode::Ok)
        return fail(code, "check " + table.file_name() + ": the file does not hold the records its header counts");
    if (!with_index)
        return 0;
    if (ErrorCode code = table.open_index(); code != ErrorCode::Ok)
        return fail(code, "check " + table.index_file_name());
    ErrorCode code = table.check_index();
    return code == ErrorCode::Ok ? 0 : fail(code, "check " + table.index_file_name());
}

} // namespace

int run_dbfutil_command(const std::string& command, const std::string& name, std::vector<std::string> args)
{
    if (command == "create")
        return create(name, args);
    if (command == "reindex")
        return reindex(name, args);
    ErrorCode code;
    OpenOptions options;
    options.read_only =
        command == "structure" || command == "tags" || command == "dump" || command == "seek" || command == "check";
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--no-index") {
            options.open_index = false;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    const bool with_index = options.open_index;
    // check opens the index itself, after the table file is checked.
    if (command == "check")
        options.open_index = false;
    auto table = Table::open(name, options, &code);
    if (!table)
        return fail(code, "open " + name);
    if (command == "check")
        return check(*table, with_index);
    if (command == "append")
        return args.empty() ? append_lines(*table, std::cin) : append_row(*table, args, WhenLocked::Refuse);
    if (command == "structure") {
        for (const FieldInfo& f : table->structure().fields)
            std::cout << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals << '\n';
        return 0;
    }
    if (command == "tags") {
        for (const TagInfo& t : table->tags())
            std::cout << t.name << '|' << t.key << '|' << t.filter << '|' << (t.unique ? "U" : "") << '|'
                      << (t.descending ? "D" : "") << '\n';
        return 0;
    }
    if (command == "dump") {
        if (!args.empty() && (code = table->select_tag(args[0])) != ErrorCode::Ok)
            return fail(code, "tag " + args[0]);
        return dump_in_order(*table);
    }
    if (command == "seek") {
        if (args.size() != 2)
            return usage();
        if ((code = table->select_tag(args[0])) != ErrorCode::Ok)
            return fail(code, "tag " + args[0]);
        for (SeekResult r = table->seek(args[1]); r == SeekResult::Found; r = table->seek_next())
            print_current_record(*table);
        return 0;
    }
    if (command == "delete") {
        int recno = 0;
        if (args.size() != 1 || !parse_int(args[0], recno))
            return usage();
        if ((code = table->go(recno)) != ErrorCode::Ok)
            return fail(code, "go");
        code = table->set_deleted(true);
        return code == ErrorCode::Ok ? 0 : fail(code, "delete");
    }
    if (command == "pack")
        code = table->pack();
    else if (command == "lock") {
        int seconds = 0;
        if (args.size() != 1 || !parse_int(args[0], seconds))
            return usage();
        if ((code = table->lock_file()) == ErrorCode::Ok) {
            std::cout << "locked" << std::endl;
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
        }
    } else
        return usage();
    return code == ErrorCode::Ok ? 0 : fail(code, command);
}

int print_dbfutil_usage()
{
    return usage();
}
