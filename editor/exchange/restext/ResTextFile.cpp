// Encoding, decoding, reading and writing the result-text file.
#include "editor/exchange/restext/ResTextFile.h"

#include "platform/bytes/AtomicFile.h"
#include "platform/ui/UiServices.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tevra::exchange {

namespace {

// Writes the four bytes low byte first, whatever the host byte order. For example, 258 becomes 02
// 01 00 00 and -1 becomes FF FF FF FF.
void putInt(std::string& out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

void putDescription(std::string& out, const model::DResTextDescription* description)
{
    // A window without the description writes it as empty.
    if (!description) {
        putInt(out, 0);
        return;
    }
    // A description is laid out as its expression count, then, for each expression, its byte
    // length followed by its bytes with no terminator.
    putInt(out, static_cast<int32_t>(description->expressions.size()));
    for (const std::string& expression : description->expressions) {
        putInt(out, static_cast<int32_t>(expression.size()));
        out += expression;
    }
}

// Only descriptions that exist are written, each preceded by its index, so a reader can put them
// back into a list with gaps. The count written is the number of existing entries, not the size of
// the list.
void putIndexed(std::string& out, const std::vector<std::unique_ptr<model::DResTextDescription>>& list)
{
    int32_t count = 0;
    for (const auto& description : list)
        count += description != nullptr;
    putInt(out, count);
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (!list[index])
            continue;
        putInt(out, static_cast<int32_t>(index));
        putDescription(out, list[index].get());
    }
}

// Reads field by field from the bytes; every read checks what is left.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool integer(int32_t& value)
    {
        // The position never passes the size, so this subtraction cannot wrap around.
        if (bytes_.size() - position_ < 4)
            return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
        position_ += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool text(std::size_t length, std::string& value)
    {
        if (bytes_.size() - position_ < length)
            return false;
        value.assign(bytes_.substr(position_, length));
        position_ += length;
        return true;
    }
    std::size_t left() const { return bytes_.size() - position_; }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// A description into the target: its expressions replaced only once all of them were read.
bool readDescription(Reader& reader, model::DResTextDescription* target)
{
    int32_t count = 0;
    // Each expression takes at least its 4-byte length.
    if (!reader.integer(count) || count < 0 || static_cast<std::size_t>(count) > reader.left() / 4)
        return false;
    std::vector<std::string> expressions;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        std::string expression;
        if (!reader.integer(length) || length < 0 || !reader.text(static_cast<std::size_t>(length), expression))
            return false;
        expressions.push_back(std::move(expression));
    }
    // The target is checked only after its bytes are consumed. A missing section or building
    // description makes the whole read fail.
    if (!target)
        return false;
    target->expressions = std::move(expressions);
    return true;
}

bool readIndexed(Reader& reader, std::vector<std::unique_ptr<model::DResTextDescription>>& list)
{
    int32_t count = 0;
    // Each entry takes at least its index and its count.
    if (!reader.integer(count) || count < 0 || static_cast<std::size_t>(count) > reader.left() / 8)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        // An index that is out of range, or that names a slot without a description, is refused.
        // The writer never produces either.
        if (!reader.integer(index) || index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[index])
            return false;
        if (!readDescription(reader, list[static_cast<std::size_t>(index)].get()))
            return false;
    }
    return true;
}

constexpr const char* kResTextCaption = "Надписи";

// Replaces the first "%S" in the message text with the path.
std::string withPath(const char* text, const std::string& path)
{
    std::string message = text;
    message.replace(message.find("%S"), 2, path);
    return message;
}

} // namespace

std::string EncodeResTextFile(const ResTextDescriptions& descriptions)
{
    std::string out;
    putIndexed(out, descriptions.ObjectTextDescriptions);
    putDescription(out, descriptions.SectionTextDescription.get());
    putDescription(out, descriptions.BuildingTextDescription.get());
    putIndexed(out, descriptions.ConstructionTextDescriptions);
    return out;
}

bool DecodeResTextFile(std::string_view bytes, ResTextDescriptions& descriptions)
{
    Reader reader(bytes);
    // Reads the parts in the order EncodeResTextFile writes them, and stops at the first failure.
    // Parts already read keep their new expressions, and later parts keep their old ones.
    return readIndexed(reader, descriptions.ObjectTextDescriptions) &&
           readDescription(reader, descriptions.SectionTextDescription.get()) &&
           readDescription(reader, descriptions.BuildingTextDescription.get()) &&
           readIndexed(reader, descriptions.ConstructionTextDescriptions);
}

bool ReadResTextFile(ResTextDescriptions& descriptions, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    // A path that cannot be opened, or that names a directory, is reported as no access and
    // returns false.
    if (!file || std::filesystem::is_directory(path, error)) {
        currentUiServices().showError(kResTextCaption, withPath(kNoFileAccessText, path));
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that opens but does not decode is reported, yet the function still returns true.
    // Descriptions read before the failure stay changed.
    if (file.bad() || !DecodeResTextFile(bytes, descriptions))
        currentUiServices().showError(kResTextCaption, withPath(kResTextReadErrorText, path));
    return true;
}

bool ReadResTextFile(ResTextDescriptions& descriptions, const std::string& libraryName, const std::string& path)
{
    // Only the heat-network library reads this file. Any other library returns true without
    // opening the file or showing a message.
    if (libraryName != kHeatLibrary)
        return true;
    return ReadResTextFile(descriptions, path);
}

bool WriteResTextFile(const ResTextDescriptions& descriptions, const std::string& pathWithoutExtension)
{
    const std::string path = pathWithoutExtension + ".rst";
    std::string error;
    // On failure only the no-access message with the full .rst path is shown. The error text
    // filled in by writeFileAtomically is not shown.
    if (writeFileAtomically(path, EncodeResTextFile(descriptions), error))
        return true;
    currentUiServices().showError(kResTextCaption, withPath(kNoFileAccessText, path));
    return false;
}

} // namespace tevra::exchange
