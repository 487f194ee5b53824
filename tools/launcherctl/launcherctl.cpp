// A small controller of the launcher protocol, for tests and for trying the protocol by hand.
// It listens on its own endpoint (numbered with its process id), then sends the commands to the
// program whose thread id is given, in order, printing one line per command:
//
//   launcherctl <program thread id> <command>...
//     connect            Connect naming the program's thread id; prints "reply <window>" when
//                        the program answered with its window, else "no reply"
//     connect-as <id>    Connect naming another thread id (a wrong one gets no reply)
//     restore            Restore
//     controlled         SetTvra as a plain message (controlled mode)
//     open <base>        copy-data OpenSch: the scheme's path without extension
//     name <title>       copy-data GetName: the title of the active scheme window
//     tevra <dir>        copy-data SetTvra: the product directory
//   Every send prints "sent <result>" or "unreachable". The exit status says whether every
//   request was done: 0 when each send was accepted (a result other than 0) and each connect
//   answered; 1 when the program was unreachable, a request was not accepted ("sent 0"), a
//   connect got no reply, launcherctl could not listen, or lines could not be written (a full
//   disk, a file size limit: said on standard error); 2 for a command line it cannot use.
#include "gui/protocol/ProtocolMessages.h"
#include "platform/codepage/PathText.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/process/FileSizeSignal.h"
#include "platform/process/StandardOutput.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using tevra::ipc::Message;
using tevra::ipc::MessageEndpoint;

namespace {

std::optional<uint32_t> parseNumber(const char* text)
{
    uint32_t value = 0;
    const std::string_view view(text);
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec != std::errc() || result.ptr != view.data() + view.size()) {
        return std::nullopt;
    }
    return value;
}

// The exit statuses.
constexpr int kAllDone = 0;
constexpr int kNotDone = 1; // a request not delivered, not accepted or not answered
constexpr int kUsage = 2;

// Prints what became of a send; whether the program accepted it (a result of 0 is the default
// handling of a request it did not act on).
bool report(const std::optional<uint32_t>& result)
{
    if (result) {
        std::printf("sent %u\n", *result);
    } else {
        std::printf("unreachable\n");
    }
    return result && *result != 0;
}

// Sends the commands in order; the exit status.
int runCommands(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: launcherctl <program thread id> <command>...\n");
        return kUsage;
    }
    const std::optional<uint32_t> target = parseNumber(argv[1]);
    if (!target) {
        std::fprintf(stderr, "not a thread id: %s\n", argv[1]);
        return kUsage;
    }
    const auto& ids = tevra::protocol::RegisterProtocolMessages();
    const uint32_t self = tevra::protocol::OwnThreadId();
    MessageEndpoint endpoint(self);
    if (!endpoint.Listen()) {
        std::fprintf(stderr, "cannot listen as %u\n", self);
        return kNotDone;
    }
    std::vector<Message> replies;
    endpoint.SetHandler([&](const Message& message) {
        replies.push_back(message);
        return 0u;
    });
    // Texts go over in the ANSI code page, as the programs expect them; one that code page cannot
    // hold is not sent.
    const auto copyData = [&](uint32_t kind, const char* utf8) -> std::optional<Message> {
        const tevra::CodePagePath ansi = tevra::pathToCodePage(tevra::CodePage::Ansi1251, utf8);
        if (!ansi.ok()) {
            std::fprintf(stderr, "%s\n", ansi.failure.c_str());
            return std::nullopt;
        }
        return Message{tevra::ipc::kCopyDataMessage, self, kind, ansi.bytes + std::string(1, '\0')};
    };

    bool allDone = true;
    for (int i = 2; i < argc; ++i) {
        const std::string command = argv[i];
        const bool hasArgument = i + 1 < argc;
        if (command == "connect" || command == "connect-as") {
            uint32_t named = *target;
            if (command == "connect-as") {
                const std::optional<uint32_t> id = hasArgument ? parseNumber(argv[++i]) : std::nullopt;
                if (!id) {
                    std::fprintf(stderr, "connect-as needs a thread id\n");
                    return kUsage;
                }
                named = *id;
            }
            replies.clear();
            allDone &= report(MessageEndpoint::Send(*target, Message{ids.connect, named, self, {}}));
            bool answered = false;
            for (const Message& reply : replies) {
                if (reply.id == ids.connect) {
                    std::printf("reply %u\n", reply.wparam);
                    answered = true;
                }
            }
            if (!answered) {
                std::printf("no reply\n");
                allDone = false;
            }
        } else if (command == "restore") {
            allDone &= report(MessageEndpoint::Send(*target, Message{ids.restore, 0, 0, {}}));
        } else if (command == "controlled") {
            allDone &= report(MessageEndpoint::Send(*target, Message{ids.setTevra, 0, 0, {}}));
        } else if ((command == "open" || command == "name" || command == "tevra") && hasArgument) {
            const uint32_t kind = command == "open" ? ids.openScheme : command == "name" ? ids.getName : ids.setTevra;
            const std::optional<Message> message = copyData(kind, argv[++i]);
            if (!message)
                return kUsage;
            allDone &= report(MessageEndpoint::Send(*target, *message));
        } else {
            std::fprintf(stderr, "unknown command: %s\n", command.c_str());
            return kUsage;
        }
        // Each line out as soon as its command is done, for the script that drives the program.
        tevra::FlushStandardOutput();
    }
    return allDone ? kAllDone : kNotDone;
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past the file size limit fails and is reported instead of ending the process.
    tevra::IgnoreFileSizeSignal();
    const int status = runCommands(argc, argv);
    // Lines lost on the way out (a full disk, a file size limit) make the run a failure.
    return tevra::FinishStandardOutput("launcherctl", status);
}
