/*
 * Forwards command output to another stream buffer and turns a lost write into an exit code. Each
 * override calls the target and passes the result through noted; finish has to come after the last
 * output, as it flushes and then judges the stored error.
 */
#include "cli/checked_output.hpp"

#include <cerrno>

#include "cli/cli_app.hpp"
#include "sys/error_text.hpp"

namespace talverk::cli {

bool CheckedOutput::Buffer::noted(bool done) {
    if (!done && error == 0) {
        // A stream that fails without a system error behind it.
        error = errno != 0 ? errno : EIO;
    }
    return done;
}

CheckedOutput::Buffer::int_type CheckedOutput::Buffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    // Cleared first, so that noted cannot blame an errno left by an earlier, unrelated call.
    errno = 0;
    return noted(!traits_type::eq_int_type(target_.sputc(traits_type::to_char_type(c)),
                                           traits_type::eof()))
               ? c
               : traits_type::eof();
}

std::streamsize CheckedOutput::Buffer::xsputn(const char* text, std::streamsize count) {
    errno = 0;
    const std::streamsize put = target_.sputn(text, count);
    noted(put == count);
    return put;
}

int CheckedOutput::Buffer::sync() {
    errno = 0;
    return noted(target_.pubsync() == 0) ? 0 : -1;
}

int CheckedOutput::finish(int exit, std::ostream& err, std::string_view done) {
    stream_.flush();
    if (buffer_.error == 0) {
        return exit;
    }
    err << "talverk-cli: cannot write standard output: " << sys::ErrorText(buffer_.error);
    if (!done.empty()) {
        err << "; " << done;
    }
    err << '\n';
    // A failure code already set is kept: 2 stays 2, while 0 becomes 1.
    return exit == kExitOk ? kExitFailed : exit;
}

}  // namespace talverk::cli
