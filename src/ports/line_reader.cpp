/*
 * Cuts a byte stream into lines, keeping in buffer_ whatever was read beyond the line returned.
 */
#include "ports/line_reader.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace talverk::ports {

LineReader::Line LineReader::next() {
    while (true) {
        if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
            std::string text = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            const bool tooLong = passingOver_ || text.size() > maxLength_;
            passingOver_ = false;
            return tooLong ? Line{Kind::kTooLong, {}} : Line{Kind::kLine, std::move(text)};
        }
        // Dropping the start of an overlong line keeps the buffer within maxLength_ plus one
        // chunk. The flag remembers it, so that the short remainder before the newline is not
        // taken for a line.
        if (buffer_.size() > maxLength_) {
            passingOver_ = true;
            buffer_.clear();
        }
        std::array<char, 512> chunk;
        ssize_t count = 0;
        do {
            count = ::read(fd_, chunk.data(), chunk.size());
        } while (count < 0 && errno == EINTR);
        if (count <= 0) {
            return {Kind::kEnd, {}};
        }
        buffer_.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

}  // namespace talverk::ports
