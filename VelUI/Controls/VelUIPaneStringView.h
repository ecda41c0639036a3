#pragma once
// In-place editors of text cells: a view that shows its model's text as a static text and,
// clicked once in a selected row or double-clicked in any row, turns into an editor for it;
// accepting or cancelling the edit brings the static card back. The string view ('strv') edits
// with an edit field, the string combo view with a combo box of suggested strings. Both are
// containing panes with two cards sharing one convertor and one formatter, which the view owns.
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <memory>
#include <vector>

namespace VelUI {

class VelUICardLayout;
class VelUIModel;
class VelUIModelFormatter;
class VelUIPaneComboBox;
class VelUIPaneStaticText;
class VelUIStringConvertor;
class VelUIStringListModel;
class VelUIValidator;

// Card identifiers.
inline constexpr int kStringViewEditCard = static_cast<int>(VelSys::FourCC("etxt"));
inline constexpr int kStringViewComboCard = static_cast<int>(VelSys::FourCC("cmbx"));
inline constexpr int kStringViewStaticCard = static_cast<int>(VelSys::FourCC("stxt"));

// What both views share; the editor is made by each view.
class VelUIPaneStringViewBase : public VelUIPaneContaining {
public:
  ~VelUIPaneStringViewBase() override;

  // The editor's and the static text's model (not owned); leaves edit mode.
  void SetModel(VelUIModel* model);
  // Both take ownership (null allowed); the one held changes nothing.
  void SetConvertor(VelUIStringConvertor* convertor);
  void SetFormatter(VelUIModelFormatter* formatter);
  // The editor owns the validator.
  void SetValidator(VelUIValidator* validator);
  void SetTruncateMode(VelUITextTruncateMode mode);
  void SetFontWeight(VelUITextFontWeight weight);
  void SetEditable(bool editable) { mEditable = editable; }
  bool IsEditable() const { return mEditable; }
  void SetEditModeActive(bool active);
  bool IsEditModeActive() const { return mEditModeActive; }
  // The editor fills its card, as wide as the static text it replaces, instead of taking the
  // width it asks for itself (the edit field's grows with its text).
  void SetEditorFillsCard();
  // Shows the card of the current mode; in edit mode as when entering it.
  void Update();

  VelUIPaneStaticText* GetStaticText() const { return mStaticText; }
  VelUICardLayout* GetCardLayout() const { return mCardLayout; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  // Makes the cards and the static text; the view adds its editor with SetEditor.
  explicit VelUIPaneStringViewBase(VelUIPane* parent);
  // Places the editor in its card (a child of GetEditorCard()), then builds the layouts.
  void SetEditor(VelUIPane* editor, int card, bool editorOnTheLeft);
  VelUIPaneContaining* GetEditorCard() const { return mEditorCard; }
  void DoClickActionSelf(const ClickActionParameters& parameters) override;

  virtual void SetEditorModel(VelUIModel* model) = 0;
  virtual void SetEditorConvertor(VelUIStringConvertor* convertor) = 0;
  virtual void SetEditorValidator(VelUIValidator* validator) = 0;
  // The editor's last accept refused its text. Base: never.
  virtual bool EditorRefusedItsText() const { return false; }

private:
  void EnterEditMode();
  void ShowStaticCard();
  void GiveStaticTextItsFormatter();

  bool mEditModeActive = false;
  bool mEditable = true;
  VelUIPaneContaining* mEditorCard = nullptr;
  VelUIPaneContaining* mStaticCard = nullptr;
  VelUIPaneStaticText* mStaticText = nullptr;
  VelUIPane* mEditor = nullptr;
  int mEditorCardID = 0;
  VelUICardLayout* mCardLayout = nullptr; // the view's layout
  std::unique_ptr<VelUIStringConvertor> mConvertor;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
};

class VelUIPaneStringView : public VelUIPaneStringViewBase {
public:
  // The edit field: Return, keypad Enter and Escape stay in it (marked handled) so that they do
  // not press the window's default or cancel button; it asks for its natural width + 16, at most its
  // parent's width.
  class EditText : public VelUIPaneEditEntry {
  public:
    explicit EditText(VelUIPane* parent) : VelUIPaneEditEntry(parent, 0, kModeNormal) {}
    void HandleEvent(VelUIEvent& event) override;

  protected:
    void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  };

  explicit VelUIPaneStringView(VelUIPane* parent);
  ~VelUIPaneStringView() override;

  unsigned int GetClassID() const override;
  void SetTextAlignment(VelUITextAlignment alignment);
  void SetPrototypeText(const Uni16String& text);
  EditText* GetEditField() const { return mEditField; }

protected:
  void SetEditorModel(VelUIModel* model) override;
  void SetEditorConvertor(VelUIStringConvertor* convertor) override;
  void SetEditorValidator(VelUIValidator* validator) override;
  bool EditorRefusedItsText() const override;

private:
  EditText* mEditField = nullptr;
};

class VelUIPaneStringComboView : public VelUIPaneStringViewBase {
public:
  explicit VelUIPaneStringComboView(VelUIPane* parent);
  ~VelUIPaneStringComboView() override;

  // The combo box's strings.
  void SetStringListModel(VelUIStringListModel* model);
  void Clear();
  void AddString(const Uni16String& text);
  void SetStringList(const std::vector<Uni16String>& strings);
  // The static text is measured on the text followed by the arrow's room, "   (v)".
  void SetPrototypeText(const Uni16String& text);
  VelUIPaneComboBox* GetComboBox() const { return mComboBox; }

protected:
  void SetEditorModel(VelUIModel* model) override;
  void SetEditorConvertor(VelUIStringConvertor* convertor) override;
  void SetEditorValidator(VelUIValidator* validator) override;

private:
  VelUIPaneComboBox* mComboBox = nullptr;
};

} // namespace VelUI
