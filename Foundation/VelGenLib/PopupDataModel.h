#pragma once
// A choice among fixed items: a table of 32-bit item values beside a table of item
// descriptions (UTF-8) that ends with a null entry. The item count is the number of
// descriptions, since a value may be 0. The model keeps the position of the selected item and
// announces each change of it through a change signal without arguments.
//
//   static const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
//   static const char* sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox",
//                                                 "TrimBox", "ArtBox", nullptr};
//   VelGen::PopupDataModel mBox{0, sBoxTable, sBoxTableDescriptions};
//   mBox.SetSelection(4);   // selects "TrimBox": callers pass values, never positions
//
// The tables are not owned and must outlive the model; both may be filled after the model is
// made, since the model reads them on each call.
//
// A value that no item carries (a step written by another version, in another language or by
// hand) is kept, whichever call sets it: the model answers it as its value and the step stores
// it again, while the selected position stays where it was, inside the items, until an item is
// chosen (a popup shows it as an extra item). Only a choice of an item replaces it, so that a
// pane or dialog that sets its popup from a stored value gives that value back unchanged unless
// the operator picks another item.
#include "StepKernel/ChoiceModel.h"

#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <functional>
#include <memory>

namespace VelGen {

class PopupDataModel : public StepKernel::ChoiceModel {
public:
  // No items.
  PopupDataModel();
  PopupDataModel(int selection, const int32_t* values, const char* const* descriptions);
  // Copies the selected position and both table pointers; the slots connected to `other`
  // stay with it.
  PopupDataModel(const PopupDataModel& other);
  // The same; fires the change signal when the position or the tables changed.
  PopupDataModel& operator=(const PopupDataModel& other);
  ~PopupDataModel() override;

  // The unlisted value read in, while kept; otherwise the value of the selected item, 0 when
  // the selected position names no item.
  virtual int32_t GetValue() const;
  // What a popup calls on a user's choice; by default SetSelection(value).
  virtual void SetValue(int32_t value);

  // Selects the first item that carries `value` and fires the change signal when the
  // selection (or the value) changed; an unlisted value kept is dropped. A value that no item
  // carries is kept as the unlisted value, the selected position as it is. When the selected
  // item already carries the value, it stays selected.
  void SetSelection(int32_t value);

  // The selected position (may lie outside the items when the model was made so).
  int GetSelectionIndex() const { return mSelection; }
  // Selects by position, dropping an unlisted value kept; fires the change signal when the
  // position or the value changed. A position outside the items is refused (false).
  bool SetSelectionIndex(int position);

  // True while a stored value that no item carries is kept (see above).
  bool HasUnlistedValue() const { return mHasUnlisted; }
  int32_t GetUnlistedValue() const { return mUnlisted; }

  int CountItems() const;
  // The description at `position`; null past the last item and before the first.
  const char* GetDescription(int position) const;
  // The value at `position`; 0 outside the items.
  int32_t GetItemValue(int position) const;

  const int32_t* GetValueTable() const { return mValues; }
  const char* const* GetDescriptionTable() const { return mDescriptions; }

  // Connects a slot to the change signal. Slots run on the thread that changes the model.
  boost::signals2::connection ConnectChangeSignal(std::function<void()> slot);

  // StepKernel::ChoiceModel
  int CountChoices() const override;
  int32_t GetChoiceValue(int position) const override;
  const char* GetChoiceDescription(int position) const override;
  int GetSelectedChoice() const override;
  void SelectChoice(int position) override;
  // Reading a stored value goes through SetValue, which derived models may map; a value that
  // then selects no item is kept as it was stored (before the mapping).
  void SelectChoiceValue(int32_t value) override;
  bool GetStoredChoiceValue(int32_t& value) const override;

protected:
  void NotifyChanged();

private:
  struct ChangeSignal;

  // Drops the unlisted value; true when one was kept.
  bool DropUnlisted();

  int mSelection = 0;
  bool mHasUnlisted = false;
  int32_t mUnlisted = 0;
  bool mMissed = false;  // the last SetSelection found no item
  const int32_t* mValues = nullptr;
  const char* const* mDescriptions = nullptr;
  std::unique_ptr<ChangeSignal> mChangeSignal;  // made when the first slot connects
};

} // namespace VelGen
