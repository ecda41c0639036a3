#pragma once
// The preflight controls window of the PostScript import step: the catalogue of controls as a
// tree, the chosen controls as a list (each with a lamp and a popup for its alert level),
// buttons that save, load and clear the list, and the step's report options. It works on a
// copy of the step's controls and writes them back on OK only.
#include "Activities/CruiseFilter.h"
#include "Activities/PSImportActivity.h"
#include "Framework/RowItemIds.h"
#include "Framework/SettingsDialog.h"
#include "StepKernel/Template.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUITreeModel.h"
#include "VelUI/Models/VelUITreeNode.h"

#include <memory>
#include <utility>
#include <vector>

class HalixCheckBox;
namespace Halix {
class PaneListView;
class TemplateButton;
} // namespace Halix
namespace StepKernel {
struct acteditpartyp;
}
namespace VelSys {
class FileSpec;
}
namespace VelUI {
class VelUIFileBrowser;
class VelUIListModelTransferHandler;
class VelUIPaneButton;
class VelUIPaneTreeView;
} // namespace VelUI

// One node of the catalogue: its control (none for the root) and its children.
class CruiseFilterModel : public VelUI::VelUIStringModel, public VelUI::VelUITreeNode {
public:
  explicit CruiseFilterModel(std::unique_ptr<VelCruise::FilterType> control);
  ~CruiseFilterModel() override;

  // The control's own (leaf) text; empty for the root.
  Uni16String GetString() const override;
  // The text cannot be edited.
  void SetString(const Uni16String&) override {}

  VelCruise::FilterType* GetControl() const { return mControl.get(); }
  // Depth first in child order: the first descendant whose control has the identifier.
  CruiseFilterModel* FindFilterModel(int id) const;

private:
  std::unique_ptr<VelCruise::FilterType> mControl;
};

// A row of the chosen controls; its text is the control's whole display text. A row read from
// the step keeps the record it was read from, so that OK writes back only what was edited.
class CruiseControlModel : public CruiseFilterModel {
public:
  using CruiseFilterModel::CruiseFilterModel;
  Uni16String GetString() const override;

  // The row read as `record`, the `position`-th of the step's list.
  void SetRead(const PWSRecord& record, int position);
  // The row's record: for a row read, the record read with the fields whose value the operator
  // changed; for a new row, its control's fields.
  PWSRecord GetRecord() const;
  // The position in the step's list of the record read; -1 for a new row.
  int GetReadPosition() const { return mReadPosition; }

private:
  PWSRecord mRead;
  PWSRecord mShown; // what the control, as made from mRead, writes
  int mReadPosition = -1;
};

// The catalogue: the seven categories under a hidden root.
class CruiseTreeModel : public VelUI::VelUITreeModel {
public:
  CruiseTreeModel();
  ~CruiseTreeModel() override;

  VelUI::VelUIModel* GetRootItem() const override { return mRoot.get(); }
  int GetNumberOfChildren(VelUI::VelUIModel* item) const override;
  VelUI::VelUIModel* GetChildItem(VelUI::VelUIModel* item, int index) const override;
  bool IsLeaf(VelUI::VelUIModel* item) const override;

  CruiseFilterModel* GetRootFilterItem() const { return mRoot.get(); }
  CruiseFilterModel* FindFilterModel(int id) const { return mRoot->FindFilterModel(id); }

private:
  void AddFilterCategory(int id);
  void BuildCategory(CruiseFilterModel& node, int id);

  std::unique_ptr<CruiseFilterModel> mRoot;
};

// OK writes the chosen controls into the step, and marks it changed when they differ from the
// step's; any other close (Cancel, Escape, the close box) leaves the step as it was, the report
// options included.
class CruiseSetupWindow : public SettingsDialog {
public:
  explicit CruiseSetupWindow(PagoraProcessor::PSImportActivity& activity);
  ~CruiseSetupWindow() override;

