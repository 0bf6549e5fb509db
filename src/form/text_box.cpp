/*
 * Keeps caret and selection as character counts, clamped both when set and when read, because a
 * text change does not touch the stored values.
 */
#include "form/text_box.hpp"

#include <algorithm>

namespace talverk::form {

std::size_t TextBox::selectionStart() const {
    return std::min(selectionStart_, characterCount());
}

std::size_t TextBox::selectionLength() const {
    // The start is already clamped to the count, so this unsigned subtraction cannot wrap.
    return std::min(selectionLength_, characterCount() - selectionStart());
}

void TextBox::setSelection(std::size_t start, std::size_t length) {
    start = std::min(start, characterCount());
    // In a text of 5 characters, start 3 and length 5 become 3 and 2.
    length = std::min(length, characterCount() - start);
    if (start != selectionStart() || length != selectionLength()) {
        selectionStart_ = start;
        selectionLength_ = length;
        notify(Property::kSelection);
    }
}

std::size_t TextBox::characterCount() const {
    // Every UTF-8 character has exactly one byte that is not a continuation byte.
    return static_cast<std::size_t>(
        std::ranges::count_if(text(), [](char byte) { return (byte & 0xC0) != 0x80; }));
}

}  // namespace talverk::form
