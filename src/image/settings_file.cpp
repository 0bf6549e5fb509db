/*
 * Moves the 128 stored bytes of an image between a settings file and the working copy. Reading
 * yields a result object that carries either the bytes, a wrong length or an error text, and
 * applying it is a separate step, so a failed read never alters the working image. Checksums are
 * neither computed nor compared here; the pair is carried like any other bytes.
 */
#include "image/settings_file.hpp"

#include <algorithm>
#include <cerrno>
#include <span>
#include <utility>

#include "sys/atomic_file.hpp"
#include "sys/error_text.hpp"
#include "sys/fd_io.hpp"
#include "sys/regular_file.hpp"

namespace talverk::image {

namespace {

SettingsFileRead CannotOpen(std::string error) {
    SettingsFileRead read;
    read.error = std::move(error);
    return read;
}

SettingsFileRead WrongLength(std::uintmax_t length) {
    SettingsFileRead read;
    // An exact kImageSize would come out as too short, so callers pass only lengths already found
    // to differ.
    read.outcome = length > kImageSize ? ReadOutcome::kTooLong : ReadOutcome::kTooShort;
    read.length = length;
    return read;
}

}  // namespace

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
    const sys::OpenedFile file = sys::OpenToRead(path);
    if (!file.fd.valid()) {
        return CannotOpen(file.error);
    }
    if (file.size != kImageSize) {
        return WrongLength(file.size);
    }

    // One byte more than an image tells a file that changed since it was opened.
    std::array<std::uint8_t, kImageSize + 1> buffer{};
    const std::ptrdiff_t count = sys::ReadFully(file.fd.get(), buffer);
    if (count < 0) {
        // errno is read straight after the failed read, before another call can overwrite it.
        return CannotOpen(sys::ErrorText(errno));
    }
    if (static_cast<std::size_t>(count) != kImageSize) {
        // A file that grew after the size check fills all 129 bytes and is reported as too long
        // with length 129.
        return WrongLength(static_cast<std::uintmax_t>(count));
    }
    SettingsFileRead read;
    read.outcome = ReadOutcome::kOk;
    read.length = kImageSize;
    std::copy_n(buffer.begin(), kImageSize, read.bytes.begin());
    return read;
}

bool ApplySettingsFile(const SettingsFileRead& read, ConfigImage& image) {
    if (read.outcome != ReadOutcome::kOk) {
        return false;
    }
    // The image's spare element is not part of a file's 128 bytes.
    std::copy(read.bytes.begin(), read.bytes.end(), image.begin());
    return true;
}

std::optional<std::string> WriteSettingsFile(const std::filesystem::path& path,
                                             const ConfigImage& image) {
    // Leaves out the spare element. The checksum bytes go out as they stand, so ComputeChecksum
    // must run beforehand if covered bytes have changed.
    return sys::WriteFileAtomically(path, std::span(image).first<kImageSize>());
}

}  // namespace talverk::image
