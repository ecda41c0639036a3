#include "SnareUI/RuleEditorWindow.h"
#include "SnareUI/PrintingMethod.h"
#include "SnareUI/RuleExceptionsList.h"
#include "SnareUI/SnareUILocalize.h"
#include "RuleSheet/RuleSheet.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneDynamicListView.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneYesNo.h"
#include "VelUI/Controls/VelUIRefusalLine.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelSys/FourCharCode.h"
#include <locale>
#include <sstream>

namespace SnareUI {

using RuleSheets::Ink;

namespace {

void ReplaceAll(Uni16String& text, const char* placeholder, const Uni16String& replacement)
{
  const Uni16String pattern = VelSys::Uni16StringFromUTF8(placeholder);
  for (std::size_t at = text.find(pattern); at != Uni16String::npos; at = text.find(pattern, at + replacement.size()))
    text.replace(at, pattern.size(), replacement);
}

} // namespace

Uni16String GetInkDescription(const Ink& ink)
{
  switch (ink.GetType()) {
  case Ink::Type::OpaqueInk: return Localize("RULERENDERER/OPAQUE INKS");
  case Ink::Type::Image: return Localize("RULERENDERER/IMAGES");
  case Ink::Type::Gradient: return Localize("RULERENDERER/GRADIENTS");
  case Ink::Type::EmptyBackground: return Localize("RULERENDERER/EMPTY BACKGROUND");
  case Ink::Type::RegistrationColor: return Localize("RULERENDERER/REGISTRATION COLOR");
  case Ink::Type::PrintingMethod: {
    Uni16String text = Localize("RULERENDERER/PRINTING METHOD __PRINTINGMETHOD__");
    ReplaceAll(text, "__PRINTINGMETHOD__", PrintingMethod::XMP2GUI(ink.GetPrintingMethod()));
    return text;
  }
  case Ink::Type::ProcessInk:
  case Ink::Type::SpotInk: break;
  default: return Localize("RULERENDERER/ANY COLOR");
  }
  const bool spot = ink.GetType() == Ink::Type::SpotInk;
  Uni16String inkTemplate = VelSys::Uni16StringFromUTF8("__INK__");
  Uni16String name;
  if ((spot && ink.GetSpotName() == VelSys::Uni16StringFromUTF8("*"))
      || (!spot && ink.GetProcessInkType() == Ink::ProcessInkType::Any)) {
    inkTemplate = Localize("RULERENDERER/ANY __INK__");
    name = Localize(spot ? "RULERENDERER/SPOT INK" : "RULERENDERER/PROCESS INK");
  }
  if (ink.GetDensity() > 0) {
    ReplaceAll(inkTemplate, "__INK__", VelSys::Uni16StringFromUTF8("__PERCENTAGE__ __INK__"));
    std::ostringstream narrow;
    narrow.imbue(std::locale::classic());
    narrow << ink.GetDensity() * 100.0;
    ReplaceAll(inkTemplate, "__PERCENTAGE__", VelSys::Uni16StringFromUTF8(narrow.str() + "%"));
  }
  if (ink.IsPure())
    ReplaceAll(inkTemplate, "__INK__", Localize("RULERENDERER/PURE __INK__"));
  if (name.empty()) {
    if (spot) {
      name = ink.GetSpotName();
    } else {
      const char* const processNames[] = {"RULERENDERER/CYAN", "RULERENDERER/MAGENTA", "RULERENDERER/YELLOW",
                                          "RULERENDERER/BLACK"};
      const int process = static_cast<int>(ink.GetProcessInkType());
      if (process >= 1 && process <= 4)
        name = Localize(processNames[process - 1]);
    }
  }
  ReplaceAll(inkTemplate, "__INK__", name);
  return inkTemplate;
}

Uni16String GetRuleDescription(const RuleSheets::Rule& rule)
{
  Uni16String text = Localize("RULERENDERER/__FROM_INK__ TO __TO_INK__");
  ReplaceAll(text, "__FROM_INK__", GetInkDescription(rule.GetFromInk()));
  ReplaceAll(text, "__TO_INK__", GetInkDescription(rule.GetToInk()));
  if (text.empty())
    return text;
  return VelSys::CreateUppercaseString(text.substr(0, 1)) + text.substr(1);
}

} // namespace SnareUI

