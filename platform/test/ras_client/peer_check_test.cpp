// The service's socket serves only the root's user. (A translation unit of its own: it uses the
// host's socket calls to play another user's program.)
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "fake_service.h"
#include "temp_root.h"

namespace {

using zv::ras::Message;
using zv::ras::MessageChannel;
using zv::testing::FakeService;

TEST(RasService, OtherUsersAreTurnedAway) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    zv::testing::TempRoot root;
    FakeService service(root.dir(), [](const Message&, MessageChannel& session) { session.send({"pong", "1"}); });
    // Open the way through the file system, so that only the service's own check is left.
    ::chmod(root.dir().c_str(), 0755);
    ::chmod(root.dir().parent_path().c_str(), 0755);
    ::chmod((root.dir() / "run").c_str(), 0755);
    ::chmod(zv::ras::serviceSocketPath(root.dir()).c_str(), 0666);
    const std::string path = zv::ras::serviceSocketPath(root.dir()).string();
    pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(65534) != 0) ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        zv::ras::MessageChannel channel(fd);
        channel.send({"ping"});
        ::_exit(channel.receive(5000) ? 1 : 0);  // 0: no answer
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(service.requests().empty());
}

}  // namespace
