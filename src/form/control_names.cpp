#include "form/control_names.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

// Who names a control that has no caption of its own. `namer` is a label, check box or frame; for
// a member of an indexed family, the namer's member of the same index where the namer is a family
// too. `rowStart` is the check box that begins each row of a family of rows; its subject tells the
// rows apart. A control no caption names has `words` of its own.
struct Naming {
    std::string_view control;
    // kNoIndex: the single control, or each member of the family.
    int index;
    std::string_view namer;
    std::string_view rowStart = {};
    std::string_view words = {};
};

constexpr int kEach = kNoIndex;

constexpr auto kNamings = std::to_array<Naming>({
    // Page 0.
    {"Text1", kNoIndex, "", "", "Caution"},
    {"EnableTKCombo", kNoIndex, "Label1"},
    {"RequireTKCombo", kNoIndex, "Label5"},
    {"CRCombo", kNoIndex, "Label3"},
    {"CRCodeText", kNoIndex, "ChangCRCodeFrame"},
    {"TKOrderCombo", 0, "Label6"},
    {"TKOrderCombo", 1, "Label7"},
    {"TKOrderCombo", 2, "Label8"},
    {"CountryCombo", kNoIndex, "Label4"},
    {"KBSpeedCombo", kNoIndex, "Label2"},
    // Page 1.
    {"PrefixText", kEach, "PrefixCheck"},
    {"SuffixText", kEach, "SuffixCheck"},
    {"PreambleText", kNoIndex, "PreambleCheck"},
    {"PostambleText", kNoIndex, "PostambleCheck"},
    {"SetKeyText", kNoIndex, "SendControlFrame"},
    {"FieldOrderCombo", 0, "Label11"},
    {"FieldOrderCombo", 1, "Label12"},
    {"FieldOrderCombo", 2, "Label13"},
    {"BlockCombo", kEach, "BlockOutputOrderCheck"},
    {"StartText", kEach, "Label9", "BlockOutputOrderCheck"},
    {"EndText", kEach, "Label10", "BlockOutputOrderCheck"},
    {"ExpDateSeparatorText", kNoIndex, "ExpDateSeparatorFrame"},
    // Page 2.
    {"ManualSettingText", kNoIndex, "", "", "Manual Setting Text"},
});

// The access letter of each command button.
struct AccessKey {
    std::string_view button;
    char letter;
};

constexpr auto kAccessKeys = std::to_array<AccessKey>({
    {"OpenFileCmdBtn", 'L'},
    {"SaveFileCmdBtn", 'S'},
    {"ResetDefaultCmd", 'D'},
    {"ReadEEPROMCmdBtn", 'R'},
    {"WriteEEPROMCmdBtn", 'W'},
    {"CloseCmdBtn", 'C'},
    {"ClearCmdBtn", 'e'},
});

