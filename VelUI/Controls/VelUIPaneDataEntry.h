#pragma once
// The entry field with a data checker (class identifier 'nter'): not bound to a model; its
// checker judges the text keystroke by keystroke, keeps the last accepted text and, for a
// numeric checker (VelUICheckDataValue), parses and formats the value within its limits.
// Messages: 'vale' after each edit, 'vala' after each accept, 'valc' after Escape (VelUICancelParameter), and from the
// checker 'pvlu' then 'pval' when an accept changes the accepted text. The field can grow with
// its text up to a width (SetStretchToFit).
#include "VelUI/Controls/VelUIEditBinding.h"
#include "VelUI/Controls/VelUIPaneDataEntryImp.h"
#include "VelUI/Core/VelUIPane.h"
#include <cstdint>
#include <memory>

namespace VelUI {

class VelUICheckDataEntry;

class VelUIPaneDataEntry : public VelUIPane {
public:
  enum Mode : uint32_t { kModeNormal = 0, kModeSecure = 1 };
  using FontWeight = VelUITextFieldFontWeight;

  VelUIPaneDataEntry(VelUIPane* parent, unsigned int id, Mode mode = kModeNormal);
  ~VelUIPaneDataEntry() override;

  unsigned int GetClassID() const override;

  // Takes ownership; null and the checker held are ignored. The new checker accepts the
  // pane's current text.
  void SetDataChecker(VelUICheckDataEntry* checker);
  VelUICheckDataEntry* GetDataChecker() { return mChecker.get(); }
  const VelUICheckDataEntry* GetDataChecker() const { return mChecker.get(); }
  // The checker's state; 1 without a checker.
  int GetState() const;

  // With a numeric checker: its value and limits. Otherwise false, 0 and no change.
  bool SetIntValue(int value);
  bool SetFloatValue(double value);
  int GetIntValue() const;
  double GetFloatValue() const;
  void SetMinValue(double minimum);
  void SetMaxValue(double maximum);
  double GetMinValue() const;
  double GetMaxValue() const;

  // 0: a fixed size; otherwise the widest the field grows to as the user types.
  void SetStretchToFit(int width) { mStretchToFitWidth = static_cast<uint32_t>(width); }
  void SetSelection(int start, int end);
  void GetSelection(int& start, int& end) const;
  void Cut();
  void Copy();
  void Paste();
  bool CanCut() const;
  bool CanCopy() const;
  bool CanPaste() const;
  void SetFontWeight(FontWeight weight);
  void SetPrototypeText(const Uni16String& text);
  VelUIPaneDataEntryImp* GetDataEntryImp() const { return mDataEntryImp; }

  void HandleEvent(VelUIEvent& event) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DoValueFieldChangedSelf() override;
  void DoValueFieldAcceptedSelf() override;
  // Typed text not accepted yet; the checker decides what an accept keeps.
  bool HasPendingEditSelf() const override { return mTyped; }
  bool CommitPendingEditSelf() override;
  void GainedFocusSelf() override;
  void LostFocusSelf() override;

private:
  class VelUICheckDataValue* ValueChecker() const;

  std::unique_ptr<VelUICheckDataEntry> mChecker;
  bool mSecure;
  bool mTyped = false; // the user typed since the last accept or Escape
  uint32_t mStretchToFitWidth = 0;
  VelUIPrototypeSize mPrototype;
  VelUIPaneDataEntryImp* mDataEntryImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