  // Fills the list from the step's controls; controls without a text key are not shown but kept
  // until the list is cleared or loaded from a file.
  void LoadControls();
  // Adds a copy of the node's control at `index` (-1: the end), after asking for its value or
  // name; a control already listed with the same text is not added again.
  void AddFilter(const CruiseFilterModel* node, int index);
  // Removes the selected row.
  void DeleteFilter();
  // Asks for the control's value or name; false when the operator cancelled.
  bool ChangeValue(VelCruise::FilterType* control);
  // The controls file; each answers false after telling the operator what failed.
  bool SaveFilters(const VelSys::FileSpec& file) const;
  bool LoadFilters(const VelSys::FileSpec& file);

  CruiseTreeModel& GetTreeModel() const { return *mTreeModel; }
  VelUI::VelUIDefaultListModel& GetListModel() const { return *mListModel; }
  VelUI::VelUIPaneTreeView* GetTreeView() const { return mTreeView; }
  Halix::PaneListView* GetListView() const { return mListView; }
  HalixCheckBox* GetSaveReportBox() const { return mSaveReport; }
  Halix::TemplateButton* GetReportTemplateButton() const { return mReportTemplate; }
  VelUI::VelUIPaneButton* GetSaveButton() const { return mSaveButton; }
  VelUI::VelUIPaneButton* GetLoadButton() const { return mLoadButton; }
  VelUI::VelUIPaneButton* GetClearButton() const { return mClearButton; }
  // What the list answers to data dragged onto it (owned by the list).
  VelUI::VelUIListModelTransferHandler* GetListTransferHandler() const { return mListHandler; }
  // The control of a row; null outside the list.
  VelCruise::FilterType* GetControl(int row) const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  void HandleEvent(VelUI::VelUIEvent& event) override;

  class ControlPane;

protected:
  void YesSelf() override;
  void RestoreSelf() override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override;

private:
  class CruiseTreeModelTransferHandler;
  class CruiseListModelHandler;
  class ControlModelRenderer;

  void OpenSaveDialog();
  void OpenLoadDialog();
  void ClearControls();
  bool ListHasFocus() const;

  PagoraProcessor::PSImportActivity& mActivity;
  PagoraProcessor::PSImportActivity::CruiseList& mCruiseList;
  std::vector<PWSRecord> mBackup;
  int32_t mSaveReportAtOpening = 0;
  StepKernel::Template mReportTemplateAtOpening;
  std::unique_ptr<CruiseTreeModel> mTreeModel;
  std::unique_ptr<VelUI::VelUIDefaultListModel> mListModel;
  // The stored control each row was read as; rows added or loaded from a file are new.
  PagoraProcessor::RowItemIds mItemIds;
  // Records no row can show (a control the catalogue does not know), each with the read position
  // of the row it followed (-1: none); OK writes them back after that row, or the one before.
  std::vector<std::pair<PWSRecord, int>> mUnshown;
  VelUI::VelUIPaneTreeView* mTreeView = nullptr; // the panes are owned by the pane tree
  Halix::PaneListView* mListView = nullptr;
  HalixCheckBox* mSaveReport = nullptr;
  Halix::TemplateButton* mReportTemplate = nullptr;
  VelUI::VelUIPaneButton* mSaveButton = nullptr;
  VelUI::VelUIPaneButton* mLoadButton = nullptr;
  VelUI::VelUIPaneButton* mClearButton = nullptr;
  VelUI::VelUIListModelTransferHandler* mListHandler = nullptr;
  VelUI::VelUIFileBrowser* mSaveBrowser = nullptr;
  VelUI::VelUIFileBrowser* mOpenBrowser = nullptr;
};

namespace Halix {

// A new window for the step, built but not shown; the caller shows it modally.
CruiseSetupWindow* CreateCruiseSetupWindow(PagoraProcessor::PSImportActivity& activity,
                                           const StepKernel::acteditpartyp* edit);

} // namespace Halix
