#pragma once
// The preset popup of the rule-sheet editor: rule-sheet files in the user's presets folder and
// in an optional shared folder (with "Default.xml"), shown by the names stored in the sheets.
// It shows which preset the edited sheet equals (CUSTOM when none), hands a chosen preset's
// sheet to the editor (which answers 'pval' by taking GetTicket), saves the edited sheet under a
// name (SAVE...) and removes a user preset (REMOVE).
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelSys/FileSpec.h"
#include <boost/optional.hpp>
#include <boost/signals2/signal.hpp>
#include <map>
#include <utility>
#include <vector>

namespace SnareUI::RuleSheetUI {

class RuleSheetPresetMenu : public VelUI::VelUIPanePopup {
public:
  enum SpecialItem { Custom = 0, Default = 1, Save = 2, Remove = 3 };
  // The longest file stem a preset name gives; longer ones are cut and end in an ellipsis.
  static constexpr std::size_t kMaximumStemLength = 100;

  RuleSheetPresetMenu(VelUI::VelUIPane* parent, const boost::optional<VelSys::FileSpec>& presetsFolder,
                      const boost::optional<VelSys::FileSpec>& sharedFolder);
  ~RuleSheetPresetMenu() override;

  void Refill(bool customVisible);
  void Select(int index);
  void Select(const Uni16String& name);
  void SetTicket(const RuleSheets::RuleSheet& sheet);
  void SetCustomItemVisible(bool visible);
  RuleSheets::RuleSheet GetTicket() const { return mCurrent; }
  RuleSheets::RuleSheet GetDefaultTicket() const { return mDefault; }
  Uni16String GetSuggestedName() const { return mSuggestedName.empty() ? mCurrentName : mSuggestedName; }
  const Uni16String& GetCurrentName() const { return mCurrentName; }
  // The popup index of a special item, -1 when absent.
  int GetSpecialItem(SpecialItem item) const;
  const VelSys::FileSpec& GetPresetsFolder() const { return mPresetsFolder; }

  static VelSys::FileSpec GetDefaultUserPresetsFolder();
  // The file stem of a preset name: trimmed, the characters files may not hold replaced by "_",
  // cut to 100 characters and an ellipsis.
  static Uni16String CleanName(const Uni16String& name);
  // `name` and " - n" for the first n whose cleaned file does not exist in `folder`.
  static Uni16String CreateUniqueName(const Uni16String& name, const VelSys::FileSpec& folder);
  // A new empty file for a preset of that name: the cleaned stem, or stem-n, with "xml".
  static VelSys::FileSpec CreateUniqueFile(const Uni16String& name, const VelSys::FileSpec& folder);

  // Sent with the file of each preset that becomes selected and of each preset saved.
  boost::signals2::signal<void(const VelSys::FileSpec&)> presetFileSignal;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DoValueFieldChangedSelf() override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override;

private:
  bool EnsurePresetsFolder();
  // Sends the file signal; a preset without a file (the built-in default) sends nothing.
  void SendFile(const VelSys::FileSpec& file);
  // The file of the preset at a popup index (invalid for the built-in default) and its shown name.
  VelSys::FileSpec PresetFileAt(int index) const;
  // Reads the chosen preset's sheet from its file as it is now; false when the file is gone or
  // no longer a rule sheet.
  bool ReadPresetAt(int index, RuleSheets::RuleSheet& sheet) const;
  // Tells the operator that the chosen preset can no longer be read.
  void ShowPresetMissing(const Uni16String& name, const VelSys::FileSpec& file);
  bool InUserRange(int index) const { return index >= mUserRange.first && index < mUserRange.second; }
  bool InSharedRange(int index) const { return index >= mSharedRange.first && index < mSharedRange.second; }
  // DEFAULT, a user preset or a shared preset.
  bool IsPresetItem(int index) const;

  RuleSheets::RuleSheet mCurrent;
  RuleSheets::RuleSheet mDefault;
  std::map<SpecialItem, int> mSpecialItems;
  int mSelectedIndex = -1;
  Uni16String mCurrentName;
  Uni16String mSuggestedName;
  std::vector<Uni16String> mUserNames;
  std::vector<Uni16String> mSharedNames;
  std::map<Uni16String, Uni16String> mSharedNameMap;
  std::map<Uni16String, RuleSheets::RuleSheet> mUserSheets;
  std::map<Uni16String, RuleSheets::RuleSheet> mSharedSheets;
  std::map<Uni16String, VelSys::FileSpec> mUserFiles;   // by sheet name
  std::map<Uni16String, VelSys::FileSpec> mSharedFiles; // by sheet name
  VelSys::FileSpec mDefaultFile;                        // the shared "Default.xml"; invalid for the built-in default
  std::pair<int, int> mUserRange{0, 0};
  std::pair<int, int> mSharedRange{0, 0};
  VelSys::FileSpec mPresetsFolder;
  VelSys::FileSpec mSharedFolder;
};

} // namespace SnareUI::RuleSheetUI
