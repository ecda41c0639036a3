#pragma once
// A list of texts: one stored string model per entry, owned by the list (combo box entries,
// list views of texts).
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelSys/Uni16String.h"

namespace VelUI {

class VelUIStringListModel : public VelUIDefaultListModel {
public:
  // `count` empty entries, each inserted on its own (none for 0 or less).
  explicit VelUIStringListModel(int count = 0);
  ~VelUIStringListModel() override;

  void AddString(const Uni16String& text);
  // Any string model item answers. Indexes outside the list throw std::out_of_range.
  Uni16String GetString(int index) const;
  // Replaces the item object (an update of the row even when the text is the same), then
  // deletes the old one.
  void SetString(int index, const Uni16String& text);
  // 0 <= index <= the number of items.
  void InsertString(int index, const Uni16String& text);
  void RemoveString(int index);
};

} // namespace VelUI
