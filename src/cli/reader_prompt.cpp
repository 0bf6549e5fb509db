#include "cli/reader_prompt.hpp"

#include <istream>
#include <ostream>
#include <string>

namespace talverk::cli {

bool ReaderPrompt::next(int sequence) {
    if (!interactive_) {
        return true;
    }
    out_ << "Reader " << sequence << ": connect it and press Enter, or q and Enter to stop "
         << std::flush;
    std::string answer;
    // A line that the end of the input cut short (Ctrl+D after some typing) is no answer.
    if (!std::getline(in_, answer) || in_.eof()) {
        out_ << '\n';
        return false;
    }
    // A Windows console, or a script written there, ends its lines with CR LF.
    if (answer.ends_with('\r')) {
        answer.pop_back();
    }
    return answer != "q";
}

}  // namespace talverk::cli
