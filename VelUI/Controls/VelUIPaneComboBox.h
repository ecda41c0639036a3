#pragma once
// An editable text field with a drop-down list of suggested strings (class identifier 'cbox').
// Its text is bound to a model like the edit entry's (convertor, validator, write on accept);
// its strings come from a list the caller sets or from a string list model it follows, the
// latest handed to the half being shown. Messages as the edit entry's: 'pval', 'vale', 'vala',
// 'valc'.
#include "VelUI/Controls/VelUIEditBinding.h"
#include "VelUI/Core/VelUIPane.h"
#include <vector>

namespace VelUI {

class VelUIModel;
class VelUIPaneComboBoxImp;
class VelUIStringConvertor;
class VelUIStringListModel;
class VelUIValidator;

class VelUIPaneComboBox : public VelUIPane {
public:
  VelUIPaneComboBox(VelUIPane* parent, unsigned int id);
  ~VelUIPaneComboBox() override;

  unsigned int GetClassID() const override;

  // The value binding, as the edit entry's; a model that dies is forgotten.
  void SetModel(VelUIModel* model) { mBinding.SetModel(model); }
  VelUIModel* GetModel() const { return mBinding.GetModel(); }
  void Update() { mBinding.Update(); }
  void UpdateModel() { mBinding.UpdateModel(); }
  void SetConvertor(VelUIStringConvertor* convertor) { mBinding.SetConvertor(convertor); }
  void SetValidator(VelUIValidator* validator) { mBinding.SetValidator(validator); }
  // A judge of typed text shared with other fields (VelUITypedTextCheck); null: none.
  void SetTypedTextCheck(std::shared_ptr<const VelUITypedTextCheck> check) { mBinding.SetTypedTextCheck(std::move(check)); }
  // What the last accept did, as the edit entry's.
  VelUIEditBinding::Accepted GetLastAccept() const { return mLastAccept; }

  // The strings of a string list model (not owned; null: none). A new model starts unsuspended.
  void SetStringListModel(VelUIStringListModel* model);
  VelUIStringListModel* GetStringListModel() const { return mStringListModel; }
  // Hands the model's strings to the half, unless there is no model or updating is suspended.
  void UpdateStringList();
  void SuspendStringListUpdating() { ++mSuspendCount; }
  void ResumeStringListUpdating();

  // The caller's own list.
  void AddString(const Uni16String& text);
  void Clear();
  void SetStringList(const std::vector<Uni16String>& strings);
  void SetStringList(std::vector<Uni16String>&& strings);
  const std::vector<Uni16String>& GetStrings() const { return mStrings; }

  void SetVisibleItemCount(int count);
  // The standard width for a sample text: 9 pixels a character plus 13 for the arrow.
  void SetPrototypeText(const Uni16String& text);
  VelUIPaneComboBoxImp* GetComboBoxImp() const { return mComboImp; }

  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DoValueFieldChangedSelf() override;
  void DoValueFieldAcceptedSelf() override;
  // Typed text not accepted yet, committed as the edit entry commits it.
  bool HasPendingEditSelf() const override;
  bool CommitPendingEditSelf() override;
  void LostFocusSelf() override;

private:
  void ShowStrings();

  VelUIPrototypeSize mPrototype;
  VelUIEditBinding mBinding;
  VelUIEditBinding::Accepted mLastAccept = VelUIEditBinding::Accepted::kNothing;
  VelUIStringListModel* mStringListModel = nullptr;
  int mSuspendCount = 0;
  std::vector<Uni16String> mStrings;
  VelUIPaneComboBoxImp* mComboImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
