#pragma once
// The file-selection activity: one ordered list of selection entries, each selecting files by
// name or by document type, from the step's inputs or from the actions with a given label.
// The editor only edits and stores the list; the workflow server applies it. Unlike the
// processor activities it derives from the framework's activity directly, and the editor
// registers it at start-up (SelectFileInitialise).
#include "StepKernel/Activity.h"
#include "PanelKitLib/TouchedListModel.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIModel.h"

#include <memory>
#include <string>
#include <vector>

namespace PagoraProcessor {

class SelectFileListModel;

// One entry of the selection list, a row of the list model: its 'modc' becomes an update of
// its row. Whoever changes a field calls NotifyModelChanged afterwards.
class SelectFileItemModel : public VelUI::VelUIModel {
public:
  // The entry of `list` with the criteria of `settings`; its select-from value, label and
  // overwrite flag come from the record when it holds them ('From', 'FrmL', 'OvFS'). The entry
  // stands for the stored item the record was read as, if any (StepKernel/ListItemIdentity.h),
  // whatever criteria it is given later.
  SelectFileItemModel(SelectFileListModel& list, const std::string& kind, PWSDatum settings, bool allFiles);

  // Writes the five entry keys into the settings record, then copies the record to `out`, with
  // the entry's stored item.
  void SaveToRecord(PWSRecord& out);
  // The settings record with the five entry keys written into it: what SaveToRecord copies.
  const PWSRecord& SavedSettings();
  // The one remaining entry of a list cannot be deleted.
  bool CanBeDeleted() const;
  // Drops the settings record, once written for the last time (StepKernel::ListProperty::WrittenOnce).
  void ReleaseSettings() { mSettings = PWSRecord(); }

  // Whatever changes a stored field, and each reference to one handed out, touches the entry in
  // its list (StepKernel::ListProperty::TakeTouches); the description is not stored.
  SelectFileListModel& GetList() const { return *mList; }
  PWSRecord& GetSettings()
  {
    Touch();
    return mSettings;
  }
  const PWSRecord& GetSettings() const { return mSettings; }
  const std::string& GetKind() const { return mKind; }
  void SetKind(const std::string& kind);
  bool GetAllFiles() const { return mAllFiles; }
  void SetAllFiles(bool on);
  bool GetOverwrite() const { return mOverwrite; }
  void SetOverwrite(bool on);
  const Uni16String& GetDescription() const { return mDescription; }
  // Announces 'modc' only when the text changes.
  void SetDescription(const Uni16String& text);
  VelGen::PopupDataModel& GetSelectFrom()
  {
    Touch();
    return mSelectFrom;
  }
  const VelGen::PopupDataModel& GetSelectFrom() const { return mSelectFrom; }
  const std::string& GetLabel() const { return mLabel; }
  void SetLabel(const std::string& label);

private:
  void Touch();

  SelectFileListModel* mList;
  PWSRecord mSettings;
  uint64_t mItemId;
  std::string mKind;   // "N" by name, "A" by document type (the first character decides)
  bool mAllFiles;
  bool mOverwrite = false;
  Uni16String mDescription; // made by the pane; never stored
  VelGen::PopupDataModel mSelectFrom;
  std::string mLabel = "*";
};

// The selection list: at once the toolkit's list model of the entries (it owns them, in display
// order) and the list parameter, stored as a list of records, one per entry in list order.
class SelectFileListModel final : public Halix::TouchedListModel, public StepKernel::ListProperty {
public:
  SelectFileListModel();
  SelectFileListModel(const SelectFileListModel&) = delete;
  SelectFileListModel& operator=(const SelectFileListModel&) = delete;
  ~SelectFileListModel() override;

  void SaveToPWSDatum(PWSDatum& value) const override;
  // Writes what SaveToPWSDatum makes an entry at a time, holding no copy of the whole list.
  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
  // Replaces the entries by those of the stored list, in one 'bega'/'enda' batch; records of no
  // known kind are dropped, and a list left without entries gets the default one. The list part
  // of the list property is not used: SaveToPWSDatum writes the entries.
  void ReadFromPWSDatum(const PWSDatum& value) override;
  // As the list property reads it, the records read moved into the entries.
  bool ReadFromXml(const Xml::Element& element) override;

  // Appends the default entry: by name, "is anything".
  void MakeSelectAnyFile();
  void RemoveAllEntries() { Clear(); }

  int GetEntryCount() const { return GetNumberOfItems(); }
  // Throws std::out_of_range outside the rows.
  SelectFileItemModel& GetEntry(int index) const;
  // The index of the entry, or -1.
  int FindIndex(const SelectFileItemModel* entry) const;
  bool CanInsertItem(int) const override { return true; }
  // The first entry stays, for the toolkit's own removals (drags out of the list).
  bool CanExtractItem(int index) const override { return index > 0; }

  // Every change of the rows touches the whole list; a change of one entry touches that entry.
  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override { return TakeRowTouches(); }
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;
  // Each entry's record against the stored item at its place, none written.
  StepKernel::StoredValue HoldsStoredForm(const Xml::Element& stored) const override;

protected:
  void ReleaseWrittenItem(int32_t position) const override;

private:
  // ReadFromPWSDatum, taking the records out of `value`.
  void TakeEntries(PWSDatum&& value);
};

class SelectFileActivity : public StepKernel::Activity {
public:
  SelectFileActivity();
  ~SelectFileActivity() override;

  // Empties the list and puts the default entry in; the record is not read.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;
  // The list of entries with the editor of the selected one.
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  SelectFileListModel& GetSelectList() { return mSelectList; }

private:
  SelectFileListModel mSelectList;
};

} // namespace PagoraProcessor

// Registers the prototype and the creator of 'SelF'. Called once at start-up, after the
// processor activities.
void SelectFileInitialise();
