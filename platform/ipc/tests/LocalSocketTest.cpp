// The Unix-domain sockets under the endpoints: a listening socket its owner
// alone may reach, a long write the system takes in pieces arriving whole,
// and a peer's last bytes read before its end is reported, once.
#include "QtTestApp.h"
#include "platform/ipc/LocalServer.h"
#include "platform/ipc/LocalSocket.h"
#include "platform/ipc/SocketPaths.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tevra::ipc {
namespace {

class LocalSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QCoreApplication>();
        path_ = SocketDirectory() + "/local-socket-test-" + QString::number(getpid());
        QFile::remove(path_);
        ASSERT_TRUE(server_.Listen(path_));
        server_.SetOnNewConnection([this] {
            while (LocalSocket* socket = server_.NextPendingConnection())
                accepted_.reset(socket);
        });
    }

    // The server's side of a connection made to it.
    LocalSocket* Accepted()
    {
        test::RunEventsUntil([this] { return accepted_ != nullptr; }, 5000);
        return accepted_.get();
    }

    QString path_;
    LocalServer server_;
    std::unique_ptr<LocalSocket> accepted_;
};

TEST_F(LocalSocketTest, TheSocketFileIsReachableByItsOwnerOnly)
{
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(path_).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & (S_IRWXG | S_IRWXO), 0u) << std::oct << status.st_mode;
    EXPECT_EQ(status.st_uid, getuid());

    server_.Close();
    EXPECT_FALSE(QFile::exists(path_)) << "closing removes the socket file";
    LocalSocket client;
    EXPECT_FALSE(client.ConnectTo(path_, 500));
}

// Several megabytes are more than the system buffers: the rest follows from
// the event loop as the reader takes it.
TEST_F(LocalSocketTest, AWriteLargerThanTheSystemBuffersArrivesWhole)
{
    LocalSocket client;
    ASSERT_TRUE(client.ConnectTo(path_, 2000));
    LocalSocket* server = Accepted();
    ASSERT_NE(server, nullptr);

    std::string sent(4 << 20, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>((i * 7919) >> 5);
    client.Write(sent);
    EXPECT_GT(client.BytesToWrite(), 0u) << "the system took it all at once; the test shows nothing";

    std::string received;
    server->SetOnReadyRead([&] { received += server->ReadAll(); });
    EXPECT_TRUE(test::RunEventsUntil([&] { return received.size() >= sent.size(); }, 20000));
    EXPECT_EQ(client.BytesToWrite(), 0u);
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST_F(LocalSocketTest, ThePeersLastBytesAreReadBeforeItsEndIsReportedOnce)
{
    auto client = std::make_unique<LocalSocket>();
    ASSERT_TRUE(client->ConnectTo(path_, 2000));
    LocalSocket* server = Accepted();
    ASSERT_NE(server, nullptr);

    std::vector<std::string> events;
    server->SetOnReadyRead([&] { events.push_back("read " + server->ReadAll()); });
    server->SetOnClosed([&] { events.push_back("closed"); });
    client->Write("last words");
    client.reset();

    EXPECT_TRUE(test::RunEventsUntil([&] { return !events.empty() && events.back() == "closed"; }, 5000));
    test::RunEventsUntil([] { return false; }, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"read last words", "closed"}));
    EXPECT_FALSE(server->IsConnected());
}

// Whatever stands at the name when the server comes to it (put there after
// its owner looked) stays: the server does not listen instead of replacing it.
TEST_F(LocalSocketTest, ListeningNeverReplacesWhatIsAtTheName)
{
    const QString taken = path_ + "-taken";
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kept");
    file.close();
    LocalServer second;
    EXPECT_FALSE(second.Listen(taken));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
    file.close();

    // A live socket at the name is not taken over either: its server still answers there.
    LocalServer third;
    EXPECT_FALSE(third.Listen(path_));
    LocalSocket client;
    EXPECT_TRUE(client.ConnectTo(path_, 2000));
    EXPECT_NE(Accepted(), nullptr);
    QFile::remove(taken);
}

} // namespace
} // namespace tevra::ipc