constexpr char Lower(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

constexpr const AccessKey* AccessKeyOf(std::string_view button) {
    const auto found = std::ranges::find(kAccessKeys, button, &AccessKey::button);
    return found == kAccessKeys.end() ? nullptr : &*found;
}

// Every button has a letter of its caption, and no two share one: Alt and a shared letter would
// only move the focus between them.
constexpr bool AccessKeysSound() {
    return std::ranges::all_of(kControlCatalogue, [](const ControlRow& row) {
        if (row.kind != ControlKind::kButton) {
            return AccessKeyOf(row.name) == nullptr;
        }
        const AccessKey* key = AccessKeyOf(row.name);
        return key != nullptr && row.caption.find(key->letter) != std::string_view::npos &&
               std::ranges::count(kAccessKeys, Lower(key->letter),
                                  [](const AccessKey& other) { return Lower(other.letter); }) == 1;
    });
}
static_assert(AccessKeysSound());

constexpr auto Lookup(std::string_view name, int index) {
    return std::ranges::find_if(kControlCatalogue, [&](const ControlRow& row) {
        return row.name == name && row.index == index;
    });
}

constexpr bool Has(std::string_view name, int index) {
    return Lookup(name, index) != kControlCatalogue.end();
}

const ControlRow* Find(std::string_view name, int index) {
    const auto found = Lookup(name, index);
    return found == kControlCatalogue.end() ? nullptr : &*found;
}

// The namer's member of the control's index, or the single namer.
const ControlRow* Member(std::string_view name, int index) {
    const ControlRow* member = Find(name, index);
    return member != nullptr ? member : Find(name, kNoIndex);
}

constexpr bool Names(const Naming& naming, const ControlRow& row) {
    return naming.control == row.name && (naming.index == kEach || naming.index == row.index);
}

constexpr const Naming* NamingOf(const ControlRow& row) {
    const auto found =
        std::ranges::find_if(kNamings, [&](const Naming& naming) { return Names(naming, row); });
    return found == kNamings.end() ? nullptr : &*found;
}

// Each naming names a control of the catalogue, and each control named finds its namers.
constexpr bool NamingsResolve() {
    const bool named = std::ranges::all_of(kNamings, [](const Naming& naming) {
        return std::ranges::any_of(kControlCatalogue,
                                   [&](const ControlRow& row) { return Names(naming, row); });
    });
    const auto resolves = [](std::string_view namer, int index) {
        return namer.empty() || Has(namer, index) || Has(namer, kNoIndex);
    };
    return named && std::ranges::all_of(kControlCatalogue, [&](const ControlRow& row) {
               const Naming* naming = NamingOf(row);
               return naming == nullptr ||
                      (resolves(naming->namer, row.index) && resolves(naming->rowStart, row.index));
           });
}
static_assert(NamingsResolve());

// A check box's caption less its last word: "TK1 Prefix Enable" switches "TK1 Prefix" on.
std::string_view Subject(const ControlRow& check) {
    const std::string_view caption = check.caption;
    return caption.substr(0, caption.find_last_of(' '));
}

bool MetTogether(const ControlRow& a, const ControlRow& b) {
    return a.page == b.page || a.page == kWindowLevel || b.page == kWindowLevel;
}

bool CaptionShared(const ControlRow& row) {
    return std::ranges::any_of(kControlCatalogue, [&](const ControlRow& other) {
        return &other != &row && TakesFocus(other.kind) && other.caption == row.caption &&
               MetTogether(row, other);
    });
}

std::string CaptionedName(const ControlRow& row) {
    std::string name = WithoutMnemonic(row.caption);
    if (!row.frame.empty() && CaptionShared(row)) {
        name = WithoutMnemonic(Find(row.frame, kNoIndex)->caption) + ' ' + name;
    }
    return name;
}

std::string NamedName(const ControlRow& row, const Naming& naming) {
    if (naming.namer.empty()) {
        return std::string(naming.words);
    }
    const ControlRow& namer = *Member(naming.namer, row.index);
    std::string name =
        WithoutMnemonic(namer.kind == ControlKind::kCheckBox ? Subject(namer) : namer.caption);
    if (!naming.rowStart.empty()) {
        name = WithoutMnemonic(Subject(*Member(naming.rowStart, row.index))) + ' ' + name;
    }
    return name;
}

}  // namespace

std::string ControlName(const ControlRow& row) {
    switch (row.kind) {
        case ControlKind::kButton:
        case ControlKind::kCheckBox:
        case ControlKind::kOption:
            return CaptionedName(row);
        case ControlKind::kDropDownList:
        case ControlKind::kTextBox:
        case ControlKind::kKeyBox:
            if (const Naming* naming = NamingOf(row)) {
                return NamedName(row, *naming);
            }
            return {};
        case ControlKind::kWindow:
        case ControlKind::kTabControl:
        case ControlKind::kStatusBar:
        case ControlKind::kFrame:
        case ControlKind::kLabel:
            return {};
    }
    return {};
}

const ControlRow* Namer(const ControlRow& row) {
    const Naming* naming = NamingOf(row);
    if (naming == nullptr || naming->namer.empty()) {
        return nullptr;
    }
    return Member(naming->namer, row.index);
}

const ControlRow* NamingLabel(const ControlRow& row) {
    const ControlRow* namer = Namer(row);
    return namer != nullptr && namer->kind == ControlKind::kLabel ? namer : nullptr;
}

std::string WithoutMnemonic(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

std::string WithAccessKey(const ControlRow& button, std::string_view caption) {
    const AccessKey* key = AccessKeyOf(button.name);
    bool marked = false;
    std::string text;
    for (const char c : caption) {
        if (c == '&') {
            text += '&';
        } else if (key != nullptr && !marked && c == key->letter) {
            text += '&';
            marked = true;
        }
        text += c;
    }
    return text;
}

}  // namespace talverk::form
