#pragma once
// Two text panes not bound to a model; listeners read their text with GetText().
// VelUIPaneEditText ('etxt') is the multi-line text view: 'vale' after every change by the
// user; Return and Tab go into the text. VelUIPaneSearchField ('srfd') is the platform's search
// field: 'vale' after every change, 'vala' on Return or keypad Enter, Escape empties it ('pval'
// when it was not empty), and its search menu is filled through 'pops' and reported with 'pope'.
#include "VelUI/Controls/VelUIPaneEditTextImp.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelSys {
class FileSpec;
}

namespace VelUI {

class VelUIPopupMenu;

class VelUIPaneEditText : public VelUIPane {
public:
  using WrapMode = VelUITextWrapMode;

  VelUIPaneEditText(VelUIPane* parent, unsigned int id, WrapMode wrap);
  ~VelUIPaneEditText() override;

  unsigned int GetClassID() const override;

  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return mReadOnly; }
  void SetPosition(int position);
  void SetSelection(int start, int end);
  void ClearText() { SetText(Uni16String()); }
  void InsertText(const Uni16String& text);
  void Cut();
  void Copy();
  void Paste();
  bool HasSelection() const;
  bool CanCopy() const { return HasSelection(); }
  bool CanCut() const { return HasSelection() && !mReadOnly; }
  bool CanPaste() const;
  // The standard size is the viewport's plus 20 for the scroll bar.
  void SetViewportStandardSize(unsigned int width, unsigned int height);
  void InsertTextFromRTFFile(const VelSys::FileSpec& file);
  VelUIPaneEditTextImp* GetEditTextImp() const { return mEditTextImp; }

  // Every key but Escape, keypad Enter and F8 is marked handled.
  void HandleEvent(VelUIEvent& event) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DoValueFieldChangedSelf() override;
  void DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUIMenuItem* item) override;
  // 'cut ', 'copy', 'past' act on the view; 'shfp' opens the font panel and goes on.
  bool ExecuteMenuItemSelf(VelUIMenuItem& item) override;
  bool UpdateMenuItemSelf(VelUIMenuItem& item) override;

private:
  unsigned int mViewportWidth = 100;
  unsigned int mViewportHeight = 100;
  bool mReadOnly = false;
  VelUIPaneEditTextImp* mEditTextImp = nullptr; // the pane's own half, not owned apart
};

class VelUIPaneSearchField : public VelUIPane {
public:
  VelUIPaneSearchField(VelUIPane* parent, unsigned int id);
  ~VelUIPaneSearchField() override;

  unsigned int GetClassID() const override;

  void SetHasMenu(bool hasMenu);
  void SetDescriptiveText(const Uni16String& text);
  void SetPrototypeText(const Uni16String& text);
  // Selects the whole text, so that typing replaces it.
  void SelectAll();
  // The entry points of the search menu's half.
  void SetupPopupMenu(VelUIPopupMenu& menu) const { SetupPopupMenuSelf(menu); }
  void ExecutePopupMenuItem(VelUIMenuItem& item) { ExecutePopupMenuItemSelf(item); }
  VelUIPaneSearchFieldImp* GetSearchFieldImp() const { return mSearchFieldImp; }

  void HandleEvent(VelUIEvent& event) override;

protected:
  // Base: 'pops' with the menu and part 0; 'pope' with the chosen item.
  virtual void SetupPopupMenuSelf(VelUIPopupMenu& menu) const;
  virtual void ExecutePopupMenuItemSelf(VelUIMenuItem& item);
  void DoValueFieldChangedSelf() override;
  void DoValueFieldAcceptedSelf() override;

private:
  VelUIPaneSearchFieldImp* mSearchFieldImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI
