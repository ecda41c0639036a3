#pragma once
// The single-line text field (class identifier 'edte'): shows a model's text, lets the user
// edit it, checks each edit with an optional validator and writes the model only when the text
// is accepted (Return, keypad Enter, losing the focus, or a push button's click while it has
// the focus). Messages: 'pval' when the shown text changes, 'vale' after each edit, 'vala'
// after each accept (after the model's 'modc' and the re-read), 'valc' after Escape (VelUICancelParameter: whether it took typing back).
#include "VelUI/Controls/VelUIEditBinding.h"
#include "VelUI/Controls/VelUIPaneDataEntryImp.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelSys/FourCharCode.h"
#include <cstdint>
#include <string>
#include <vector>

namespace VelUI {

class VelUIModel;
class VelUIStringConvertor;
class VelUIValidator;

// The message of the system settings that a text field re-reads on.
inline constexpr unsigned long kSystemSettingsChangedMessage = VelSys::FourCC("QquC");

class VelUIPaneEditEntry : public VelUIPane {
public:
  // 0 an ordinary field; any other value a secure (password) field, for the pane's life.
  enum Mode : uint32_t { kModeNormal = 0, kModeSecure = 1 };
  using FontWeight = VelUITextFieldFontWeight;

  VelUIPaneEditEntry(VelUIPane* parent, unsigned int id, Mode mode = kModeNormal);
  ~VelUIPaneEditEntry() override;

  unsigned int GetClassID() const override;
  bool IsSecure() const { return mSecure; }

  // The model is not owned; binding re-reads it. The field forgets a model that dies.
  void SetModel(VelUIModel* model) { mBinding.SetModel(model); }
  VelUIModel* GetModel() const { return mBinding.GetModel(); }
  void Update() { mBinding.Update(); }
  // Writes the shown text only when it holds an edit (VelUIEditBinding::HasEdit).
  void UpdateModel() { mBinding.UpdateModel(); }
  // Both take ownership (null allowed) and re-read.
  void SetConvertor(VelUIStringConvertor* convertor) { mBinding.SetConvertor(convertor); }
  VelUIStringConvertor* GetConvertor() const { return mBinding.GetConvertor(); }
  void SetValidator(VelUIValidator* validator) { mBinding.SetValidator(validator); }
  // A judge of typed text shared with other fields (VelUITypedTextCheck); null: none.
  void SetTypedTextCheck(std::shared_ptr<const VelUITypedTextCheck> check) { mBinding.SetTypedTextCheck(std::move(check)); }
  VelUIValidator* GetValidator() const { return mBinding.GetValidator(); }
  // What the last accept did: wrote the model, refused the text (the field shows the model's
  // again) or nothing.
  VelUIEditBinding::Accepted GetLastAccept() const { return mLastAccept; }

  void SetSelection(int start, int end);
  void GetSelection(int& start, int& end) const;
  // The standard width from a sample text (9 pixels a character plus the frame); the 8-bit
  // form counts bytes.
  void SetPrototypeText(const Uni16String& text);
  void SetPrototypeText(const std::string& text);
  // The standard width that shows the widest of `texts` whole, measured with the field's font.
  void SetWidestTexts(const std::vector<Uni16String>& texts);
  // The field's font stays the platform's.
  void SetFontWeight(FontWeight) {}
  VelUIPaneDataEntryImp* GetDataEntryImp() const { return mDataEntryImp; }
  // The last accept refused the text (the field shows its model's text again).
  bool WasLastAcceptRefused() const { return mLastAccept == VelUIEditBinding::Accepted::kRefused; }

  // Return and keypad Enter accept, Escape restores the model's text; every key but those,
  // Tab and F8 is marked handled, and Escape too when it took typing back.
  void HandleEvent(VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DoValueFieldChangedSelf() override;
  void DoValueFieldAcceptedSelf() override;
  // Typed text not accepted yet; committing it refuses what the validator or the convertor
  // refuses.
  bool HasPendingEditSelf() const override;
  bool CommitPendingEditSelf() override;
  void GainedFocusSelf() override;
  void LostFocusSelf() override;
  // An accept wrote the model (the shown text is the model's again).
  virtual void ModelWrittenSelf() {}

private:
  bool mSecure;
  VelUIPrototypeSize mPrototype;
  VelUIEditBinding mBinding;
  VelUIEditBinding::Accepted mLastAccept = VelUIEditBinding::Accepted::kNothing;
  VelUIPaneDataEntryImp* mDataEntryImp = nullptr; // the pane's own half, not owned apart
};

// The standard width of a single-line field for a sample of `characters` characters.
unsigned int GetTextFieldPrototypeWidth(const VelUIPaneDataEntryImp& half, std::size_t characters);

} // namespace VelUI
