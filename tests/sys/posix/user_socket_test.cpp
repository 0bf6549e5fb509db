/*
 * Tests a listener on a Unix socket file that takes connections from its own user, together with
 * ReachUserListener, which connects to it. One process can play both ends, since the kernel queues
 * a connection until acceptWaiting picks it up. Where a second user is needed, a forked child
 * changes its IDs and answers by exit status or pipe, which takes root.
 */
#include "sys/user_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temporary_folder.hpp"

namespace talverk::sys {
namespace {

// In a forked child: goes on as a user that is not this one.
bool BecomeAnotherUser() {
    constexpr uid_t kNobody = 65534;
    // The group goes first, because a process that has given up root may no longer change it.
    // Setting the real, effective and saved IDs together leaves no way back.
    return ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

class UserSocketTest : public testing_support::TemporaryFolderTest {
  protected:
    sockaddr_un address() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() writes no terminator; stopping one byte short leaves a zero from the initialized
        // struct at the end.
        path_.native().copy(address.sun_path, sizeof address.sun_path - 1);
        return address;
    }
    // A connection made by hand, without the peer check of ReachUserListener.
    bool connectPlainly() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un to = address();
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
        ::close(fd);
        return connected;
    }

    std::filesystem::path path_ = folder_ / "window.socket";
};

TEST_F(UserSocketTest, ThisUsersConnectionIsTakenAndTheSocketFileIsRemovedAtTheEnd) {
    {
        const UserSocketListener listener(path_);
        ASSERT_TRUE(listener.listening());
        // Nothing is waiting yet, so this must return false at once instead of blocking.
        EXPECT_FALSE(listener.acceptWaiting());
        EXPECT_TRUE(ReachUserListener(path_));
        EXPECT_TRUE(ReachUserListener(path_));
        // Two connections are queued and one call takes both: the next finds nothing left.
        EXPECT_TRUE(listener.acceptWaiting());
        EXPECT_FALSE(listener.acceptWaiting());

        struct stat status {};
        ASSERT_EQ(::lstat(path_.c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_FALSE(ReachUserListener(path_));
}

TEST_F(UserSocketTest, ASocketFileWithoutListenerIsReplaced) {
    // Closing a bound socket leaves its file on disk, so the name is taken but nobody answers
    // there.
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un at = address();
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
    ::close(left);
    EXPECT_FALSE(ReachUserListener(path_));

    const UserSocketListener listener(path_);
    ASSERT_TRUE(listener.listening());
    EXPECT_TRUE(ReachUserListener(path_));
}

TEST_F(UserSocketTest, AnythingButASocketStaysAndIsNotListenedAt) {
    std::ofstream(path_) << "keep";
    const UserSocketListener listener(path_);
    EXPECT_FALSE(listener.listening());
    EXPECT_EQ(listener.error(), EADDRINUSE);
    EXPECT_TRUE(std::filesystem::is_regular_file(path_));
}

TEST_F(UserSocketTest, APathTooLongForASocketIsRefused) {
    // The name's 120 characters alone exceed sun_path, which holds 108 bytes on Linux.
    const UserSocketListener listener(folder_ / std::string(120, 'x'));
    EXPECT_FALSE(listener.listening());
    EXPECT_EQ(listener.error(), ENAMETOOLONG);
}

TEST_F(UserSocketTest, AnotherUsersConnectionIsNotTaken) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    const UserSocketListener listener(path_);
    ASSERT_TRUE(listener.listening());
    // Opened up as a careless file mode would leave it: the peer check still holds.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    std::filesystem::permissions(path_, std::filesystem::perms::all);
    const pid_t child = ::fork();
    // Leaving by _exit skips the destructors in the child, which would otherwise remove the socket
    // file and folder the parent still uses.
    if (child == 0) {
        ::_exit(BecomeAnotherUser() && connectPlainly() ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // Zero shows that the child did switch user and connect, so the refusal below comes from the
    // listener and not from file modes.
    ASSERT_EQ(status, 0) << "the other user could not connect";
    EXPECT_FALSE(listener.acceptWaiting());
    // The refused connection must not have ended the listening: this user's next one is still
    // taken.
    EXPECT_TRUE(connectPlainly());
    EXPECT_TRUE(listener.acceptWaiting());
}

TEST_F(UserSocketTest, AnotherUsersListenerIsNotReached) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    // Two pipes keep the processes in step: `ready` brings the child's answer once it has tried to
    // listen, and closing `done` lets the child go.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        const bool dropped = BecomeAnotherUser();
        const UserSocketListener listener(path_);
        const char answer = dropped && listener.listening() ? 'y' : 'n';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &answer, 1);
        // Listens until the test has tried.
        char end = 0;
        [[maybe_unused]] const ssize_t read = ::read(done[0], &end, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char answer = 0;
    // The parent has closed its own write end, so a child that dies early gives end of input here
    // instead of a hang.
    const bool answered = ::read(ready[0], &answer, 1) == 1;
    // Tried before `done` is closed, while the child still listens. The result is judged after the
    // child has been waited for, so a failed assertion leaves no process behind.
    const bool reached = ReachUserListener(path_);
    ::close(done[1]);
    ::close(ready[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(answered && answer == 'y') << "the other user could not listen";
    EXPECT_FALSE(reached);
}

}  // namespace
}  // namespace talverk::sys
