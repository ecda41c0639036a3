#pragma once
// The Qt half of the popup kinds: a non-editable QComboBox. An empty string is a separator that
// keeps its place in the indices; a user's pick of another item than the one picked before (or of
// any item, when repeated choices are reported) calls the pane's DoValueFieldChanged.
#include "VelUI/Controls/VelUIPanePopupImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <optional>
#include <vector>

class QComboBox;

namespace VelUI {

class VelUIPanePopupImpQt : public VelUIPanePopupImp, public VelUIPaneImpQt {
public:
  explicit VelUIPanePopupImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetBordered(bool bordered) override;
  // The previously picked index stays.
  void Clear() override;
  void InsertStringList(int index, const std::vector<Uni16String>& strings) override;
  std::vector<Uni16String> GetStringList() const override { return mStrings; }
  void SetImage(int index, const VelUIDrawingImage* image) override;
  void SetItemEnabled(int index, bool enabled) override;
  bool IsItemEnabled(int index) const override;
  void SelectItem(int index) override;
  int GetSelectedItem() const override;
  void SetReportsRepeatedChoice(bool reports) override { mReportsRepeatedChoice = reports; }
  // 47 plus the widest item text; 22 high, 25 at the small control size. Kept until the items
  // change.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  // The user picked the item (a click in the list, or a test).
  void OnItemPicked(int index);
  QComboBox* GetComboBox() const;

private:
  std::vector<Uni16String> mStrings;
  int mPrevious = -1;
  bool mReportsRepeatedChoice = false;
  mutable std::optional<VelSys::TemplateRectangle<int>> mStandardSize;
};

} // namespace VelUI
