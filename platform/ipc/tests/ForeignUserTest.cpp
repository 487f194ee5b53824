// Another user on the same machine: a socket folder that user made or may
// change is refused, and a listener of that user standing where one of ours
// should be is never sent anything (a message endpoint's send, a second
// start's hand-off, a plain connect). Another user takes a child process
// that turns itself into user nobody, so these tests need root and are
// skipped otherwise.
#include "QtTestApp.h"
#include "platform/ipc/HandOff.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/PrivateFolder.h"
#include "platform/ipc/SocketPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tevra::ipc {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

std::uint32_t ForeignTestNumber(std::uint32_t k)
{
    return 0x7E000000u + static_cast<std::uint32_t>(getpid()) % 0x10000u * 16u + k;
}

// A listener of user nobody at `path`: a child process binds there (as this
// user, so that the socket can stand in this user's own folder), becomes
// nobody and only then listens, so its peers see nobody. Like a real
// instance it greets every connection with a hand-off block and answers what
// arrives; it counts every byte it receives.
class ForeignListener {
public:
    explicit ForeignListener(const QString& path)
    {
        int ready[2];
        if (pipe(ready) != 0 || pipe(stop_) != 0 || pipe(count_) != 0)
            return;
        // Everything the child needs is made before the fork: it allocates nothing.
        const QByteArray name = QFile::encodeName(path);
        const std::string greeting(HandOffBlock::kSize, '\0');
        std::vector<pollfd> watched;
        watched.reserve(kMaxWatched);
        child_ = fork();
        if (child_ == 0)
            Run(name.constData(), greeting, watched, ready[1]);
        close(ready[1]);
        char byte = 0;
        ready_ = read(ready[0], &byte, 1) == 1 && byte == 'L';
        close(ready[0]);
    }
    ~ForeignListener()
    {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        for (int fd : {stop_[0], stop_[1], count_[0], count_[1]})
            if (fd >= 0)
                close(fd);
    }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    bool Ready() const { return ready_; }
    // Stops the listener and tells how many bytes it received in all.
    long BytesReceived()
    {
        close(stop_[1]);
        stop_[1] = -1;
        long total = -1;
        if (read(count_[0], &total, sizeof total) != static_cast<ssize_t>(sizeof total))
            total = -1;
        return total;
    }

private:
    static constexpr std::size_t kMaxWatched = 64;

    [[noreturn]] void Run(const char* name, const std::string& greeting, std::vector<pollfd>& watched, int ready)
    {
        close(stop_[1]); // the stop is the test's closing its end
        close(count_[0]);
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
        unlink(name);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(name, 0777) != 0 ||
            setgid(kNoGroup) != 0 || setuid(kNobody) != 0 || listen(listener, 8) != 0)
            _exit(1);
        [[maybe_unused]] auto told = write(ready, "L", 1);
        watched.push_back({stop_[0], POLLIN, 0});
        watched.push_back({listener, POLLIN, 0});
        long total = 0;
        for (;;) {
            if (poll(watched.data(), watched.size(), -1) < 0)
                continue;
            if (watched[0].revents != 0)
                break;
            if (watched[1].revents != 0) {
                const int connection = accept(listener, nullptr, nullptr);
                if (connection >= 0 && watched.size() < kMaxWatched) {
                    [[maybe_unused]] auto greeted = send(connection, greeting.data(), greeting.size(), MSG_NOSIGNAL);
                    watched.push_back({connection, POLLIN, 0});
                } else if (connection >= 0) {
                    close(connection);
                }
            }
            for (std::size_t i = 2; i < watched.size(); ++i) {
                if (watched[i].revents == 0)
                    continue;
                char buffer[4096];
                const ssize_t got = read(watched[i].fd, buffer, sizeof buffer);
                if (got > 0) {
                    total += got;
                    [[maybe_unused]] auto answered = send(watched[i].fd, "\1\0\0\0", 4, MSG_NOSIGNAL);
                } else {
                    close(watched[i].fd);
                    watched[i].fd = -1; // poll skips it from now on
                }
            }
        }
        [[maybe_unused]] auto reported = write(count_[1], &total, sizeof total);
        _exit(0);
    }

    pid_t child_ = -1;
    int stop_[2] = {-1, -1};
    int count_[2] = {-1, -1};
    bool ready_ = false;
};

class ForeignUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "another user needs root";
        tevra::testing::ensureApplication<QCoreApplication>();
    }
};

struct ConnectingSide {
    const char* name;
    QString path;
    // Tries to reach the listener at `path`; true when it refused to.
    std::function<bool()> refuses;
};

TEST_F(ForeignUserTest, NoConnectingSideSendsAnythingToAListenerOfAnotherUser)
{
    const std::uint32_t endpoint = ForeignTestNumber(1);
    SingleInstance secondStart("/opt/tevra/QvPv-foreign-" + QString::number(getpid()), "suffix",
                               HandOffMessages{0xC101, 0xC102});
    const std::vector<ConnectingSide> sides{
        {"a message endpoint's send", EndpointSocketPath(endpoint),
         [&] {
             return !MessageEndpoint::Send(endpoint, Message{kCopyDataMessage, 1, 2, "C:\\scheme"}, 3000);
         }},
        {"a second start's hand-off", secondStart.SocketPath(),
         [&] { return secondStart.HandOff({"/home/user/scheme"}) == HandOffResult::NoRunningInstance; }},
        {"a plain connect", SocketDirectory() + "/foreign-plain",
         [&] {
             LocalSocket socket;
             return !socket.ConnectTo(SocketDirectory() + "/foreign-plain", 3000);
         }},
    };
    for (const ConnectingSide& side : sides) {
        SCOPED_TRACE(side.name);
        ASSERT_FALSE(side.path.isEmpty());
        ForeignListener listener(side.path);
        ASSERT_TRUE(listener.Ready());
        EXPECT_TRUE(side.refuses());
        EXPECT_EQ(listener.BytesReceived(), 0) << "the listener of another user received bytes";
        QFile::remove(side.path);
    }
}

