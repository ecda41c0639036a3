/*
 * Builds a popup of rule-sheet presets from two folders, a user one and an optional shared one,
 * and saves, removes and applies them. Refill reads the folders and numbers the entries; index
 * ranges and name-keyed maps then lead from an entry back to its sheet and file, and hold only
 * until the next Refill. A choice reads its file anew into mCurrent, the sheet in use, while
 * mSelectedIndex keeps the settled entry to return to when a choice is dropped. SAVE... and REMOVE
 * only open windows, told apart by their keywords; the writing and deleting follow when these
 * close.
 */
#include "SnareUI/RuleSheetPresetMenu.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheetFile.h"
#include "RuleSheet/RuleSheetTypes.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDataEntry.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelSys/FileEnumeration.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>

namespace SnareUI::RuleSheetUI {

using RuleSheets::RuleSheet;
using VelSys::FourCC;

namespace {

constexpr unsigned int kNameWindowKeyword = FourCC("CPrW");
constexpr unsigned int kReplaceKeyword = FourCC("RpAl");
constexpr unsigned int kRemoveKeyword = FourCC("RmAl");
constexpr unsigned int kMaximumWidth = 300;

Uni16String U(const char* text)
{
  return VelSys::Uni16StringFromUTF8(text);
}

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder is not expanded again and cannot loop forever.
void ReplaceAll(Uni16String& text, const char* placeholder, const Uni16String& replacement)
{
  const Uni16String pattern = U(placeholder);
  for (std::size_t at = text.find(pattern); at != Uni16String::npos; at = text.find(pattern, at + replacement.size()))
    text.replace(at, pattern.size(), replacement);
}

bool SortTicketNames(const Uni16String& a, const Uni16String& b)
{
  return VelSys::Uni16CharCompareWithOptions(a, b, VelSys::kCompareIgnoreCase) == 1;
}

// The sheets of a folder's files, in enumeration order; files that are no rule sheet are left out.
std::vector<std::pair<VelSys::FileSpec, RuleSheet>> ReadSheets(const VelSys::FileSpec& folder)
{
  std::vector<std::pair<VelSys::FileSpec, RuleSheet>> sheets;
  VelSys::FileEnumeration files(folder, 1);
  VelSys::FileSpec file;
  while (files.GetNext(file)) {
    // A new sheet for each file, so that a failed read leaves nothing behind for the next one.
    RuleSheet sheet;
    if (RuleSheets::ReadRuleSheetFromFile(file, sheet))
      sheets.emplace_back(file, sheet);
  }
  return sheets;
}

// Asks before a preset file is removed or replaced. As before any loss, No is the default
// button with the focus: Return, Enter, Space and Escape keep the file, only Yes itself does not.
class LossQuestion : public VelUI::VelUIAlertWindow {
public:
  LossQuestion(unsigned int keyword, const Uni16String& message)
      : VelUIAlertWindow(0x308, keyword, message, Localize("YES"), Localize("NO"))
  {
    SetAcceptPaneID(GetCancelButton()->GetID());
  }

protected:
  void ShowSelfAfter() override
  {
    // Before the loop starts here: Qt shows the window with the focus on its first button.
    GetCancelButton()->SetFocus();
    VelUIAlertWindow::ShowSelfAfter();
  }
};

// The name goes in after the translation, so each language can place it where it likes, and before
// Pack, so the window is sized for the final text. The caller has to show the returned alert; the
// keyword tells the closing handler which question was answered.
VelUI::VelUIAlertWindow* Confirmation(unsigned int keyword, const char* key, const Uni16String& name)
{
  Uni16String message = Localize(key);
  ReplaceAll(message, "__PRESET_NAME__", name);
  auto* alert = new LossQuestion(keyword, message);
  alert->Pack();
  alert->Place(nullptr);
  return alert;
}

// The name window of SAVE...: an empty name, or one that gives no file name (only blanks), is
// not taken, and the name of an existing user preset is taken only after the replace
// confirmation.
class ChoosePresetNameWindow : public VelUI::VelUIWindow {
public:
  ChoosePresetNameWindow(unsigned int layer, const Uni16String& name, const std::vector<Uni16String>& userNames)
      : VelUIWindow(layer, kNameWindowKeyword, nullptr), mName(name), mUserNames(userNames)
  {
    SetModalModeKeyword(kNameWindowKeyword);
    SetText(Localize("SAVE TRAP PRESET"));
    VelUI::VelUIPane* root = GetWindowPane();
    auto* grid = new VelUI::VelUIGridLayout(1, 2, 0, 5);
    grid->SetItem(0, 0,
                  new VelUI::VelUIPaneStaticText(root, 0u, Localize("PLEASE ENTER A NAME FOR THIS TRAP PRESET:"),
                                                 VelUI::kTextAlignLeft),
                  VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mEntry = new VelUI::VelUIPaneDataEntry(root, 0u);
    mEntry->SetText(mName);
    grid->SetItem(0, 1, mEntry, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mButtons = new VelUI::VelUIPaneYesNo(root, 0u);
    mButtons->SetYesButton(Localize("OK"));
    mButtons->SetCancelButton(Localize("CANCEL"));
    auto* layout = new VelUI::VelUIBorderLayout(20, 15);
    layout->SetCenter(grid);
    layout->SetBottom(mButtons, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    root->SetLayout(layout);
    SetAcceptPaneID(mButtons->GetYesButton()->GetID());
    SetRejectPaneID(mButtons->GetCancelButton()->GetID());
    // The answer of the two buttons arrives in ListenToMessageSelf.
    mButtons->AddListener(this);
    Pack();
    Place(nullptr);
    root->UpdateGeometry();
  }
  ~ChoosePresetNameWindow() override = default;

  // Empty after CANCEL, which the menu takes as nothing to save.
  const Uni16String& GetName() const { return mName; }
  VelUI::VelUIPaneDataEntry* GetEntry() const { return mEntry; }

  // Takes only the answer of its own button pane. Yes closes the window at once for a new name, or
  // leaves it open below the replace question for an existing one; whatever else arrives goes to
  // the base class.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    auto* answer = dynamic_cast<VelSys::BroadcastSingleParameter<VelUI::ExtendedYesNoAnswers>*>(parameter);
    if (message != FourCC("ynca") || sender != static_cast<const VelSys::Broadcaster*>(mButtons) || !answer)
      return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
    if (answer->GetValue() != VelUI::kAnswerYes) {
      mName.clear();
      Close();
      return true;
    }
    // Stored before the checks, because DoCloseModalWindowSelf closes the window after a confirmed
    // replacement without reading the entry again.
    mName = mEntry->GetText();
    // Three blanks are trimmed to nothing and refused with the window left open, while "..."
    // becomes "___" and passes.
    if (RuleSheetPresetMenu::CleanName(mName).empty())
      return true;
    // The comparison is exact: with a preset "Fox" present, "fox" counts as a new name and asks
    // nothing.
    if (std::find(mUserNames.begin(), mUserNames.end(), mName) != mUserNames.end()) {
      DoShowModalWindow(Confirmation(kReplaceKeyword,
                                     "A PRESET WITH THE NAME __PRESET_NAME__ ALREADY EXISTS. DO YOU WANT TO REPLACE "
                                     "IT WITH THE ONE YOU ARE SAVING?",
                                     mName));
      return true;
    }
    Close();
    return true;
  }

protected:
  // Only Yes to the replace question closes the name window too. After No it stays open, so
  // another name can be typed.
  void DoCloseModalWindowSelf(VelUI::VelUIModalizerObject* modal) override
  {
    VelUIWindow::DoCloseModalWindowSelf(modal);
    auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(modal);
    if (alert && modal->GetModalModeKeyword() == kReplaceKeyword && alert->GetAnswer() == VelUI::kAnswerYes)
      Close();
  }

private:
  // Called from the window's own handlers, so the object must outlive the call: a direct delete
  // would destroy it while its method still runs. If DoClose refuses, the window is kept.
  void Close()
  {
    if (DoClose())
      DelayedDelete();
  }

  Uni16String mName;
  // A reference to the menu's own list, not a copy, so the list must outlive this window.
  const std::vector<Uni16String>& mUserNames;
  VelUI::VelUIPaneDataEntry* mEntry = nullptr;
  VelUI::VelUIPaneYesNo* mButtons = nullptr;
};

} // namespace

// The folders have to be settled before Refill reads them, and Refill has to run before Select,
// which needs the index of DEFAULT. A presets folder that is missing or no folder gives way to the
// default one; without a shared folder there are simply no shared entries.
RuleSheetPresetMenu::RuleSheetPresetMenu(VelUI::VelUIPane* parent, const boost::optional<VelSys::FileSpec>& presetsFolder,
                                         const boost::optional<VelSys::FileSpec>& sharedFolder)
    : VelUIPanePopup(parent, 0u), mSuggestedName(Localize("NEW TRAP PRESET"))
{
  RuleSheets::Initialize();
  // The entry shown, chosen again, is read again: its file may have changed or gone since.
  SetReportsRepeatedChoice(true);
  if (presetsFolder && presetsFolder->IsFolder())
    mPresetsFolder = *presetsFolder;
  else
    mPresetsFolder = GetDefaultUserPresetsFolder();
  if (sharedFolder && sharedFolder->IsFolder())
    mSharedFolder = *sharedFolder;
  Refill(false);
  Select(GetSpecialItem(Default));
}

RuleSheetPresetMenu::~RuleSheetPresetMenu() = default;

// Walks down in place from the predefined folder. If a step fails the result is made invalid, so a
// caller does not get one of the parent folders by mistake.
VelSys::FileSpec RuleSheetPresetMenu::GetDefaultUserPresetsFolder()
{
  VelSys::FileSpec folder = VelSys::FileSupport::GetPredefinedFolder(FourCC("appd"), true);
  if (!folder.IsValid() || !folder.ToChild("VexoArtWork", true) || !folder.ToChild("Rule Sheets", true))
    folder.MakeInvalid();
  return folder;
}

// Gives -1 for an item that is not in the menu, such as a hidden CUSTOM. Callers therefore test
// for index >= 0 before comparing, or an index of -1 would match the absent item.
int RuleSheetPresetMenu::GetSpecialItem(SpecialItem item) const
{
  auto found = mSpecialItems.find(item);
  return found == mSpecialItems.end() ? -1 : found->second;
}

// Run before the folder is used, since it may have gone in the meantime. Falling back to the
// default folder is announced with 'RsfC'; if that is no folder either, mPresetsFolder is left
// invalid and the result is false.
bool RuleSheetPresetMenu::EnsurePresetsFolder()
{
  if (mPresetsFolder.IsFolder())
    return true;
  mPresetsFolder = GetDefaultUserPresetsFolder();
  if (mPresetsFolder.IsFolder()) {
    DoSendMessage(FourCC("RsfC"));
    return true;
  }
  mPresetsFolder.MakeInvalid();
  return false;
}

// Renumbers everything and selects nothing, so callers follow it with Select or SetTicket. With
// CUSTOM, two user presets and one shared preset the entries are: 0 CUSTOM, 1 separator, 2 and 3
// user, 4 separator, 5 DEFAULT, 6 shared, 7 separator, 8 SAVE..., 9 REMOVE. The ranges are
// half-open: mUserRange is 2 to 4, mSharedRange 6 to 7.
void RuleSheetPresetMenu::Refill(bool customVisible)
{
  Clear();
  const bool haveFolder = EnsurePresetsFolder();

  mUserNames.clear();
  mUserFiles.clear();
  if (haveFolder) {
    for (auto& [file, sheet] : ReadSheets(mPresetsFolder)) {
      const Uni16String name = sheet.GetTicketName();
      if (std::find(mUserNames.begin(), mUserNames.end(), name) != mUserNames.end())
        continue; // the first file of a name wins
      mUserNames.push_back(name);
      // Sheets and files are found through the names in mUserNames, so an entry left in
      // mUserSheets from an earlier fill is not reached once its name is gone.
      mUserSheets[name] = sheet;
      mUserFiles[name] = file;
    }
  }

  mSharedNames.clear();
  mSharedNameMap.clear();
  mSharedFiles.clear();
  mDefaultFile = VelSys::FileSpec();
  if (mSharedFolder.IsFolder()) {
    // A shared Default.xml takes the place of the default sheet only if the sheet in it is also
    // named "Default". Otherwise mDefaultFile stays invalid, which ReadPresetAt takes as the sign
    // to use mDefault.
    const VelSys::FileSpec defaultFile = mSharedFolder.GetChild("Default.xml");
    bool sharedDefault = false;
    RuleSheet shared;
    if (defaultFile.IsFile() && RuleSheets::ReadRuleSheetFromFile(defaultFile, shared)
        && shared.GetTicketName() == U("Default")) {
      mDefault = shared;
      mDefaultFile = defaultFile;
      sharedDefault = true;
    }
    for (auto& [file, sheet] : ReadSheets(mSharedFolder)) {
      // The file already stands behind DEFAULT and would otherwise appear twice. A Default.xml
      // whose sheet has another name is listed like any shared preset.
      if (sharedDefault && file == defaultFile)
        continue;
      // The suffix keeps a shared preset apart from a user preset of the same name: "Fox" is shown
      // as "Fox (DEFAULT)", with the word translated.
      const Uni16String display = sheet.GetTicketName() + U(" (") + Localize("DEFAULT") + U(")");
      if (std::find(mSharedNames.begin(), mSharedNames.end(), display) != mSharedNames.end())
        continue;
      mSharedNames.push_back(display);
      mSharedSheets[display] = sheet;
      // The way back from the shown name to the sheet's own name, which is the key of
      // mSharedFiles; mSharedSheets is keyed by the shown name instead.
      mSharedNameMap[display] = sheet.GetTicketName();
      mSharedFiles[sheet.GetTicketName()] = file;
    }
  }

  mSpecialItems.clear();
  int index = 0;
  // CUSTOM is shown regardless of the argument when there is no folder or no user preset. The
  // empty string after it is a separator that takes an index of its own, hence the step of 2.
  if (customVisible || !haveFolder || mUserNames.empty()) {
    AddString(Localize("CUSTOM"), 0);
    AddString(Uni16String(), 0);
    mSpecialItems[Custom] = index;
    index += 2;
  } else {
    mSpecialItems[Custom] = -1;
  }
  // Sorting must come before the entries are added: an entry's preset is found by its distance
  // from the start of the range, so list and menu need the same order.
  std::sort(mUserNames.begin(), mUserNames.end(), SortTicketNames);
  std::sort(mSharedNames.begin(), mSharedNames.end(), SortTicketNames);
  mUserRange.first = index;
  for (const Uni16String& name : mUserNames) {
    AddString(name, 0);
    ++index;
  }
  mUserRange.second = index;
  if (!mUserNames.empty()) {
    AddString(Uni16String(), 0);
    ++index;
  }
  AddString(Localize("DEFAULT"), 0);
  mSpecialItems[Default] = index++;
  mSharedRange.first = index;
  for (const Uni16String& name : mSharedNames) {
    AddString(name, 0);
    ++index;
  }
  mSharedRange.second = index;
  if (!mSharedNames.empty()) {
    AddString(Uni16String(), 0);
    ++index;
  }
  AddString(Localize("SAVE..."), 0);
  mSpecialItems[Save] = index++;
  AddString(Localize("REMOVE"), 0);
  mSpecialItems[Remove] = index++;
  // Without a folder nothing can be saved or removed. With one, Select decides about REMOVE, as
  // that depends on the chosen entry.
  SetItemEnabled(GetSpecialItem(Save), haveFolder);
  if (!haveFolder)
    SetItemEnabled(GetSpecialItem(Remove), false);
  if (VelUI::VelUIPane* parent = GetParent())
    parent->UpdateGeometry();
}

// An invalid file, as for a DEFAULT that has none, is not reported.
void RuleSheetPresetMenu::SendFile(const VelSys::FileSpec& file)
{
  if (file.IsValid())
    presetFileSignal(file);
}

// Turns an index into a list position by subtracting the start of its range: with mUserRange 2 to
// 4, index 3 is mUserNames[1]. A shared entry takes one step more, from shown name to sheet name
// to file. Separators and the other special items give an invalid file.
VelSys::FileSpec RuleSheetPresetMenu::PresetFileAt(int index) const
{
  auto fileOf = [](const std::map<Uni16String, VelSys::FileSpec>& files, const Uni16String& name) {
    const auto found = files.find(name);
    return found == files.end() ? VelSys::FileSpec() : found->second;
  };
  if (index >= 0 && index == GetSpecialItem(Default))
    return mDefaultFile;
  if (InUserRange(index))
    return fileOf(mUserFiles, mUserNames[static_cast<std::size_t>(index - mUserRange.first)]);
  if (InSharedRange(index)) {
    const auto sheetName = mSharedNameMap.find(mSharedNames[static_cast<std::size_t>(index - mSharedRange.first)]);
    return sheetName == mSharedNameMap.end() ? VelSys::FileSpec() : fileOf(mSharedFiles, sheetName->second);
  }
  return VelSys::FileSpec();
}

// Reads the file itself and not the sheet kept by Refill, so later changes are seen. On failure
// the caller's sheet is untouched; DEFAULT without a file succeeds with mDefault.
bool RuleSheetPresetMenu::ReadPresetAt(int index, RuleSheet& sheet) const
{
  const VelSys::FileSpec file = PresetFileAt(index);
  if (index == GetSpecialItem(Default) && !file.IsValid()) {
    sheet = mDefault;
    return true;
  }
  RuleSheet read;
  if (!file.IsValid() || !RuleSheets::ReadRuleSheetFromFile(file, read))
    return false;
  sheet = read;
  return true;
}

void RuleSheetPresetMenu::ShowPresetMissing(const Uni16String& name, const VelSys::FileSpec& file)
{
  Uni16String message = Localize("THE PRESET __PRESET_NAME__ CANNOT BE READ FROM __FILE__");
  ReplaceAll(message, "__PRESET_NAME__", name);
  ReplaceAll(message, "__FILE__", file.GetFullPath());
  // Keyword 0 matches neither branch of OnModalizerClosedSelf, so closing this alert starts no
  // save or removal.
  auto* alert = new VelUI::VelUIAlertWindow(0x307, 0, message, Localize("OK"));
  alert->SetIcon(VelUI::kIconStop);
  DoShowModalWindow(alert);
}

// Brings REMOVE, the tooltip, the names and the popup in line with an entry and reports its file,
// but leaves mCurrent alone: applying a sheet is up to the caller. CUSTOM keeps mSuggestedName, so
// an edited preset is offered for saving under the name it started from.
void RuleSheetPresetMenu::Select(int index)
{
  const int remove = GetSpecialItem(Remove);
  if (index >= 0 && index == GetSpecialItem(Custom)) {
    SetItemEnabled(remove, false);
    mCurrentName.clear();
    SetTooltip(Localize("CUSTOM"));
  } else if (index >= 0 && index == GetSpecialItem(Default)) {
    SetItemEnabled(remove, false);
    mCurrentName = Localize("DEFAULT");
    mSuggestedName = Localize("NEW TRAP PRESET");
    SetTooltip(mCurrentName);
    SendFile(mDefaultFile);
  } else if (InUserRange(index)) {
    // Only user presets can be removed, and only while their folder exists.
    SetItemEnabled(remove, mPresetsFolder.IsFolder());
    mCurrentName = mUserNames[static_cast<std::size_t>(index - mUserRange.first)];
    mSuggestedName = mCurrentName;
    SetTooltip(mCurrentName);
    SendFile(PresetFileAt(index));
  } else if (InSharedRange(index)) {
    SetItemEnabled(remove, false);
    mCurrentName = mSharedNames[static_cast<std::size_t>(index - mSharedRange.first)];
    const Uni16String sheetName = mSharedNameMap[mCurrentName];
    mSuggestedName = CreateUniqueName(sheetName, mSharedFolder);
    SetTooltip(mCurrentName);
    SendFile(PresetFileAt(index));
  }
  // DoValueFieldChangedSelf compares this index with the popup's to recognise a repeated choice,
  // so the two are set together.
  mSelectedIndex = index;
  SelectItem(index);
}

// An unknown name leaves the selection as it is. If a user preset has the name, its position in
// the sorted list gives the index.
void RuleSheetPresetMenu::Select(const Uni16String& name)
{
  auto found = std::find(mUserNames.begin(), mUserNames.end(), name);
  if (found != mUserNames.end())
    Select(mUserRange.first + static_cast<int>(found - mUserNames.begin()));
}

// Shows the entry that matches the sheet, or CUSTOM if none does. It does not read the files again
// but compares with the sheets of the last Refill.
void RuleSheetPresetMenu::SetTicket(const RuleSheet& sheet)
{
  mCurrent = sheet;
  // Candidates in order: the default, the shared presets, the user presets; content decides,
  // and among equal contents the one of the same name wins.
  std::vector<std::pair<int, const RuleSheet*>> candidates{{GetSpecialItem(Default), &mDefault}};
  for (std::size_t i = 0; i < mSharedNames.size(); ++i)
    candidates.emplace_back(mSharedRange.first + static_cast<int>(i), &mSharedSheets[mSharedNames[i]]);
  for (std::size_t i = 0; i < mUserNames.size(); ++i)
    candidates.emplace_back(mUserRange.first + static_cast<int>(i), &mUserSheets[mUserNames[i]]);
  // If DEFAULT and the user preset "Fox" have equal contents, a sheet named "Fox" selects Fox,
  // while one named "Elk" selects DEFAULT, the first match.
  int firstMatch = -1;
  for (const auto& [index, candidate] : candidates) {
    if (!(*candidate == sheet))
      continue;
    if (candidate->GetTicketName() == sheet.GetTicketName()) {
      firstMatch = index;
      break;
    }
    if (firstMatch < 0)
      firstMatch = index;
  }
  if (firstMatch >= 0) {
    // Hiding CUSTOM afterwards keeps this entry selected.
    Select(firstMatch);
    SetCustomItemVisible(false);
  } else {
    // The reverse order of the branch above: CUSTOM has no index to select until it has been
    // added.
    SetCustomItemVisible(true);
    Select(GetSpecialItem(Custom));
  }
}

// Refills the menu and keeps the same entry selected. CUSTOM and its separator stand at the top,
// so the entries below move by the change in count: hiding them turns 10 items into 8, and index 3
// becomes 3 + (8 - 10) = 1. If there are no user presets CUSTOM stays, the count is equal and
// nothing moves.
void RuleSheetPresetMenu::SetCustomItemVisible(bool visible)
{
  if (visible == (GetSpecialItem(Custom) >= 0))
    return;
  const int before = GetNumberOfItems();
  Refill(visible);
  const int shifted = mSelectedIndex + (GetNumberOfItems() - before);
  Select(shifted);
}

void RuleSheetPresetMenu::GetStandardSizeSelf(unsigned int& width, unsigned int& height) const
{
  VelUIPanePopup::GetStandardSizeSelf(width, height);
  // Long preset names would otherwise widen the popup, and with it the host's layout, without
  // limit.
  width = std::min(width, kMaximumWidth);
}

bool RuleSheetPresetMenu::IsPresetItem(int index) const
{
  return (index >= 0 && index == GetSpecialItem(Default)) || InUserRange(index) || InSharedRange(index);
}

// Handles a choice made in the popup. Past the check for a repeated choice, 'bega' and 'enda'
// enclose the work, so a new early return has to send 'enda' too.
void RuleSheetPresetMenu::DoValueFieldChangedSelf()
{
  const int index = GetSelectedItem();
  if (index == mSelectedIndex) {
    // Chosen again: nothing happens unless the preset's file went or now holds another sheet.
    RuleSheet chosen;
    // Names are compared separately because equal sheets may still differ in name. A repeated
    // CUSTOM is no preset and ends here as well.
    if (!IsPresetItem(index) ||
        (ReadPresetAt(index, chosen) && chosen == mCurrent && chosen.GetTicketName() == mCurrent.GetTicketName()))
      return;
  }
  DoSendMessage(FourCC("bega"));
  if (index == GetSpecialItem(Save)) {
    const auto [owner, layer] = VelUI::GetModalizableObjectAndLayer(GetWindow());
    // Passing the menu along with the window brings the result to OnModalizerClosedSelf, where the
    // preset is written.
    auto* window = new ChoosePresetNameWindow(layer, GetSuggestedName(), mUserNames);
    window->GetEntry()->SetFocus();
    (owner ? owner : this)->DoShowModalWindow(window, this);
  } else if (index == GetSpecialItem(Remove)) {
    // The popup now stands on REMOVE itself, so mSelectedIndex tells which preset is meant. For
    // anything but a user preset the popup just goes back.
    if (InUserRange(mSelectedIndex))
      DoShowModalWindow(Confirmation(kRemoveKeyword, "ARE YOU SURE YOU WANT TO REMOVE THE PRESET __PRESET_NAME__?",
                                     mUserNames[static_cast<std::size_t>(mSelectedIndex - mUserRange.first)]),
                        this);
    else
      Select(mSelectedIndex);
  } else if (IsPresetItem(index)) {
    // A choice applies the preset as its file now holds it, also the entry shown whose file
    // changed since.
    RuleSheet chosen;
    if (!ReadPresetAt(index, chosen)) {
      // Name and file are fetched before Refill, which renumbers the entries and may drop this
      // one.
      const Uni16String name = GetString(index);
      const VelSys::FileSpec file = PresetFileAt(index);
      // Gone or damaged since the menu was filled: the sheet stays, the menu shows what is there.
      Refill(GetSpecialItem(Custom) >= 0);
      // Finds the entry for the sheet still in use, as the old index may no longer fit.
      SetTicket(mCurrent);
      DoSendMessage(FourCC("enda"));
      ShowPresetMissing(name, file);
      return;
    }
    // The index belongs to the present numbering, so it is selected before hiding CUSTOM renumbers
    // the menu. From there on only mSelectedIndex is valid, which is why the lines below test it
    // and not index.
    Select(index);
    SetCustomItemVisible(false);
    mCurrent = chosen;
    if (mSelectedIndex == GetSpecialItem(Default))
      mSuggestedName = Localize("NEW TRAP PRESET");
    else if (InUserRange(mSelectedIndex))
      mSuggestedName = mCurrentName;
    else
      mSuggestedName = CreateUniqueName(mCurrent.GetTicketName(), mPresetsFolder);
  } else if (index != mSelectedIndex) {
    // A separator or CUSTOM: the popup goes back to what was selected.
    SelectItem(mSelectedIndex);
  }
  DoSendMessage(FourCC("enda"));
  VelUIPanePopup::DoValueFieldChangedSelf();
}

// Carries out what the name window or the remove question decided. Each way out of these two
// branches selects an entry again, since the popup still stands on SAVE... or REMOVE.
void RuleSheetPresetMenu::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal)
{
  if (modal->GetModalModeKeyword() == kNameWindowKeyword) {
    auto* window = dynamic_cast<ChoosePresetNameWindow*>(modal);
    Uni16String name = window ? window->GetName() : Uni16String();
    if (CleanName(name).empty()) {
      Select(mSelectedIndex);
      return;
    }
    // Noted before Refill, which rewrites the special items.
    const bool customShown = GetSpecialItem(Custom) >= 0;
    // Checked again because the folder may have gone while the window was open.
    if (EnsurePresetsFolder()) {
      // The new name is put on a copy, so a failed write leaves mCurrent with its old name.
      RuleSheets::RuleSheet named = mCurrent;
      named.SetTicketName(name);
      VelSys::FileSpec target;
      const bool replacing = std::find(mUserNames.begin(), mUserNames.end(), name) != mUserNames.end();
      if (replacing) {
        // A replaced preset keeps its file, whose name need not follow from the preset's name.
        // This also tells the failure branch not to delete it.
        target = mUserFiles[name];
      } else {
        target = CreateUniqueFile(name, mPresetsFolder);
      }
      std::string error;
      if (!RuleSheets::WriteRuleSheetToFile(target, named, &error)) {
        // The empty file that held the new name goes; the sheet and the menu stay as they were.
        if (!replacing)
          VelSys::FileSpecFunctions::DeleteFile(target, false);
        Select(mSelectedIndex);
        Uni16String message = Localize("THE PRESET __PRESET_NAME__ COULD NOT BE SAVED: __REASON__");
        ReplaceAll(message, "__PRESET_NAME__", name);
        ReplaceAll(message, "__REASON__", VelSys::Uni16StringFromUTF8(error));
        auto* alert = new VelUI::VelUIAlertWindow(0x307, 0, message, Localize("OK"));
        alert->SetIcon(VelUI::kIconStop);
        DoShowModalWindow(alert);
        return;
      }
      mCurrent = named;
      presetFileSignal(target);
      // The sheet is now a preset, so CUSTOM is not asked for. The new entry's place is known only
      // after the sorting, hence the selection by name below.
      Refill(false);
    } else {
      name = mCurrent.GetTicketName();
      Refill(customShown);
    }
    Select(name);
    mSuggestedName = name;
  } else if (modal->GetModalModeKeyword() == kRemoveKeyword) {
    auto* alert = dynamic_cast<VelUI::VelUIAlertWindow*>(modal);
    if (!alert || alert->GetAnswer() != VelUI::kAnswerYes) {
      Select(mSelectedIndex);
      return;
    }
    if (EnsurePresetsFolder() && InUserRange(mSelectedIndex)) {
      // A reference into mUserNames, good only until the Refill below clears the list.
      const Uni16String& name = mUserNames[static_cast<std::size_t>(mSelectedIndex - mUserRange.first)];
      const auto file = mUserFiles.find(name);
      if (file != mUserFiles.end())
        VelSys::FileSpecFunctions::DeleteFile(file->second, false);
    }
    Refill(false);
    // Removing a preset does not change the sheet in use: another preset with equal contents is
    // selected, or else CUSTOM.
    SetTicket(mCurrent);
  } else {
    VelUIPanePopup::OnModalizerClosedSelf(modal);
  }
}

// Makes a file stem of a preset name: " Fox/Elk: 2 " gives "Fox_Elk_ 2". Different names can give
// the same stem, as "a/b" and "a:b" both give "a_b", so callers have to look for a free file.
// Empty or blank names give an empty stem.
Uni16String RuleSheetPresetMenu::CleanName(const Uni16String& name)
{
  Uni16String stem = VelSys::Trim(name);
  const Uni16String forbidden = U(":./\\\"*[];|=,?<>");
  for (Uni16Char& c : stem)
    if (forbidden.find(c) != Uni16String::npos)
      c = u'_';
  // The ellipsis comes on top, so a shortened stem has kMaximumStemLength + 1 characters.
  if (stem.size() > kMaximumStemLength)
    stem = stem.substr(0, kMaximumStemLength) + Uni16String(1, u'\u2026');
  return stem;
}

// Adds the first number whose file is free, starting at 1 even if the plain name is unused: with
// "Fox - 1.xml" present, "Fox" gives "Fox - 2". Files are tested with the cleaned stem, but the
// returned name keeps its own characters. An invalid folder gives " - 0".
Uni16String RuleSheetPresetMenu::CreateUniqueName(const Uni16String& name, const VelSys::FileSpec& folder)
{
  if (!folder.IsValid())
    return name + U(" - 0");
  const Uni16String stem = CleanName(name);
  for (int n = 1;; ++n) {
    const Uni16String suffix = U((" - " + std::to_string(n)).c_str());
    VelSys::FileSpec file = folder;
    // A path that cannot be formed also ends the search, which otherwise has no upper limit.
    if (!file.ToFile(stem + suffix + U(".xml")) || !file.DoesExist())
      return name + suffix;
  }
}

// Tries "Fox.xml", then "Fox-1.xml", "Fox-2.xml" and so on, and creates the first one that does
// not exist. A caller whose write fails has to delete that file again.
VelSys::FileSpec RuleSheetPresetMenu::CreateUniqueFile(const Uni16String& name, const VelSys::FileSpec& folder)
{
  const Uni16String stem = CleanName(name);
  VelSys::FileSpec file = folder;
  file.ToFile(stem + U(".xml"));
  for (int n = 1; file.DoesExist(); ++n) {
    // Each try starts from the folder again, as ToFile has already moved the spec on to the
    // previous file.
    file = folder;
    file.ToFile(stem + U(("-" + std::to_string(n) + ".xml").c_str()));
  }
  VelSys::FileSpecFunctions::CreateFile(file);
  return file;
}

} // namespace SnareUI::RuleSheetUI
