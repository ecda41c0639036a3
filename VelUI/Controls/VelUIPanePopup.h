#pragma once
// The string-list popup (class identifier 'popp'). The item strings and the selection live in
// the half; the pane keeps each item's image and command code. An empty string is a separator.
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>
#include <vector>

namespace VelUI {

class VelUIDrawingImage;
class VelUIPanePopupImp;

class VelUIPanePopup : public VelUIPane {
public:
  // SelectItem's argument that clears the selection.
  static constexpr int kNoSelection = static_cast<int>(0x80000000u);

  VelUIPanePopup(VelUIPane* parent, unsigned int id);
  // Clears the half and deletes the adopted images.
  ~VelUIPanePopup() override;

  unsigned int GetClassID() const override;

  void SetBordered(bool bordered);
  // Drops every item; no message.
  void Clear();
  void SetStringList(const std::vector<Uni16String>& strings);
  void AddStringList(const std::vector<Uni16String>& strings);
  // Filling an empty popup selects item 0 (with 'pval' when the half had not) if it is enabled.
  // std::out_of_range for a position outside 0..count.
  void InsertStringList(int index, const std::vector<Uni16String>& strings);
  std::vector<Uni16String> GetStringList() const;
  void AddString(const Uni16String& string, unsigned int commandID = 0);
  void InsertString(int index, const Uni16String& string, unsigned int commandID = 0);
  // The indexed operations throw std::out_of_range for an index of no item.
  Uni16String GetString(int index) const;
  // The image is deleted later only when adopted.
  void SetImage(int index, const VelUIDrawingImage* image, bool adopt);
  // Disabling the selected item first selects the lowest other enabled item.
  void SetItemEnabled(int index, bool enabled);
  bool IsItemEnabled(int index) const;
  // Nothing for the selected index or a disabled item; kNoSelection clears. 'pval' on a change.
  void SelectItem(int index);
  int GetSelectedItem() const;
  int GetNumberOfItems() const { return static_cast<int>(mCommandIDs.size()); }
  void SetCommandID(int index, unsigned int commandID);
  unsigned int GetCommandID(int index) const;
  // The first item with the command code; -1 when none.
  int GetItem(unsigned int commandID) const;
  // Selects the item of a value read from a step or file, whose command code is `base` plus
  // the value: a value that no item carries is shown as an extra last item titled with its
  // number and selected, so that the popup answers the value back until the user picks another
  // item. The extra item stays (picking it again gives the value again) until a value read
  // later is another one.
  void SelectStoredValue(unsigned int base, int32_t value);
  // The title of such an extra item: its four characters where the values of the popup's items
  // (their command codes less `base`) and the value itself are four-character codes (printable
  // ASCII in all four bytes), else its number.
  Uni16String StoredValueTitle(unsigned int base, int32_t value) const;
  // Whether the user's choice of the item already chosen is reported as a choice too: for a
  // popup whose items act when chosen. Off by default.
  void SetReportsRepeatedChoice(bool reports);

  VelUIPanePopupImp* GetPopupImp() const { return mPopupImp; }

protected:
  // The user chose another item: 'pvlu', then 'pval'.
  void DoValueFieldChangedSelf() override;

private:
  void CheckIndex(int index) const;
  void DeleteImages();
  void RemoveLastItem();

  std::vector<const VelUIDrawingImage*> mImages; // owned where adopted
  std::vector<bool> mAdopted;
  std::vector<unsigned int> mCommandIDs;
  VelUIPanePopupImp* mPopupImp = nullptr; // the pane's own half, not owned apart
  int mStoredExtra = -1; // the last item, added by SelectStoredValue
};

} // namespace VelUI
