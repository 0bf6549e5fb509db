/*
 * Gives file tests recognizable bytes, whole-file binary reading and writing, and a listing of the
 * scratch folder to compare afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temporary_folder.hpp"

namespace talverk::testing_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Wraps at 256: index 85 gives 256, stored as 0. The values repeat only after 256 bytes,
        // so shifted or swapped data shows.
        bytes[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    return bytes;
}

// Returns void because ASSERT_TRUE needs it; a failure ends this function, not the calling test.
inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty result, just like an empty file.
inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for each test, removed with everything in it afterwards; Entries() lists it.
class ScratchFolderTest : public TemporaryFolderTest {
  protected:
    // Bare names, subfolders included but not entered; the set hides the unspecified directory
    // order.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

}  // namespace talverk::testing_support
