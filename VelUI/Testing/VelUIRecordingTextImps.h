#pragma once
// Recording halves of the text controls: each keeps what the pane tells it, and stands in for
// the user with operations that change the text and end the editing as a native field would.
#include "VelUI/Controls/VelUIPaneComboBoxImp.h"
#include "VelUI/Controls/VelUIPaneDataEntryImp.h"
#include "VelUI/Controls/VelUIPaneEditTextImp.h"
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <string>
#include <vector>

namespace VelUI {

// What a native text field does for its pane while the user types.
class VelUIRecordingTypingHalf : public VelUIRecordingPaneImp {
public:
  using VelUIRecordingPaneImp::VelUIRecordingPaneImp;

  // The user changes the text: the field shows it and reports the change.
  void Type(const Uni16String& value);
  // Editing ends (focus lost inside the native field, or Return it consumed): an edit not yet
  // accepted is handed to the pane and accepted.
  void EndEditing();
  bool HasPendingEdit() const { return pendingEdit; }

  int acceptNotices = 0; // each DoValueFieldAccepted the pane sent
  bool pendingEdit = false;
};

class VelUIRecordingDataEntryImp : public VelUIRecordingTypingHalf, public VelUIPaneDataEntryImp {
public:
  explicit VelUIRecordingDataEntryImp(VelUIPane& pane) : VelUIRecordingTypingHalf(pane, "CreateDataEntryImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, bool secure) override;
  void SetSelection(int start, int end) override;
  void GetSelection(int& start, int& end) const override;
  void SetFontWeight(VelUITextFieldFontWeight weight) override { fontWeights.push_back(weight); }
  void Cut() override { calls.push_back("Cut"); }
  void Copy() override { calls.push_back("Copy"); }
  void Paste() override { calls.push_back("Paste"); }
  bool CanPaste() const override { return canPaste; }
  void DoValueFieldAccepted() override;
  int GetEditTextWhitespace() const override { return whitespace; }
  int GetEditTextFrameOutset() const override { return frameOutset; }

  std::vector<VelUIRecordingCreateCall> creates;
  bool secure = false;
  std::vector<std::pair<int, int>> selections; // each SetSelection
  int selectionStart = 0, selectionEnd = 0;
  std::vector<VelUITextFieldFontWeight> fontWeights;
  std::vector<std::string> calls;
  bool canPaste = false;
  int whitespace = 0;
  int frameOutset = 0;
};

class VelUIRecordingComboBoxImp : public VelUIRecordingTypingHalf, public VelUIPaneComboBoxImp {
public:
  explicit VelUIRecordingComboBoxImp(VelUIPane& pane) : VelUIRecordingTypingHalf(pane, "CreateComboBoxImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStringList(const std::vector<Uni16String>& list) override { stringLists.push_back(list); }
  void SetVisibleItemCount(int count) override { visibleItemCounts.push_back(count); }
  void DoValueFieldAccepted() override;
  // The strings shown now; none before the first list.
  std::vector<Uni16String> Shown() const { return stringLists.empty() ? std::vector<Uni16String>() : stringLists.back(); }

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<std::vector<Uni16String>> stringLists; // each SetStringList
  std::vector<int> visibleItemCounts;
};

class VelUIRecordingStaticTextImp : public VelUIRecordingPaneImp, public VelUIPaneStaticTextImp {
public:
  explicit VelUIRecordingStaticTextImp(VelUIPane& pane) : VelUIRecordingPaneImp(pane, "CreateStaticTextImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetTextTruncateMode(VelUITextTruncateMode mode) override;
  void SetTextAlignment(VelUITextAlignment value) override { alignment = value > 2 ? kTextAlignLeft : value; }
  void SetTextMultilined(bool value) override { multilined = value; }
  void SetTextSelectable(bool value) override { selectable = value; }
  void SetFontWeight(VelUITextFontWeight weight) override;
  // The text wrapped at 9 pixels a character, 18 pixels a line; -1 for no width.
  int GetHeightForWidth(int width) const override;

  std::vector<VelUIRecordingCreateCall> creates;
  VelUITextTruncateMode truncateMode = kTruncateNone;
  VelUITextAlignment alignment = kTextAlignLeft;
  bool multilined = false;
  bool selectable = false;
  bool bold = false;
  bool italic = false;
  std::vector<int> heightQueries; // each GetHeightForWidth width
};

class VelUIRecordingEditTextImp : public VelUIRecordingTypingHalf, public VelUIPaneEditTextImp {
public:
  explicit VelUIRecordingEditTextImp(VelUIPane& pane) : VelUIRecordingTypingHalf(pane, "CreateEditTextImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds, VelUITextWrapMode mode) override;
  void SetReadOnly(bool value) override { readOnlyCalls.push_back(value); }
  void SetSelection(int start, int end) override;
  void InsertText(const Uni16String& value) override { calls.push_back("InsertText"); inserted.push_back(value); }
  void Cut() override { calls.push_back("Cut"); }
  void Copy() override { calls.push_back("Copy"); }
  void Paste() override { calls.push_back("Paste"); }
  void GetSelection(int& start, int& end) const override;
  bool CanPaste() const override { return canPaste; }
  void InsertTextFromRTFFile(const VelSys::FileSpec&) override { calls.push_back("InsertTextFromRTFFile"); }
  void ShowFontDialog() override { calls.push_back("ShowFontDialog"); }

  std::vector<VelUIRecordingCreateCall> creates;
  VelUITextWrapMode wrap = kTextNoWrap;
  std::vector<bool> readOnlyCalls;
  int selectionStart = 0, selectionEnd = 0;
  std::vector<Uni16String> inserted;
  std::vector<std::string> calls;
  bool canPaste = false;
};

class VelUIRecordingSearchFieldImp : public VelUIRecordingTypingHalf, public VelUIPaneSearchFieldImp {
public:
  explicit VelUIRecordingSearchFieldImp(VelUIPane& pane) : VelUIRecordingTypingHalf(pane, "CreateSearchFieldImp", false) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetDescriptiveText(const Uni16String& value) override { descriptiveText = value; }
  void SetPrototypeText(const Uni16String& value) override { prototypeText = value; }
  void SetHasMenu(bool value) override { hasMenu = value; }
  void SelectAll() override { ++selectAllCalls; }

  std::vector<VelUIRecordingCreateCall> creates;
  int selectAllCalls = 0;
  Uni16String descriptiveText;
  Uni16String prototypeText;
  bool hasMenu = false;
};

} // namespace VelUI
