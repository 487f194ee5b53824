// Plain driver for a libFuzzer entry point: feeds every file of the given
// folders (or the given files) to LLVMFuzzerTestOneInput once. The test suite
// uses it to replay each reader's small corpus without needing libFuzzer.
// With --single-byte-mutants first, each file's single-byte mutants are fed
// too: every byte in turn with its lowest or highest bit flipped, or set to
// 0x00 or 0xFF.
// Included by its relative path: replay targets link only the reader under test.
#include "../testsupport/ReadWholeFile.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool replayWithMutants = false;

void feedInput(const std::string& bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Every single-byte mutant of `bytes`; returns how many were fed.
int feedSingleByteMutants(const std::string& bytes)
{
    int fed = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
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

} // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    int count = 0;
    int mutants = 0;
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--single-byte-mutants") {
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
