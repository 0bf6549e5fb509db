/*
 * Maps a sequence to its controls in the form, using one shared selection for key boxes and check
 * boxes so that both follow the same order.
 */
#include "editor/sequence_controls.hpp"

#include <cstddef>

namespace talverk::editor {

using image::Sequence;

namespace {

template <class Control>
Control& Pick(Sequence sequence, std::array<Control, form::kTrackCount>& prefix,
              std::array<Control, form::kTrackCount>& suffix, Control& preamble,
              Control& postamble) {
    const auto at = static_cast<std::size_t>(sequence);
    switch (sequence) {
        case Sequence::kPrefixTK1:
        case Sequence::kPrefixTK2:
        case Sequence::kPrefixTK3:
            // Subtracting the first prefix turns the enumerator into an array index: kPrefixTK1
            // gives 0. This relies on the three track values being consecutive and in array order,
            // as the suffix case below does.
            return prefix[at - static_cast<std::size_t>(Sequence::kPrefixTK1)];
        case Sequence::kSuffixTK1:
        case Sequence::kSuffixTK2:
        case Sequence::kSuffixTK3:
            return suffix[at - static_cast<std::size_t>(Sequence::kSuffixTK1)];
        case Sequence::kPreamble:
            return preamble;
        case Sequence::kPostamble:
            return postamble;
    }
    // Reached only by a value matching no case; the function must still return a reference.
    return postamble;
}

}  // namespace

form::KeyBox& SequenceBox(form::MainForm& form, Sequence sequence) {
    return Pick(sequence, form.PrefixText, form.SuffixText, form.PreambleText, form.PostambleText);
}

form::CheckBox& EnableCheck(form::MainForm& form, Sequence sequence) {
    return Pick(sequence, form.PrefixCheck, form.SuffixCheck, form.PreambleCheck,
                form.PostambleCheck);
}

}  // namespace talverk::editor
