/*
 * Builds every control of the main window from its catalogue row. Each member gets the form it
 * belongs to and the row, or rows, found under its name. Single controls take one row, families
 * become arrays with one control per row, and an option group is one object that takes all its
 * rows. That is why other code writes PrefixCheck[track].checked() but
 * ChangeCRCodeOption.selected(), without an index.
 */
#include "form/main_form.hpp"

#include <utility>

#include "form/control_catalogue.hpp"

namespace talverk::form {
namespace {

// Controls are neither copied nor moved, so a family is built in place, member by member.
template <class T, std::size_t N>
std::array<T, N> Family(Form& form, const std::array<const ControlRow*, N>& rows) {
    // The index pack expands to one constructor call per row; for N = 3 that is T(form, *rows[0]),
    // T(form, *rows[1]), T(form, *rows[2]). A braced list is evaluated left to right, so the
    // members are made in index order. Every step returns an unnamed temporary, which the language
    // constructs directly in the final member. Storing the array in a named local first would
    // require a move constructor and fail to compile.
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<T, N>{T(form, *rows[I])...};
    }
    (std::make_index_sequence<N>{});
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order of this list,
// and Form::controls() follows the order of creation, so the declaration order is the one that
// counts. The Form part of the object is complete before the first member is built, so passing
// *this to the controls here is valid. The count given to FamilyRows must equal the size of the
// member's array, since Family takes its length from the rows; a mismatch does not compile.
MainForm::MainForm()
    : Window(*this, Row("MainForm")),
      SSTab1(*this, Row("SSTab1"), kTabCaptions),
      OpenFileCmdBtn(*this, Row("OpenFileCmdBtn")),
      SaveFileCmdBtn(*this, Row("SaveFileCmdBtn")),
      ResetDefaultCmd(*this, Row("ResetDefaultCmd")),
      ReadEEPROMCmdBtn(*this, Row("ReadEEPROMCmdBtn")),
      WriteEEPROMCmdBtn(*this, Row("WriteEEPROMCmdBtn")),
      CloseCmdBtn(*this, Row("CloseCmdBtn")),
      StatusBar(*this, Row("StatusBar")),
      Text1(*this, Row("Text1")),
      SetMagStringFrame(*this, Row("SetMagStringFrame")),
      SetInterfaceFrame(*this, Row("SetInterfaceFrame")),
      SetKBConfigFrame(*this, Row("SetKBConfigFrame")),
      BuzzerCheck(*this, Row("BuzzerCheck")),
      Label1(*this, Row("Label1")),
      EnableTKCombo(*this, Row("EnableTKCombo")),
      Label5(*this, Row("Label5")),
      RequireTKCombo(*this, Row("RequireTKCombo")),
      Label3(*this, Row("Label3")),
      CRCombo(*this, Row("CRCombo")),
      ChangCRCodeFrame(*this, Row("ChangCRCodeFrame")),
      ChangeCRCodeOption(*this, FamilyRows<2>("ChangeCRCodeOption")),
      CRCodeText(*this, Row("CRCodeText")),
      TKOutputOrderFrame(*this, Row("TKOutputOrderFrame")),
      Label6(*this, Row("Label6")),
      Label7(*this, Row("Label7")),
      Label8(*this, Row("Label8")),
      TKOrderCombo(Family<DropDownList>(*this, FamilyRows<kTrackCount>("TKOrderCombo"))),
      SSESCheck(*this, Row("SSESCheck")),
      CAPSCheck(*this, Row("CAPSCheck")),
      OutputCRCheck(*this, Row("OutputCRCheck")),
      RawDataCheck(*this, Row("RawDataCheck")),
      ALTModeCheck(*this, Row("ALTModeCheck")),
      Label4(*this, Row("Label4")),
      CountryCombo(*this, Row("CountryCombo")),
      Label2(*this, Row("Label2")),
      KBSpeedCombo(*this, Row("KBSpeedCombo")),
      SetKBConfigOption(*this, FamilyRows<2>("SetKBConfigOption")),
      PrefixSuffixFrame(*this, Row("PrefixSuffixFrame")),
      PreamblePostambleFrame(*this, Row("PreamblePostambleFrame")),
      AbbrLabel(*this, Row("AbbrLabel")),
      SendControlFrame(*this, Row("SendControlFrame")),
      FieldOutputOrderFrame(*this, Row("FieldOutputOrderFrame")),
      BlockOutputOrderFrame(*this, Row("BlockOutputOrderFrame")),
      ExpDateSeparatorFrame(*this, Row("ExpDateSeparatorFrame")),
      ExpDateFormatFrame(*this, Row("ExpDateFormatFrame")),
      PrefixCheck(Family<CheckBox>(*this, FamilyRows<kTrackCount>("PrefixCheck"))),
      PrefixText(Family<KeyBox>(*this, FamilyRows<kTrackCount>("PrefixText"))),
      SuffixCheck(Family<CheckBox>(*this, FamilyRows<kTrackCount>("SuffixCheck"))),
      SuffixText(Family<KeyBox>(*this, FamilyRows<kTrackCount>("SuffixText"))),
      PreambleCheck(*this, Row("PreambleCheck")),
      PreambleText(*this, Row("PreambleText")),
      PostambleCheck(*this, Row("PostambleCheck")),
      PostambleText(*this, Row("PostambleText")),
      SendControlOption(*this, FamilyRows<3>("SendControlOption")),
      SetKeyText(*this, Row("SetKeyText")),
      FieldOutputCheck(*this, Row("FieldOutputCheck")),
      Label11(*this, Row("Label11")),
      Label12(*this, Row("Label12")),
      Label13(*this, Row("Label13")),
      FieldOrderCombo(Family<DropDownList>(*this, FamilyRows<kFieldCount>("FieldOrderCombo"))),
      BlockOutputOrderCheck(
          Family<CheckBox>(*this, FamilyRows<kBlockCount>("BlockOutputOrderCheck"))),
      BlockCombo(Family<DropDownList>(*this, FamilyRows<kBlockCount>("BlockCombo"))),
      Label9(Family<Label>(*this, FamilyRows<kBlockCount>("Label9"))),
      StartText(Family<TextBox>(*this, FamilyRows<kBlockCount>("StartText"))),
      Label10(Family<Label>(*this, FamilyRows<kBlockCount>("Label10"))),
      EndText(Family<TextBox>(*this, FamilyRows<kBlockCount>("EndText"))),
      ExpDateSeparatorOption(*this, FamilyRows<2>("ExpDateSeparatorOption")),
      ExpDateSeparatorText(*this, Row("ExpDateSeparatorText")),
      ExpDateFormatOption(*this, FamilyRows<2>("ExpDateFormatOption")),
      ManualSettingText(*this, Row("ManualSettingText")),
      ClearCmdBtn(*this, Row("ClearCmdBtn")) {}

}  // namespace talverk::form
