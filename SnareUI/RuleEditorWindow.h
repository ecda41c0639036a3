#pragma once
// The modal window in which the operator edits one trapping rule (its two inks and its
// exceptions), and the rule list of the rule-sheet editor, whose rows describe each rule in a
// sentence and open the window on a double click. The window edits its own copy of the rule and
// never touches the sheet: the opener reads the answer and the rule once the window has closed.
#include "RuleSheet/Rule.h"
#include "SnareUI/InkPane.h"
#include "VelUI/Core/VelUIEditRefusal.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include <memory>

namespace RuleSheets {
class RuleSheet;
}
namespace VelUI {
class VelUIApplicationModalLoop;
class VelUIModalizableObjectNotifier;
class VelUIPaneDynamicListView;
class VelUIRefusalLine;
class VelUIPaneYesNo;
} // namespace VelUI

namespace SnareUI {

// "Any color to cyan", built from the localised phrases of the rule list.
Uni16String GetRuleDescription(const RuleSheets::Rule& rule);
Uni16String GetInkDescription(const RuleSheets::Ink& ink);

} // namespace SnareUI

namespace SnareUI::RuleSheetUI {

class ExceptionListModel;

// A text one of its fields refuses is said on the line above the buttons; OK (a click or Return)
// that makes the field refuse its text is stopped there: the window stays open and the field
// keeps the focus, so the typing is put right rather than lost.
class RuleEditorWindow : public VelUI::VelUIWindow, public VelUI::VelUIEditRefusalListener {
public:
  // The answers: OK, or Cancel (also when the window closed without a button).
  static constexpr int kAnswerOK = 0;
  static constexpr int kAnswerCancel = 2;

  // `layer` is the window-layer word; kind 8 runs the window's own application-modal loop.
  RuleEditorWindow(const RuleSheets::Rule& rule, unsigned int layer, SnareUI_InkPane::InkNameProvider inkNames);
  ~RuleEditorWindow() override;

  const RuleSheets::Rule& GetRule() const { return mRule; }
  int GetAnswer() const { return mAnswer; }
  bool HasModalLoop() const { return mModalLoop != nullptr; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // VelUIEditRefusalListener: the line says why until the field is typed in again, or until the
  // exception row that holds the field is removed.
  void EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal) override;

  SnareUI_InkPane::InkPane* GetFromInkPane() const { return mFromInk; }
  SnareUI_InkPane::InkPane* GetToInkPane() const { return mToInk; }
  VelUI::VelUIPaneDynamicListView* GetExceptionsView() const { return mExceptionsView; }
  VelUI::VelUIPaneYesNo* GetButtons() const { return mButtons; }
  VelUI::VelUIRefusalLine* GetMessageLine() const { return mMessage; }

protected:
  void ShowSelfAfter() override;
  bool DoCloseSelf() override;

private:
  void Resize();
  // Listens to the row model whose field refused (null for an ink's field), and to it alone.
  void WatchRefusedRow(const VelUI::VelUIPane& field);

  RuleSheets::Rule mRule;
  int mAnswer = kAnswerCancel;
  SnareUI_InkPane::InkPane* mFromInk = nullptr;
  SnareUI_InkPane::InkPane* mToInk = nullptr;
  std::unique_ptr<ExceptionListModel> mExceptions;
  VelUI::VelUIPaneDynamicListView* mExceptionsView = nullptr;
  VelUI::VelUIPaneYesNo* mButtons = nullptr;
  VelUI::VelUIRefusalLine* mMessage = nullptr;
  const VelUI::VelUIModel* mRefusedRow = nullptr; // listened to while it lives
  std::unique_ptr<VelUI::VelUIApplicationModalLoop> mModalLoop;
};

// The sheet's rules, one row model (a copy of the rule) per rule.
class RuleListModel : public VelUI::VelUIDefaultListModel {
public:
  RuleListModel() = default;
  ~RuleListModel() override;
  void SetTicket(const RuleSheets::RuleSheet& sheet);
  // The rule of row `index`.
  const RuleSheets::Rule& GetRule(int index) const;
};

class RuleModelRenderer : public VelUI::VelUIModelRenderer {
public:
  // `notifier` (not owned) hears when a rule editor opened from a row closes.
  RuleModelRenderer(VelUI::VelUIModalizableObjectNotifier* notifier, SnareUI_InkPane::InkNameProvider inkNames);
  ~RuleModelRenderer() override;
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  VelUI::VelUIModalizableObjectNotifier* mNotifier;
  SnareUI_InkPane::InkNameProvider mInkNames;
};

} // namespace SnareUI::RuleSheetUI