// The folder for the sockets, when the system gives the user no runtime
// folder, lies in the shared temporary folder under a name anyone can guess.
// Another user who made it first (open to all) must not get the sockets.
TEST_F(ForeignUserTest, ASocketFolderAnotherUserMadeIsRefused)
{
    QTemporaryDir shared; // stands for /tmp: everybody may make folders there
    ASSERT_TRUE(shared.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    qunsetenv("XDG_RUNTIME_DIR");
    // Both names the fallback may take, made by nobody and open to all.
    const QStringList taken{shared.path() + "/tevra-" + QString::number(getuid()), shared.path() + "/runtime-root"};
    for (const QString& folder : taken) {
        const QByteArray name = QFile::encodeName(folder);
        ASSERT_EQ(mkdir(name.constData(), 0777), 0);
        ASSERT_EQ(chmod(name.constData(), 0777), 0);
        ASSERT_EQ(chown(name.constData(), kNobody, kNoGroup), 0);
    }

    const QString directory = SocketDirectory();
    MessageEndpoint endpoint(ForeignTestNumber(2));
    const bool listening = endpoint.Listen();

    qputenv("TMPDIR", oldTemp);
    if (oldRuntime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    EXPECT_TRUE(directory.isEmpty()) << directory.toStdString();
    EXPECT_FALSE(listening);
    for (const QString& folder : taken)
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            << folder.toStdString() << " holds what the program made";
}

// Folders above and at the socket folder, as MakePrivateFolder judges them.
struct FolderCase {
    const char* name;
    // Builds the case under `base` and gives the folder to make.
    std::function<QString(const QString& base)> build;
    // Empty when the folder must be accepted; else the folder the refusal names, under base.
    QString refusedFolder;
    const char* reason;
};

TEST_F(ForeignUserTest, FoldersThatAnotherUserOwnsOrMayChangeAreRefused)
{
    const auto make = [](const QString& path, mode_t mode, uid_t owner = getuid()) {
        const QByteArray name = QFile::encodeName(path);
        mkdir(name.constData(), mode);
        chmod(name.constData(), mode);
        [[maybe_unused]] auto owned = chown(name.constData(), owner, owner == getuid() ? getgid() : kNoGroup);
    };
    const std::vector<FolderCase> cases{
        {"missing: made owner-only", [](const QString& base) { return base + "/new"; }, {}, ""},
        {"own and private",
         [&](const QString& base) {
             make(base + "/own", 0700);
             return base + "/own";
         },
         {},
         ""},
        {"inside a sticky folder open to all",
         [&](const QString& base) {
             make(base + "/tmp", 01777);
             return base + "/tmp/mine";
         },
         {},
         ""},
        {"own but open to all",
         [&](const QString& base) {
             make(base + "/open", 0777);
             return base + "/open";
         },
         "/open", "may be changed by other users"},
        {"own but writable by the group",
         [&](const QString& base) {
             make(base + "/group", 0770);
             return base + "/group";
         },
         "/group", "may be changed by other users"},
        {"another user's",
         [&](const QString& base) {
             make(base + "/theirs", 0700, kNobody);
             return base + "/theirs";
         },
         "/theirs", "belongs to user 65534"},
        {"inside a folder open to all, not sticky",
         [&](const QString& base) {
             make(base + "/shared", 0777);
             return base + "/shared/mine";
         },
         "/shared", "may be changed by other users"},
        {"inside another user's folder",
         [&](const QString& base) {
             make(base + "/foreign", 0755, kNobody);
             return base + "/foreign/mine";
         },
         "/foreign", "belongs to user 65534"},
        {"a symbolic link to a private folder",
         [&](const QString& base) {
             make(base + "/real", 0700);
             QFile::link(base + "/real", base + "/link");
             return base + "/link";
         },
         "/link", "is not a folder"},
    };
    for (const FolderCase& folderCase : cases) {
        SCOPED_TRACE(folderCase.name);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        ASSERT_EQ(chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        const QString folder = folderCase.build(base.path());
        const QString problem = MakePrivateFolder(folder);
        struct stat status {};
        const bool exists = lstat(QFile::encodeName(folder).constData(), &status) == 0;
        if (folderCase.refusedFolder.isEmpty()) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            ASSERT_TRUE(exists);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_uid, getuid());
            EXPECT_EQ(status.st_mode & 077, 0u) << std::oct << status.st_mode;
        } else {
            EXPECT_EQ(problem.toStdString(),
                      "the folder " + (base.path() + folderCase.refusedFolder).toStdString() + " " + folderCase.reason);
            if (folderCase.refusedFolder != folder.mid(base.path().size())) {
                EXPECT_FALSE(exists) << "nothing is made inside a folder that is refused";
            }
        }
    }
}

} // namespace
} // namespace tevra::ipc
