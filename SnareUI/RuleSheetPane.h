#pragma once
// The rule-sheet editor: a preset menu with a location icon, three tabs of the sheet's
// parameters and the list of its trapping rules. The pane owns a working copy of the sheet and
// tells its host by broadcasts: 'Rsch' after every edit, 'Tpch' after the whole sheet was
// replaced, 'Tphu' when its standard height may have changed. RuleSheetDialog wraps it in a
// modal dialog with TRAP and CANCEL.
#include "RuleSheet/RuleSheet.h"
#include "SnareUI/InkPane.h"
#include "SnareUI/RuleSheetDialogParameterID.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/FileSpec.h"
#include <boost/optional.hpp>
#include <functional>
#include <memory>

namespace VelUI {
class VelUIDrawingImage;
class VelUIPaneButton;
class VelUIPaneImage;
class VelUIPaneLayout;
class VelUIPaneListView;
class VelUIPaneTabs;
} // namespace VelUI

namespace SnareUI::RuleSheetUI {

class ColorAndShapePane;
class DistanceAndDirectionPane;
class ProcessingPane;
class RuleListModel;
class RuleSheetPresetMenu;

// Where a host keeps its own rule sheets.
struct RuleSheetFolderInfo {
  VelSys::FileSpec folder;
  const VelUI::VelUIDrawingImage* icon = nullptr; // not owned; null: the local icon
  Uni16String locationText;                        // empty: the folder's full path
  std::function<VelSys::FileSpec()> getInitialSheetFile;
  std::function<void(const VelSys::FileSpec&)> presetFileChanged;
};

// Makes, places and returns a button with the title; the host owns its layout.
using RuleSheetButtonFactory = std::function<VelUI::VelUIPaneButton*(const Uni16String&)>;

class RuleSheetPane : public VelUI::VelUIPaneContaining {
public:
  RuleSheetPane(VelUI::VelUIPane* parent, const boost::optional<RuleSheets::RuleSheet>& sheet, RuleSheetDialogFlags flags,
                RuleSheetButtonFactory buttonFactory, const boost::optional<RuleSheetFolderInfo>& folderInfo,
                ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute,
                const boost::optional<VelSys::FileSpec>& sharedFolder, SnareUI_InkPane::InkNameProvider inkNames);
  ~RuleSheetPane() override;

  const RuleSheets::RuleSheet& GetTicket() const { return mSheet; }
  // Replaces the sheet and says so ('Tpch'); a sheet equal to the shown one (names aside) only
  // gives its name and says nothing.
  void SetTicket(const RuleSheets::RuleSheet& sheet);
  void UpdateFromTicket();
  void UpdatePresetMenu();
  void UpdateMainLayout();
  void UpdateHeight();
  void RuleSheetChanged();
  static VelSys::FileSpec GetDefaultUserPresetsFolder();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The parts, for the host and for tests.
  RuleSheetPresetMenu* GetPresetMenu() const { return mPresetMenu; }
  VelUI::VelUIPaneImage* GetLocationImage() const { return mLocationImage; }
  VelUI::VelUIPaneTabs* GetTabs() const { return mTabs; }
  DistanceAndDirectionPane* GetDistanceAndDirectionPane() const { return mDistanceAndDirection; }
  ColorAndShapePane* GetColorAndShapePane() const { return mColorAndShape; }
  ProcessingPane* GetProcessingPane() const { return mProcessing; }
  VelUI::VelUIPaneListView* GetRuleList() const { return mRuleList; }
  bool IsRuleListShown() const;
  VelUI::VelUIPaneButton* GetAddRuleButton() const { return mAddRule; }
  VelUI::VelUIPaneButton* GetRemoveRuleButton() const { return mRemoveRule; }

protected:
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modal) override;

private:
  void RebuildList();
  void RefreshTabs();
  void OpenRuleEditor(const RuleSheets::Rule& rule);
  void RemoveSelectedRule();
  void SelectRow(int row);

  RuleSheets::RuleSheet mSheet;
  RuleSheetPresetMenu* mPresetMenu = nullptr;
  VelUI::VelUIPaneImage* mLocationImage = nullptr;
  VelUI::VelUIPaneTabs* mTabs = nullptr;
  DistanceAndDirectionPane* mDistanceAndDirection = nullptr;
  ColorAndShapePane* mColorAndShape = nullptr;
  ProcessingPane* mProcessing = nullptr;
  VelUI::VelUIPaneListView* mRuleList = nullptr;
  VelUI::VelUIPaneLayout* mRuleListLayout = nullptr; // owned by the main layout
  std::unique_ptr<RuleListModel> mRuleListModel;
  VelUI::VelUIPaneButton* mAddRule = nullptr;    // the host's
  VelUI::VelUIPaneButton* mRemoveRule = nullptr; // the host's
  SnareUI_InkPane::InkNameProvider mInkNames;
  bool mPresetMenuGuard = false;
  bool mListBatch = false;
  int mDragSource = -1;
  int mPresetMenuBatchDepth = 0;
  bool mAdding = false;
};

class RuleSheetDialog : public VelUI::VelUIYesNoWindow {
public:
  RuleSheetDialog(unsigned int layer, const boost::optional<RuleSheets::RuleSheet>& sheet, const Uni16String& documentTitle,
                  RuleSheetDialogFlags flags, const boost::optional<RuleSheetFolderInfo>& folderInfo,
                  ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute,
                  const boost::optional<VelSys::FileSpec>& baseFolder, SnareUI_InkPane::InkNameProvider inkNames);
  ~RuleSheetDialog() override;

  const RuleSheets::RuleSheet& GetTicket() const;
  RuleSheetPane* GetPane() const { return mPane; }
  static VelSys::FileSpec GetDefaultUserPresetsFolder();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  RuleSheetPane* mPane = nullptr;
};

} // namespace SnareUI::RuleSheetUI
