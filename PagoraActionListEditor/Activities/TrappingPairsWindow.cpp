/*
 * Lists trapping pairs as rows of three colour swatches and turns list, button and double-click
 * messages into edits of the list parameter. Row i stands for pair i and its model points at that
 * pair's element, so list and rows have to change together: adding and removing touch one row,
 * while loading and merging rebuild the rows through Synchronize. Reads take the const access of
 * the parameter, changes the non-const one or ModifyPair. File work has two steps: Browse puts a
 * browser into a slot, and DoCloseModalWindowSelf tells by that slot what to do with the chosen
 * file.
 */
#include "Activities/TrappingPairsWindow.h"

#include "Activities/TrappingSeparationsWindow.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"

#include <string>
#include <utility>

namespace Halix {

using VelSys::FourCC;

// The colour is read from the list's element at each call and not kept in the row, so a changed
// pair needs only a notification to show its new colours.
VelUI::VelUIRGBColor TrapPairModel::GetFromColor() const
{
  return SwatchColor(mElement->getPair().getFromColor());
}

VelUI::VelUIRGBColor TrapPairModel::GetToColor() const
{
  return SwatchColor(mElement->getPair().getToColor());
}

VelUI::VelUIRGBColor TrapPairModel::GetMixColor() const
{
  return SwatchColor(mElement->getPair().getMixColor());
}

namespace {

// One swatch of a row: column 0 FROM, 1 TO, 2 MIX.
class TrapPairPane : public VelUI::VelUIPaneContaining {
public:
  TrapPairPane(int column, VelUI::VelUIPane* parent) : VelUIPaneContaining(parent, 0u), mColumn(column)
  {
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    mSwatch = new VelUI::VelUIPaneColorPatch(this, 0u);
    mSwatch->SetSize(16, 16);
    mSwatch->SetBorderWidth(1);
    box->AddItem(mSwatch, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(box);
  }
  // Also called with null; the swatch then keeps the colour it had, as there is no pair to ask.
  void UpdateInfo(TrapPairModel* model)
  {
    mModel = model;
    if (!model)
      return;
    switch (mColumn) {
    case 0: mSwatch->SetColor(model->GetFromColor()); break;
    case 1: mSwatch->SetColor(model->GetToColor()); break;
    case 2: mSwatch->SetColor(model->GetMixColor()); break;
    default: break;
    }
  }
  VelUI::VelUIPaneColorPatch* GetSwatch() const { return mSwatch; }

private:
  int mColumn;
  TrapPairModel* mModel = nullptr;
  VelUI::VelUIPaneColorPatch* mSwatch = nullptr;
};

class TrapPairRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit TrapPairRenderer(int column) : mColumn(column) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new TrapPairPane(mColumn, parent); }
  // The static cast holds because CreatePane makes nothing but TrapPairPane. A model of another
  // type becomes null in the dynamic cast, which UpdateInfo accepts.
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    static_cast<TrapPairPane&>(pane).UpdateInfo(dynamic_cast<TrapPairModel*>(model));
  }

private:
  int mColumn;
};

} // namespace

