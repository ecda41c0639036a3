#pragma once
// The Qt halves of the text entry kinds: single-line fields (QLineEdit, a password field when
// secure), editable combo boxes (QComboBox with completion) and multi-line edit texts
// (QPlainTextEdit). While the user types, the pane hears DoValueFieldChanged; a pending edit is
// committed once (the pane's SetText, then DoValueFieldAccepted) at Return or when the field
// loses the focus, and dropped by Escape or when the pane accepted it itself.
#include "VelUI/Controls/VelUIPaneComboBoxImp.h"
#include "VelUI/Controls/VelUIPaneDataEntryImp.h"
#include "VelUI/Controls/VelUIPaneEditTextImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace VelUI {

// The edit a field holds until it is committed or dropped.
class VelUIPendingEdit {
public:
  explicit VelUIPendingEdit(VelUIPane& pane) : mPane(pane) {}
  // The user changed the text: the pane hears it, then the edit is held.
  void Changed(const QString& text);
  // Commits a held edit (SetText, DoValueFieldAccepted); answers whether there was one.
  bool Commit();
  // Drops a held edit; answers whether there was one.
  bool Drop();
  void Set(const QString& text) { mText = text; }
  bool IsPending() const { return mText.has_value(); }
  // The Return being handled leaves the focus in the field; answers, once, whether it was asked.
  void KeepFocus() { mKeepFocus = true; }
  bool TakeKeepFocus() { return std::exchange(mKeepFocus, false); }

private:
  VelUIPane& mPane;
  std::optional<QString> mText;
  bool mKeepFocus = false;
};

class VelUIPaneDataEntryImpQt : public VelUIPaneDataEntryImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneDataEntryImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane), mEdit(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, bool secure) override;
  // An end below 0 or past the text selects to the end.
  void SetSelection(int start, int end) override;
  void GetSelection(int& start, int& end) const override;
  void SetFontWeight(VelUITextFieldFontWeight weight) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override { return true; }
  void DoValueFieldAccepted() override { mEdit.Drop(); }
  void KeepFocusAfterReturn() override { mEdit.KeepFocus(); }
  // The line edit's text margin and its frame.
  int GetEditTextWhitespace() const override;
  int GetEditTextFrameOutset() const override;
  // The advance of the text in the line edit's font, and one pixel for the insertion point
  // after it, as the line edit counts before it scrolls.
  int GetTextWidth(const Uni16String& text) const override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // 22 high; the text's width (0 when empty) plus the whitespace and the outset on each side.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QLineEdit* GetLineEdit() const;
  VelUIPendingEdit& GetPendingEdit() { return mEdit; }

private:
  VelUIPendingEdit mEdit;
};

class VelUIPaneComboBoxImpQt : public VelUIPaneComboBoxImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneComboBoxImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane), mEdit(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStringList(const std::vector<Uni16String>& strings) override;
  void SetVisibleItemCount(int count) override;
  void DoValueFieldAccepted() override { mEdit.Drop(); }
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // 25 high, as wide as the pane.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QComboBox* GetComboBox() const;
  const std::vector<Uni16String>& GetStringList() const { return mStrings; }
  // The first string, in list order, that begins with the prefix, case ignored; empty for none.
  static QString Complete(const std::vector<Uni16String>& strings, const QString& prefix);

private:
  VelUIPendingEdit mEdit;
  std::vector<Uni16String> mStrings;
  QString mLastTyped;        // the text after the user's last edit, completion included
  qsizetype mTypedLength = 0; // how much of it the user typed
};

class VelUIPaneEditTextImpQt : public VelUIPaneEditTextImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneEditTextImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUITextWrapMode wrap) override;
  void SetReadOnly(bool readOnly) override;
  void SetSelection(int start, int end) override;
  void InsertText(const Uni16String& text) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void GetSelection(int& start, int& end) const override;
  bool CanPaste() const override { return true; }
  // Only plain text is read: a file that is rich text or cannot be read changes nothing.
  void InsertTextFromRTFFile(const VelSys::FileSpec& file) override;
  void ShowFontDialog() override {}
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;

  QPlainTextEdit* GetTextEdit() const;

private:
  bool mSettingText = false;
};

} // namespace VelUI
