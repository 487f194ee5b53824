// Plain driver for a libFuzzer entry point: feeds every file of the given
// folders (or the given files) to LLVMFuzzerTestOneInput once. The test suite
// uses it to replay each reader's small corpus without needing libFuzzer.
// With --single-byte-mutants first, each file's single-byte mutants are fed
// too: every byte in turn with its lowest or highest bit flipped, or set to
// 0x00 or 0xFF. With --single-byte-mutants=K/N only the mutants of every N-th
// byte from byte K are fed: N processes given the parts 0/N ... N-1/N
// between them feed every mutant once, on as many processors.
// Included by its relative path: replay targets link only the reader under test.
#include "../testsupport/ReadWholeFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replayWithMutants = false;

// The bytes whose mutants this process feeds: offsets partFirst, partFirst + partStep, ...
size_t partFirst = 0;
size_t partStep = 1;

void feedInput(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Every single-byte mutant of `bytes`; returns how many were fed.
int feedSingleByteMutants(const std::string& bytes)
{
    int fed = 0;
    for (size_t i = partFirst; i < bytes.size(); i += partStep) {
        const auto original = static_cast<unsigned char>(bytes[i]);
        const unsigned char values[] = {static_cast<unsigned char>(original ^ 0x01),
                                        static_cast<unsigned char>(original ^ 0x80), 0x00, 0xFF};
        for (unsigned char value : values) {
            if (value == original)
                continue;
            std::string mutant = bytes;
            mutant[i] = static_cast<char>(value);
            feedInput(mutant);
            ++fed;
        }
    }
    return fed;
}

int replayFile(const std::filesystem::path& path, int& mutants)
{
    std::string bytes;
    try {
        bytes = tevra::testing::readWholeFile(path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    feedInput(bytes);
    if (replayWithMutants)
        mutants += feedSingleByteMutants(bytes);
    return 0;
}

// Reads the part "K/N" of --single-byte-mutants=K/N; false when it is not 0 <= K < N.
bool readMutantPart(const std::string& part)
{
    const size_t slash = part.find('/');
    if (slash == std::string::npos)
        return false;
    const char* const begin = part.data();
    const char* const end = begin + part.size();
    const auto [kEnd, kError] = std::from_chars(begin, begin + slash, partFirst);
    const auto [nEnd, nError] = std::from_chars(begin + slash + 1, end, partStep);
    return kError == std::errc() && kEnd == begin + slash && nError == std::errc() && nEnd == end && partStep > 0 &&
           partFirst < partStep;
}

} // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    int count = 0;
    int mutants = 0;
    int first = 1;
    const std::string option = argc > 1 ? argv[1] : "";
    const std::string partOption = "--single-byte-mutants=";
    if (option == "--single-byte-mutants") {
        replayWithMutants = true;
        first = 2;
    } else if (option.starts_with(partOption)) {
        if (!readMutantPart(option.substr(partOption.size()))) {
            std::fprintf(stderr, "%s: the part is K/N with 0 <= K < N\n", option.c_str());
            return 2;
        }
        replayWithMutants = true;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                if (entry.is_regular_file()) {
                    failures += replayFile(entry.path(), mutants);
                    ++count;
                }
            }
        } else {
            failures += replayFile(arg, mutants);
            ++count;
        }
    }
    std::printf("replayed %d inputs and %d mutants\n", count, mutants);
    return failures == 0 ? 0 : 1;
}
