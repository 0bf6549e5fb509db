#pragma once

#include <cstdint>
#include <utility>

#include "editor/key_box_gate.hpp"
#include "form/check_box.hpp"
#include "form/drop_down_list.hpp"
#include "form/key_box.hpp"
#include "form/option_group.hpp"
#include "image/config_image.hpp"
#include "image/layout.hpp"
#include "image/list_items.hpp"

namespace talverk::editor {

// Editing controls that write their field of the image the moment they change. Controls and image
// must outlive the form's handlers.

// Ticked writes 1, clear 0.
inline void ConnectBit(form::CheckBox& box, image::ConfigImage& image, image::Field field) {
    box.onChange([&box, &image, field] { image::Set(image, field, box.checked() ? 1 : 0); });
}

// The position goes to `store`; a list showing no item writes nothing.
template <class Store>
void ConnectPosition(form::DropDownList& list, Store store) {
    list.onChange([&list, store = std::move(store)] {
        if (list.position() != image::kNoItem) {
            store(list.position());
        }
    });
}

// A list whose field holds the item's number.
inline void ConnectPosition(form::DropDownList& list, image::ConfigImage& image,
                            image::Field field) {
    ConnectPosition(list, [&image, field](int item) {
        image::Set(image, field, static_cast<std::uint8_t>(item));
    });
}

// A list whose item the image stores its own way.
inline void ConnectPosition(form::DropDownList& list, image::ConfigImage& image,
                            void (*store)(image::ConfigImage&, int)) {
    ConnectPosition(list, [&image, store](int item) { store(image, item); });
}

// An option group: the chosen option leaves the tab order, Tab reaching the group through
// the others, and `chosen` runs with its index.
template <class Chosen>
void ConnectOptions(form::OptionGroup& group, Chosen chosen) {
    group.setProcedure([&group, chosen = std::move(chosen)](int option) {
        group[static_cast<std::size_t>(option)].setTabStop(false);
        chosen(option);
    });
}

// A group whose field holds the option's index.
inline void ConnectOptions(form::OptionGroup& group, image::ConfigImage& image,
                           image::Field field) {
    ConnectOptions(group, [&image, field](int option) {
        image::Set(image, field, static_cast<std::uint8_t>(option));
    });
}

// A group with a key box: `keyOption` opens the box, where the key typed writes the field; any
// other option closes it and runs `otherwise`.
template <class Otherwise>
void ConnectKeyBoxOptions(form::OptionGroup& group, int keyOption, form::KeyBox& box,
                          Otherwise otherwise) {
    ConnectOptions(group, [keyOption, &box, otherwise = std::move(otherwise)](int option) {
        if (option == keyOption) {
            OpenKeyBox(box);
            return;
        }
        CloseKeyBox(box);
        otherwise(option);
    });
}

}  // namespace talverk::editor
