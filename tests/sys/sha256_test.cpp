/*
 * Hashes a table of messages and compares the digests, as lower-case hexadecimal text, with known
 * values.
 */
#include "sys/sha256.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace talverk::sys {
namespace {

// Views the characters as unsigned bytes without copying them, so the message need only outlive
// the call.
std::string HexOf(std::string_view message) {
    return Sha256Hex(
        std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
}

// The examples of FIPS 180-4 (one and two blocks, a million a's), with the lengths around the
// padding's edges, where the length no longer fits the last block.
TEST(Sha256, MatchesTheStandardsExamples) {
    // Padding takes at least one byte plus eight for the length. 55 + 1 + 8 = 64 just fills one
    // block, 56 + 1 + 8 = 65 spills into a second, and 64 a's fill a block themselves, leaving the
    // next one to padding alone.
    const struct {
        std::string message;
        const char* digest;
    } rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& row : rows) {
        // Traces the length rather than the message, which runs to a million characters in the
        // last row.
        SCOPED_TRACE(row.message.size());
        EXPECT_EQ(HexOf(row.message), row.digest);
    }
}

}  // namespace
}  // namespace talverk::sys
