#pragma once
// The trapping pairs of a classic trapping step, listed with their FROM, TO and MIX swatches in
// a modal window that edits the step's list in place: add, remove, edit the separations of a
// pair (double click), and save, load or merge a trapping-pair file. Each change goes through
// the list parameter, which so knows what was touched.
#include "Activities/TrappingActivity.h"
#include "Activities/TrappingPairs.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"

#include <memory>

namespace VelUI {
class VelUIFileBrowser;
class VelUIPaneButton;
class VelUIRGBColor;
} // namespace VelUI

namespace Halix {

class DynamicListPane;

class TrapPairModel : public VelUI::VelUIModel {
public:
  explicit TrapPairModel(const TrappingPairs::TrappingPairElement* element) : mElement(element) {}
  VelUI::VelUIRGBColor GetFromColor() const;
  VelUI::VelUIRGBColor GetToColor() const;
  VelUI::VelUIRGBColor GetMixColor() const;

private:
  const TrappingPairs::TrappingPairElement* mElement; // the list's
};

class TrappingPairsWindow : public VelUI::VelUIYesNoWindow {
public:
  // `pairs` outlives the window and is edited in place.
  explicit TrappingPairsWindow(PagoraProcessor::TrappingActivity::TrappingPairListProperty& pairs);
  ~TrappingPairsWindow() override;

  // Shows the window for the application and returns when it closed.
  void OpenModal();
  void Synchronize();
  DynamicListPane* GetListPane() const { return mListPane; }
  VelUI::VelUIPaneButton* GetSaveButton() const { return mSave; }
  VelUI::VelUIPaneButton* GetLoadButton() const { return mLoad; }
  VelUI::VelUIPaneButton* GetMergeButton() const { return mMerge; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoCloseModalWindowSelf(VelUI::VelUIModalizerObject* modal) override;

private:
  void EditSeparations(int index);
  void Browse(bool save, VelUI::VelUIFileBrowser*& slot);

  std::unique_ptr<VelUI::VelUIDefaultListModel> mRows;
  DynamicListPane* mListPane = nullptr;
  VelUI::VelUIPaneButton* mSave = nullptr;
  VelUI::VelUIPaneButton* mLoad = nullptr;
  VelUI::VelUIPaneButton* mMerge = nullptr;
  VelUI::VelUIFileBrowser* mSaveBrowser = nullptr;
  VelUI::VelUIFileBrowser* mLoadBrowser = nullptr;
  VelUI::VelUIFileBrowser* mMergeBrowser = nullptr;
  PagoraProcessor::TrappingActivity::TrappingPairListProperty& mPairs;
};

} // namespace Halix