TrappingPairsWindow::TrappingPairsWindow(PagoraProcessor::TrappingActivity::TrappingPairListProperty& pairs)
    : VelUIYesNoWindow(4872, FourCC("TrPr"), FourCC("TrPr"), nullptr),
      mRows(std::make_unique<VelUI::VelUIDefaultListModel>()), mPairs(pairs)
{
  // The localized titles and button texts below are looked up between this push and the pop near
  // the end, so new texts of this window belong between the two.
  PushLocalizationSetup(FourCC("TrPr"), "PagoraProcessorUI");
  SetText(GetLocalizedStringAsUni16String("TRAPPING PAIRS"));
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mListPane = new DynamicListPane(GetWindowPane(), true, nullptr);
  PaneListView& view = *mListPane->GetListView();
  view.SetFocusFrameEnabled(false);
  view.SetShowHeader(true);
  view.SetNumberOfColumns(3);
  const char* const titles[] = {"FROM", "TO", "MIX"};
  for (int column = 0; column < 3; ++column) {
    view.SetColumnProportion(column, 0);
    view.SetColumnSelectable(column, false);
    view.SetColumnMinimumWidth(column, 75);
    view.SetRenderer(column, new TrapPairRenderer(column));
    view.SetColumnName(column, GetLocalizedStringAsUni16String(titles[column]));
  }
  view.SetViewportStandardSize(250, static_cast<unsigned int>(8 * view.GetRowHeight()));
  mListPane->AddListener(this);
  // Removal is done in ListenToMessageSelf, which has to delete the pair from the list as well as
  // its row.
  mListPane->mDeleteInModel = false;
  mListPane->SetListModel(mRows.get());
  box->AddItem(mListPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  auto* buttons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  // Each pair holds the address of a button member and its text key, so the loop fills mSave,
  // mLoad and mMerge themselves. ListenToMessageSelf later compares senders with these members.
  for (auto [button, key] : {std::pair{&mSave, "SAVE"}, std::pair{&mLoad, "LOAD"}, std::pair{&mMerge, "MERGE"}}) {
    *button = new VelUI::VelUIPaneButton(GetWindowPane(), 0, GetLocalizedStringAsUni16String(key));
    (*button)->AddListener(this);
    buttons->AddItem(*button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  box->AddItem(buttons, 0);
  SetContent(box);
  SetYesButton(VelSys::Localization::GetString("OK", std::string(), std::string()), true);
  GetWindowPane()->UpdateGeometry();
  Pack();
  Place(nullptr);
  PopLocalizationSetup();
  Synchronize();
}

TrappingPairsWindow::~TrappingPairsWindow()
{
  // mRows is destroyed right after this body and before the base class part of the window, so the
  // list pane must let go of the model first.
  mListPane->SetListModel(nullptr);
}

void TrappingPairsWindow::OpenModal()
{
  VelUI::VelUIApplication::getGlobalApplicationHandle()->DoShowModalWindow(this);
}

// Rebuilds the rows from the list, in list order, so that a row number can serve as a pair index.
// It is needed whenever elements may have been replaced, since the old rows point at the old
// elements.
void TrappingPairsWindow::Synchronize()
{
  mRows->BeginAction();
  mRows->Clear();
  const TrappingPairs::TrappingPairList& pairs = std::as_const(mPairs).GetPairs();
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(pairs.size());
  for (unsigned long i = 0; i < pairs.size(); ++i)
    rows.push_back(new TrapPairModel(&pairs.at(i)));
  mRows->InsertItems(0, rows);
  mRows->EndAction();
}

void TrappingPairsWindow::EditSeparations(int index)
{
  const TrappingPairs::TrappingPairList& pairs = std::as_const(mPairs).GetPairs();
  // The index comes from a broadcast, so it is checked against the list before it is used; a
  // negative one is caught before the cast to unsigned.
  if (index < 0 || static_cast<unsigned long>(index) >= pairs.size())
    return;
  auto* window = new TrappingSeparationsWindow(pairs.at(static_cast<unsigned long>(index)).getPair());
  window->OpenModal();
  // The separations window works on its own copy, so with another answer than yes nothing has to
  // be undone here.
  if (window->GetAnswer() == VelUI::kAnswerYes) {
    mPairs.ModifyPair(static_cast<unsigned long>(index), window->GetPair());
    // The row model stays and is only told of the change, so its element pointer must still be
    // good after ModifyPair.
    mRows->GetItem(index)->NotifyModelChanged();
    mRows->NotifyItemsUpdated(index, index);
  }
}

void TrappingPairsWindow::Browse(bool save, VelUI::VelUIFileBrowser*& slot)
{
  // Kept before it shows: the result may arrive before the show returns.
  auto* browser = slot = new VelUI::VelUIFileBrowser(FourCC("TrPr"));
  // Load and merge share the prompt for opening; which of the two was meant is known only from the
  // slot the browser was stored in.
  const Uni16String prompt = VelSys::Localization::GetString(
      save ? "TrPr/wind/SAVE TRAP DEFINITIONS" : "TrPr/wind/LOAD TRAP DEFINITIONS", "PagoraProcessorUI", std::string());
  if (save)
    browser->ShowDialogToChooseFileForSave(prompt.c_str(), VelSys::FileSpec(), this, nullptr);
  else
    browser->ShowDialogToChooseFilesForOpen(prompt.c_str(), VelSys::FileSpec(), this, nullptr);
}

bool TrappingPairsWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  if (sender == static_cast<const VelSys::Broadcaster*>(mListPane)) {
    if (message == kDynamicListAddMessage) {
      TrappingPairs::TrappingPairList& pairs = mPairs.GetPairs();
      pairs.addDefaultEntry();
      // The new pair is the last element and its row goes to the end as well: with three pairs
      // before, both get index 3.
      mRows->InsertItem(mRows->GetNumberOfItems(), new TrapPairModel(&pairs.at(pairs.size() - 1)));
      return true;
    }
    if (message == kDynamicListRemoveMessage) {
      VelUI::VelUIListSelection* selection = mListPane->GetListView()->GetSelection();
      if (selection && !selection->IsEmpty()) {
        const int row = *selection->Begin();
        // Pair and row are removed under the same index, and only the first selected row is taken.
        // A row number outside the list leaves both sides alone.
        if (row >= 0 && static_cast<unsigned long>(row) < std::as_const(mPairs).GetPairs().size()) {
          mPairs.GetPairs().DeleteEntry(static_cast<unsigned long>(row));
          delete mRows->ExtractItem(row);
        }
      }
      return true;
    }
    // Unlike add and remove, a double click is passed on to the base class after the editing.
    if (message == kDynamicListDoubleClickMessage) {
      if (auto* index = dynamic_cast<VelSys::BroadcastSingleParameter<int>*>(parameter))
        EditSeparations(index->GetValue());
    }
  } else if (message == FourCC("phit")) {
    // Each browser returns once it closed; its result arrives in DoCloseModalWindowSelf.
    if (sender == static_cast<const VelSys::Broadcaster*>(mSave))
      Browse(true, mSaveBrowser);
    else if (sender == static_cast<const VelSys::Broadcaster*>(mLoad))
      Browse(false, mLoadBrowser);
    else if (sender == static_cast<const VelSys::Broadcaster*>(mMerge))
      Browse(false, mMergeBrowser);
  }
  return VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

void TrappingPairsWindow::DoCloseModalWindowSelf(VelUI::VelUIModalizerObject* modal)
{
  VelUIYesNoWindow::DoCloseModalWindowSelf(modal);
  auto* browser = dynamic_cast<VelUI::VelUIFileBrowser*>(modal);
  // Other modal objects can close here too; the cast gives null for those that are no file
  // browser, and a browser in none of the slots is not this window's.
  if (!browser || (browser != mSaveBrowser && browser != mLoadBrowser && browser != mMergeBrowser))
    return;
  VelSys::FileSpec chosen;
  // The file is asked for only if the browser ended with a choice. Without one the code still goes
  // on to the end, where the slot is cleared and the browser deleted.
  const bool picked = browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0);
  if (picked && browser == mSaveBrowser) {
    std::as_const(mPairs).GetPairs().saveAsXML(chosen);
  } else if (picked) {
    // A file that cannot be used leaves the list as it was; the model tells the operator why.
    mRows->BeginAction();
    if (browser == mLoadBrowser)
      mPairs.GetPairs().loadFromXML(chosen);
    else
      mPairs.GetPairs().mergeFromXML(chosen);
    // The rows still point at elements from before the file was read, so they are rebuilt before
    // the outer action ends. Synchronize opens an action of its own inside this one.
    Synchronize();
    mRows->EndAction();
  }
  (browser == mSaveBrowser ? mSaveBrowser : browser == mLoadBrowser ? mLoadBrowser : mMergeBrowser) = nullptr;
  // The browser may still be running its show call further up the stack, so it is not deleted on
  // the spot.
  browser->DelayedDelete();
}

} // namespace Halix
