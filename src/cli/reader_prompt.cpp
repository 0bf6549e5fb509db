#include "cli/reader_prompt.hpp"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace talverk::cli {
namespace {

enum class Answer { kGoOn, kStop, kUnknown };

Answer Judge(std::string_view answer) {
    // A Windows console, or a script written there, ends its lines with CR LF.
    if (answer.ends_with('\r')) {
        answer.remove_suffix(1);
    }
    if (answer.empty()) {
        return Answer::kGoOn;
    }
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = answer.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return Answer::kUnknown;
    }
    std::string word(answer.substr(first, answer.find_last_not_of(kBlanks) + 1 - first));
    std::ranges::transform(word, word.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word == "q" || word == "quit" || word == "exit" ? Answer::kStop : Answer::kUnknown;
}

}  // namespace

bool ReaderPrompt::next(int sequence) {
    if (!interactive_) {
        return true;
    }
    const bool goOn = ask(sequence);
    // Keys typed from now on would be echoed into the progress line.
    if (terminal_ != nullptr) {
        terminal_->quiet();
    }
    return goOn;
}

bool ReaderPrompt::ask(int sequence) {
    for (;;) {
        if (terminal_ != nullptr) {
            terminal_->ask();
        }
        person_ << "Reader " << sequence << ": connect it and press Enter, or q and Enter to stop "
                << std::flush;
        std::string answer;
        // A line that the end of the input cut short (Ctrl+D after some typing) is no answer.
        if (!std::getline(in_, answer) || in_.eof()) {
            person_ << '\n';
            return false;
        }
        switch (Judge(answer)) {
            case Answer::kGoOn:
                return true;
            case Answer::kStop:
                return false;
            case Answer::kUnknown:
                break;
        }
        person_ << "Not an answer: press Enter alone to program reader " << sequence
                << ", or type q, quit or exit to stop.\n";
    }
}

}  // namespace talverk::cli
