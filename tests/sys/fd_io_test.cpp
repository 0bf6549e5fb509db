/*
 * Pushes 4 MiB through a connected pair of local sockets, half with SendFully and half with
 * WriteFully, while a thread collects it with ReadFully. A second test closes the receiving end
 * first and expects an error return instead of a signal.
 */
#include "sys/fd_io.hpp"
#include "sys/posix/send_fully.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace talverk::sys {
namespace {

// Far more than a socket buffer holds, so the writer meets short writes while the reader drains.
TEST(FdIoTest, EveryByteCrossesThroughShortWritesAndReads) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    std::string sent(4 << 20, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<char>(i * 7);
    }
    // With room for one byte more than is sent, the buffer never fills, so ReadFully has to notice
    // the end of input that closing ends[0] brings.
    std::vector<std::uint8_t> received(sent.size() + 1);
    std::ptrdiff_t count = 0;
    std::thread reader([&] { count = ReadFully(ends[1], received); });
    EXPECT_TRUE(SendFully(ends[0], sent.substr(0, sent.size() / 2)));
    EXPECT_TRUE(WriteFully(ends[0], sent.substr(sent.size() / 2)));
    ::close(ends[0]);
    reader.join();
    ::close(ends[1]);

    ASSERT_EQ(count, static_cast<std::ptrdiff_t>(sent.size())) << "ends where the input ends";
    EXPECT_TRUE(std::string(received.begin(), received.begin() + count) == sent);
}

TEST(FdIoTest, PeerGoneFailsTheSendWithoutSigpipe) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::close(ends[1]);
    // An unhandled SIGPIPE would end the whole test program before errno could be checked.
    EXPECT_FALSE(SendFully(ends[0], "ok\n"));
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[0]);
}

}  // namespace
}  // namespace talverk::sys