namespace SnareUI::RuleSheetUI {

using VelSys::FourCC;

namespace {

constexpr unsigned long kAnswered = FourCC("ynca");
constexpr unsigned long kInkTypeChanged = FourCC("ITCh");
constexpr unsigned int kApplicationModalKind = 8;

VelUI::VelUILayout* Spacer(unsigned int width, unsigned int height)
{
  return new VelUI::VelUIAreaLayout(width, height);
}

} // namespace

// RuleEditorWindow

RuleEditorWindow::RuleEditorWindow(const RuleSheets::Rule& rule, unsigned int layer,
                                   SnareUI_InkPane::InkNameProvider inkNames)
    : VelUIWindow(layer, 0, nullptr), mRule(rule)
{
  SetText(Localize("RULE EDITOR"));
  VelUI::VelUIPane* root = GetWindowPane();

  auto* inks = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  inks->AddItem(Spacer(20, 20), 0);
  inks->AddItem(new VelUI::VelUITopAlignLayout(new VelUI::VelUIPaneLabel(root, 0u, Localize("FROM:")), 0,
                                               VelUI::kSizeHintStandard, VelUI::kSizeHintStandard),
                0);
  mFromInk = new SnareUI_InkPane::InkPane(mRule.GetFromInk(), root, inkNames);
  inks->AddItem(new VelUI::VelUITopAlignLayout(mFromInk, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard), 0);
  inks->AddItem(Spacer(10, 10), 1);
  inks->AddItem(new VelUI::VelUITopAlignLayout(new VelUI::VelUIPaneLabel(root, 0u, Localize("TO:")), 0,
                                               VelUI::kSizeHintStandard, VelUI::kSizeHintStandard),
                0);
  mToInk = new SnareUI_InkPane::InkPane(mRule.GetToInk(), root, inkNames);
  inks->AddItem(new VelUI::VelUITopAlignLayout(mToInk, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard), 0);
  inks->AddItem(Spacer(20, 20), 0);

  auto* factory = new ExceptionModelFactory;
  std::vector<RuleSheets::Exception> exceptions(mRule.ExceptionsBegin(), mRule.ExceptionsEnd());
  mExceptions = std::make_unique<ExceptionListModel>(exceptions.cbegin(), exceptions.cend(), factory);
  mExceptionsView = new VelUI::VelUIPaneDynamicListView(root, 0u);
  mExceptionsView->SetFactory(factory);
  mExceptionsView->SetRenderer(new ExceptionModelRenderer);
  mExceptionsView->SetModel(mExceptions.get());
  mExceptionsView->SetViewportStandardSize(200, 156);

  mButtons = new VelUI::VelUIPaneYesNo(root, 0u);
  mButtons->SetYesButton(Localize("OK"));
  mButtons->SetCancelButton(Localize("CANCEL"));
  auto* buttons = new VelUI::VelUIBorderLayout(0, 5);
  buttons->SetCenter(mButtons, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  buttons->SetLeft(Spacer(20, 20));
  buttons->SetRight(Spacer(20, 20));

  auto* window = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 0);
  window->AddItem(Spacer(20, 20), 0);
  window->AddItem(inks, 0);
  window->AddItem(Spacer(10, 10), 0);
  window->AddItem(new VelUI::VelUIPaneDivider(root, 0u, VelUI::VelUIPaneDivider::kHorizontal), 0,
                  VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  window->AddItem(mExceptionsView, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  window->AddItem(new VelUI::VelUIPaneDivider(root, 0u, VelUI::VelUIPaneDivider::kHorizontal), 0,
                  VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  window->AddItem(Spacer(10, 10), 0);
  // Why a field refused its text; a line high even while empty, so that the window keeps its size.
  mMessage = new VelUI::VelUIRefusalLine(root);
  mMessage->SetTextMultilined(false);
  mMessage->SetTruncateMode(VelUI::kTruncateEnd);
  mMessage->SetPrototypeText(std::string("M"));
  auto* message = new VelUI::VelUIBorderLayout(0, 0);
  message->SetCenter(mMessage, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  message->SetLeft(Spacer(20, 5));
  message->SetRight(Spacer(20, 5));
  window->AddItem(message, 0);
  window->AddItem(Spacer(5, 5), 0);
  window->AddItem(buttons, 0);
  window->AddItem(Spacer(20, 20), 0);
  root->SetLayout(window);

  // The row makes its buttons without identifiers, and the window finds its accept and reject
  // panes by theirs: without these Return and Escape pressed neither.
  mButtons->GetYesButton()->SetID(FourCC("okay"));
  mButtons->GetCancelButton()->SetID(FourCC("cncl"));
  SetAcceptPaneID(mButtons->GetYesButton()->GetID());
  SetRejectPaneID(mButtons->GetCancelButton()->GetID());
  mFromInk->AddListener(this);
  mToInk->AddListener(this);
  mButtons->AddListener(this);

  SetSize(540, 120);
  Resize();
  Place(nullptr);
  if (GetWindowKind() == kApplicationModalKind)
    mModalLoop = std::make_unique<VelUI::VelUIApplicationModalLoop>(this);
}

// The view still shows the rows: unbind it before the list goes.
RuleEditorWindow::~RuleEditorWindow()
{
  mModalLoop.reset();
  if (mRefusedRow)
    mRefusedRow->RemoveListener(this);
  mExceptionsView->SetModel(nullptr);
}

void RuleEditorWindow::EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal)
{
  mMessage->Refused(field, refusal);
  WatchRefusedRow(field);
}

void RuleEditorWindow::WatchRefusedRow(const VelUI::VelUIPane& field)
{
  const VelUI::VelUIModel* row = nullptr;
  for (const VelUI::VelUIPane* pane = &field; pane && !row; pane = pane->GetParent())
    if (const auto* exception = dynamic_cast<const ExceptionModelPane*>(pane))
      row = exception->GetModel();
  if (row == mRefusedRow)
    return;
  if (mRefusedRow)
    mRefusedRow->RemoveListener(this);
  mRefusedRow = row;
  if (mRefusedRow)
    mRefusedRow->AddListener(this);
}

void RuleEditorWindow::Resize()
{
  unsigned int width = 0;
  unsigned int height = 0;
  GetSize(width, height);
  unsigned int standardWidth = 0;
  unsigned int standardHeight = 0;
  GetWindowPane()->GetStandardSize(standardWidth, standardHeight);
  SetSize(std::max(width, standardWidth), standardHeight);
}

void RuleEditorWindow::ShowSelfAfter()
{
  VelUIWindow::ShowSelfAfter();
  if (mModalLoop)
    mModalLoop->StartModalLoop();
}

bool RuleEditorWindow::DoCloseSelf()
{
  const bool closes = VelUIWindow::DoCloseSelf();
  if (closes && mModalLoop)
    mModalLoop->QuitModalLoop();
  return closes;
}

bool RuleEditorWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                           VelSys::BroadcastParameter* parameter)
{
  if (message == VelUI::kModelDestroyedMessage && mRefusedRow && sender == mRefusedRow) {
    // The row removed: the line would speak of a field that no longer shows it.
    mRefusedRow = nullptr;
    mMessage->Clear();
  } else if (message == kInkTypeChanged
      && (sender == static_cast<const VelSys::Broadcaster*>(mFromInk)
          || sender == static_cast<const VelSys::Broadcaster*>(mToInk))) {
    Resize();
  } else if (message == kAnswered && sender == static_cast<const VelSys::Broadcaster*>(mButtons)) {
    auto* answer = dynamic_cast<VelSys::BroadcastSingleParameter<VelUI::ExtendedYesNoAnswers>*>(parameter);
    // The press that answers OK made a field refuse its text (leaving it, or Return in it): the
    // rule would lose what was typed there. The window stays, the field takes the focus.
    if (answer && static_cast<int>(answer->GetValue()) == kAnswerOK &&
        mMessage->StopsAnswer(mButtons->GetYesButton()->GetText()))
      return true;
    if (answer) {
      mAnswer = static_cast<int>(answer->GetValue());
      if (mAnswer == kAnswerOK) {
        mRule.SetFromInk(mFromInk->GetInk());
        mRule.SetToInk(mToInk->GetInk());
        std::vector<RuleSheets::Exception> exceptions;
        mExceptions->GetExceptions(exceptions);
        mRule.AssignExceptions(exceptions.begin(), exceptions.end());
      }
      if (DoClose())
        DelayedDelete();
      return true;
    }
  }
  return VelUIWindow::ListenToMessageSelf(sender, message, parameter);
}

// RuleListModel

namespace {

class RuleModel : public VelUI::VelUIModel {
public:
  explicit RuleModel(const RuleSheets::Rule& rule) : mRule(rule) {}
  const RuleSheets::Rule& GetRule() const { return mRule; }

private:
  RuleSheets::Rule mRule;
};

// A row of the rule list: the rule's sentence; a double click opens the rule editor on a copy.
class RuleModelPane : public VelUI::VelUIPaneContaining {
public:
  RuleModelPane(VelUI::VelUIPane* parent, VelUI::VelUIModalizableObjectNotifier* notifier,
                SnareUI_InkPane::InkNameProvider inkNames)
      : VelUIPaneContaining(parent, 0u), mNotifier(notifier), mInkNames(std::move(inkNames))
  {
    mText = new VelUI::VelUIPaneStaticText(this, 0u);
    auto* layout = new VelUI::VelUIBorderLayout(2, 5);
    layout->SetCenter(mText, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    layout->SetLeft(new VelUI::VelUIAreaLayout(3, 3));
    SetLayout(layout);
  }
  void Show(const RuleSheets::Rule& rule)
  {
    mRule = rule;
    mText->SetText(GetRuleDescription(mRule));
  }
  VelUI::VelUIPaneStaticText* GetTextPane() const { return mText; }

protected:
  void DoClickActionSelf(const ClickActionParameters& parameters) override
  {
    if (parameters.GetClickCount() != 2) {
      VelUIPaneContaining::DoClickActionSelf(parameters);
      return;
    }
    VelUI::VelUIWindow* window = GetWindow();
    if (window && window->GetWindowKind() == kApplicationModalKind) {
      auto* editor = new RuleEditorWindow(mRule, 0x308, mInkNames);
      VelUI::VelUIApplication::getGlobalApplicationHandle()->DoShowModalWindow(editor, mNotifier);
    } else if (window) {
      const auto [owner, layer] = VelUI::GetModalizableObjectAndLayer(window);
      auto* editor = new RuleEditorWindow(mRule, layer, mInkNames);
      owner->DoShowModalWindow(editor, mNotifier);
    }
  }

private:
  VelUI::VelUIPaneStaticText* mText = nullptr;
  VelUI::VelUIModalizableObjectNotifier* mNotifier;
  RuleSheets::Rule mRule;
  SnareUI_InkPane::InkNameProvider mInkNames;
};

} // namespace

RuleListModel::~RuleListModel() = default;

void RuleListModel::SetTicket(const RuleSheets::RuleSheet& sheet)
{
  Clear();
  for (auto rule = sheet.RulesBegin(); rule != sheet.RulesEnd(); ++rule)
    InsertItem(GetNumberOfItems(), new RuleModel(*rule));
  NotifyModelChanged();
}

const RuleSheets::Rule& RuleListModel::GetRule(int index) const
{
  return static_cast<const RuleModel*>(GetItem(index))->GetRule();
}

RuleModelRenderer::RuleModelRenderer(VelUI::VelUIModalizableObjectNotifier* notifier,
                                     SnareUI_InkPane::InkNameProvider inkNames)
    : mNotifier(notifier), mInkNames(std::move(inkNames))
{
}

RuleModelRenderer::~RuleModelRenderer() = default;

VelUI::VelUIPane* RuleModelRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  return new RuleModelPane(parent, mNotifier, mInkNames);
}

void RuleModelRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  auto* row = dynamic_cast<RuleModelPane*>(&pane);
  auto* rule = dynamic_cast<RuleModel*>(model);
  if (row && rule)
    row->Show(rule->GetRule());
}

} // namespace SnareUI::RuleSheetUI
