#pragma once
// The binding of an editable text control to a model: the control shows the model's text
// through its convertor, an optional validator judges each edit, and the model is written only
// when the text is accepted. The edit entry and the combo box each hold one; the control stays
// the listener of the model and forwards its messages here.
#include "VelSys/Broadcaster.h"
#include "VelSys/Uni16String.h"
#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIPane;
class VelUIStringConvertor;
class VelUIValidator;

// A judge of typed text beyond the validator and the convertor, shared by the fields of one kind
// (the fields whose text a document stores). A text it refuses is not written and stays in the
// field as typed, for the user to mend; the validator's and convertor's refusals show the model's
// text again instead.
class VelUITypedTextCheck {
public:
  virtual ~VelUITypedTextCheck();
  // Whether `typed` may be written over the model's text `shown` (as the convertor gives it).
  virtual bool Accepts(const Uni16String& typed, const Uni16String& shown) const = 0;
  // Tells the user why `typed` was refused (an alert): once for a text, and again when a menu
  // command commits it or the text is edited again.
  virtual void TellRefused(VelUIPane& field, const Uni16String& typed) const = 0;
};

class VelUIEditBinding {
public:
  // Starts with a default string convertor of its own, no model and no validator.
  explicit VelUIEditBinding(VelUIPane& pane);
  // Unbinds; then the validator and the convertor go.
  ~VelUIEditBinding();
  VelUIEditBinding(const VelUIEditBinding&) = delete;
  VelUIEditBinding& operator=(const VelUIEditBinding&) = delete;

  // Binds another model (null unbinds), then re-reads in every case.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // The model's text through the convertor into the pane ('pval' from the pane when it
  // changes); without model or convertor nothing happens. A URL's password in it is shown masked
  // (VelSys::MaskUrlPasswordInValue); a write keeps the password where the edit left its mask.
  void Update();
  // The pane's text into the model, unchecked and without message, when it holds an edit; a text
  // the typed-text check refuses is not written.
  void UpdateModel();
  // True while the text holds an edit not yet written: the user changed it since it was last
  // read from the model, or it is not the text read (set by code, chosen from a list), or no
  // model was read. Showing the model's value again is no edit.
  bool HasEdit() const;
  // Both take ownership (null allowed), delete the one held before and re-read.
  void SetConvertor(VelUIStringConvertor* convertor);
  VelUIStringConvertor* GetConvertor() const { return mConvertor.get(); }
  void SetValidator(VelUIValidator* validator);
  VelUIValidator* GetValidator() const { return mValidator.get(); }
  const Uni16String& GetLastValidText() const { return mLastValidText; }
  // Shared; null: none.
  void SetTypedTextCheck(std::shared_ptr<const VelUITypedTextCheck> check) { mCheck = std::move(check); }

  // True from the user's first edit until the text is accepted or read from the model again.
  bool HasTypedEdit() const { return mEdited; }

  // A user edit: an invalid text is replaced by the last valid one; the model is not written.
  void Edited();
  // What an accept did.
  enum class Accepted { kNothing, kWritten, kRefused };
  // An accept: writes the model unless the validator or the convertor refuses the text (it does
  // not read as the model's value), then re-reads; a refused text only re-reads. Without an
  // edit (HasEdit) nothing is written, so that the repeated accepts of one edit write it once.
  // A text the typed-text check refuses stays as typed, still an edit.
  Accepted Accept();
  // Escape: the model's text again, and the typing is no edit any more.
  void Revert();
  // 'modc' from the model re-reads, 'modd' from it forgets it; true for either.
  bool HandleModelMessage(const VelSys::Broadcaster* sender, unsigned long message);
  // Sends 'valc' from `pane` after Escape, telling whether it took typing back; true when a
  // listener took the key.
  static bool SendCancelled(const VelUIPane& pane, bool tookBack);

private:
  // The text to write for the pane's text: a masked password given back.
  Uni16String TextToWrite() const;

  VelUIPane& mPane;
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIStringConvertor> mConvertor;
  std::unique_ptr<VelUIValidator> mValidator;
  Uni16String mLastValidText;
  std::shared_ptr<const VelUITypedTextCheck> mCheck;
  Uni16String mModelText;   // the text last read from the model
  Uni16String mShownText;   // the same as shown, masked
  bool mShowsModel = false; // mShownText comes from the bound model
  bool mEdited = false;     // the user edited the text since it was read
  bool mRefusalTold = false; // the check's refusal of the text was told, and it was not edited since
  bool mTelling = false;     // the refusal is being told (an alert's loop runs)
};

// The standard size a text field takes from a sample text: the natural height and a width
// computed by the field; none until set.
class VelUIPrototypeSize {
public:
  // Keeps the pane's natural height and `width`.
  void Set(const VelUIPane& pane, unsigned int width);
  // False, leaving the arguments, while none is set.
  bool Get(unsigned int& width, unsigned int& height) const;

private:
  unsigned int mWidth = 0;
  unsigned int mHeight = 0;
};

class VelUIEvent;

// The parameter of a field's 'valc': whether Escape took typing back (else it goes on to the
// window); a listener that takes the key itself says so.
struct VelUICancel {
  bool tookBack = false;
  bool taken = false;
};
using VelUICancelParameter = VelSys::BroadcastSingleParameter<VelUICancel>;

// Virtual key codes the text controls read.
namespace TextKeys {
inline constexpr unsigned int kReturn = 0x24;
inline constexpr unsigned int kTab = 0x30;
inline constexpr unsigned int kEscape = 0x35;
inline constexpr unsigned int kEnter = 0x4C;
inline constexpr unsigned int kF8 = 0x64;
// The keys a single-line field leaves to its window and the desktop.
inline bool PassesThroughField(unsigned int key)
{
  return key == kReturn || key == kTab || key == kEscape || key == kEnter || key == kF8;
}
inline bool IsAccept(unsigned int key) { return key == kReturn || key == kEnter; }
// True, with the key code, for a key press ('keyd' keyboard event).
bool GetKeyPress(VelUIEvent& event, unsigned int& key);
} // namespace TextKeys

} // namespace VelUI
