/*
 * Declares the window's whole set of controls as public members of one object, so code that holds
 * a MainForm reaches a control directly by member name. Text, selection and current page live
 * inside the controls themselves, and the form adds no state of its own beside them. Changes go
 * through a control's setters, which notify and run the handlers attached to it. Repeated controls
 * are fixed-size arrays sized by the three constants below.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "form/check_box.hpp"
#include "form/command_button.hpp"
#include "form/control.hpp"
#include "form/drop_down_list.hpp"
#include "form/form.hpp"
#include "form/key_box.hpp"
#include "form/option_group.hpp"
#include "form/status_panel_bar.hpp"
#include "form/tab_strip.hpp"
#include "form/text_box.hpp"

namespace talverk::form {

inline constexpr std::size_t kTrackCount = 3;
// Same number as image::kBlockRecordCount, three blocks for each of three tracks. Nothing here
// ties the two constants together, so a change to one has to be made to the other.
inline constexpr std::size_t kBlockCount = 9;
inline constexpr std::size_t kFieldCount = 3;

// The utility's one window as a model: every control of the catalogue under its own name,
// indexed families as arrays. Nothing here knows what the controls mean.
class MainForm final : public Form {
  public:
    // The Form base is built first and then the members in the order they are declared, whatever
    // order an initializer list uses. Moving a member therefore changes when it is constructed.
    MainForm();

    // The window itself; its caption is the window's title.
    Control Window;

    TabStrip SSTab1;
    CommandButton OpenFileCmdBtn;
    CommandButton SaveFileCmdBtn;
    CommandButton ResetDefaultCmd;
    CommandButton ReadEEPROMCmdBtn;
    CommandButton WriteEEPROMCmdBtn;
    CommandButton CloseCmdBtn;
    // Also a panels::StatusPanels, so code that reports progress can be handed this member through
    // that interface without knowing the form.
    StatusPanelBar StatusBar;

    // Page 0.
    TextBox Text1;
    Frame SetMagStringFrame;
    Frame SetInterfaceFrame;
    Frame SetKBConfigFrame;
    CheckBox BuzzerCheck;
    Label Label1;
    DropDownList EnableTKCombo;
    Label Label5;
    DropDownList RequireTKCombo;
    Label Label3;
    DropDownList CRCombo;
    Frame ChangCRCodeFrame;
    // Each button of a group keeps a reference to the group, which cannot be copied. That makes
    // the whole form non-copyable as well.
    OptionGroup ChangeCRCodeOption;
    KeyBox CRCodeText;
    Frame TKOutputOrderFrame;
    Label Label6;
    Label Label7;
    Label Label8;
    std::array<DropDownList, kTrackCount> TKOrderCombo;
    CheckBox SSESCheck;
    CheckBox CAPSCheck;
    CheckBox OutputCRCheck;
    CheckBox RawDataCheck;
    CheckBox ALTModeCheck;
    Label Label4;
    DropDownList CountryCombo;
    Label Label2;
    DropDownList KBSpeedCombo;
    OptionGroup SetKBConfigOption;

    // Page 1.
    Frame PrefixSuffixFrame;
    Frame PreamblePostambleFrame;
    Label AbbrLabel;
    Frame SendControlFrame;
    Frame FieldOutputOrderFrame;
    Frame BlockOutputOrderFrame;
    Frame ExpDateSeparatorFrame;
    Frame ExpDateFormatFrame;
    std::array<CheckBox, kTrackCount> PrefixCheck;
    std::array<KeyBox, kTrackCount> PrefixText;
    std::array<CheckBox, kTrackCount> SuffixCheck;
    std::array<KeyBox, kTrackCount> SuffixText;
    CheckBox PreambleCheck;
    KeyBox PreambleText;
    CheckBox PostambleCheck;
    KeyBox PostambleText;
    OptionGroup SendControlOption;
    KeyBox SetKeyText;
    CheckBox FieldOutputCheck;
    Label Label11;
    Label Label12;
    Label Label13;
    std::array<DropDownList, kFieldCount> FieldOrderCombo;
    // This array and the five after it, down to EndText, share one size, so an index valid in one
    // is valid in all six.
    std::array<CheckBox, kBlockCount> BlockOutputOrderCheck;
    std::array<DropDownList, kBlockCount> BlockCombo;
    std::array<Label, kBlockCount> Label9;
    std::array<TextBox, kBlockCount> StartText;
    std::array<Label, kBlockCount> Label10;
    std::array<TextBox, kBlockCount> EndText;
    OptionGroup ExpDateSeparatorOption;
    KeyBox ExpDateSeparatorText;
    OptionGroup ExpDateFormatOption;

    // Page 2.
    TextBox ManualSettingText;
    CommandButton ClearCmdBtn;
};

}  // namespace talverk::form
