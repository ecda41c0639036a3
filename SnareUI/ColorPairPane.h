#pragma once
// The review pane of colour pairs: the pairs a trapping run found, one row per pair with its
// hits below, in seven columns, with a button bar, a status line and a warning strip. A host
// embeds it, hands it its colour-pair list and offers its services (loading and saving pairs,
// re-running the trapping, zooming, sessions) through callbacks; each service is offered only
// while its callback is set. The list belongs to the host and must outlive the pane or be
// replaced first.
#include "SnareUI/ColorPairTreeAdapters.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/Flags.h"
#include <boost/optional.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VelUI {
class VelUIEvent;
class VelUIMenu;
class VelUIMenuItem;
class VelUIPaneImagePushButton;
class VelUIPaneImageToggleButton;
class VelUIPaneImageMenuButton;
class VelUIPaneLayout;
class VelUIPaneStaticText;
class VelUIPaneTreeView;
class VelUIPopupMenu;
} // namespace VelUI

namespace SnareUI::ColorPairsUI {

class WarningPane;

// The optional columns; HITS, PAIR and TRAP are always shown.
enum class ColorPairPaneColumnBits : uint32_t {
  Distance = 1,
  Shape = 2,
  Intensity = 4,
  PullbackInk = 8,
};
// The view options.
enum class ColorPairPaneContentBits : uint32_t {
  AllColorPairs = 1,   // clear: only pairs with a regular, pull-back or knockout trap
  UnselectedPairs = 2, // clear: only selected hits and the pairs that hold them
  IndirectPairs = 4,   // clear: no indirect hits, nor pairs that have only those
};
using ColumnFlags = VelSys::Core::Flags<ColorPairPaneColumnBits>;
using ContentFlags = VelSys::Core::Flags<ColorPairPaneContentBits>;

// The column indices and the commands of the action menu.
enum ColorPairColumn : int { kHitsColumn, kPairColumn, kTrapColumn, kDistanceColumn, kShapeColumn, kIntensityColumn, kPullbackInkColumn };

class ColorPairPane : public VelUI::VelUIPaneContaining {
public:
  using CanFunction = std::function<bool()>;
  using LoadFunction = std::function<bool(ChromaDuoLib::ColorPairs::ColorPairListModel** model, bool& keep,
                                          std::string& sessionID, std::vector<std::string>& sessionIDs)>;
  using ActionFunction = std::function<void()>;
  using SessionSwitchFunction = std::function<void(const std::string& sessionID)>;
  using SessionRenameFunction = std::function<void(const std::string& currentID, const std::string& newID)>;
  using TrapToolPredicate = std::function<bool(ChromaDuoLib::ColorPairs::EdgeModel*)>;

  ColorPairPane(VelUI::VelUIPane* parent, const ColumnFlags& columns);
  ~ColorPairPane() override;

  // Binding and view options.
  void SetModel(ChromaDuoLib::ColorPairs::ColorPairListModel* model, const std::string& sessionID,
                const boost::optional<std::vector<std::string>>& sessionIDs);
  ChromaDuoLib::ColorPairs::ColorPairListModel* GetModel() const { return mList; }
  ColorPairListTreeAdapter* GetTreeAdapter() const { return mTree.get(); }
  void SetDocumentModified(bool modified);
  bool IsDocumentModifiedShown() const;
  ColumnFlags GetVisibleColumns() const;
  ContentFlags GetViewOptions() const { return ContentFlags(mViewOptions); }
  void SetViewOptions(const ContentFlags& options);
  void ToggleHideUnselectedColorPairs();
  void ToggleHideIndirectColorPairs();
  void ScrollToSelection();
  void SetRenderColorPairPatchCallback(PatchCallback callback);

  // Filtering, numbering and editing of hits.
  int GetHitCount(const ColorPairModelAdapter* pairRow) const;
  int GetIndex(const EdgeModelAdapter* hitRow) const;
  bool IgnoreChangeInfo(const EdgeModelAdapter* hitRow) const;
  void UpdateFilterMaps();
  void UpdateFilter();
  void SetTrapToolSelectionPredicate(TrapToolPredicate predicate);
  void ResetTrapToolSelectionPredicate();
  void SetSelected(VelUI::VelUIModel* row);
  void CopySelectionInfoFromModel();
  void UpdateColorPairModelSelectionFromVelUISelection();
  void ModifySelectedEdges(const std::function<void(ChromaDuoLib::ColorPairs::ColorPairModel&)>& modifier);
  void ModifyTrapProperty(const ChromaDuoLib::ColorPairs::Property& key, bool on);
  void ModifyTrapDistance(const double& distance);
  void ModifyShapeProperty(VelUI::VelUIModel* row, const ChromaDuoLib::ColorPairs::Property& key, int value);
  void ModifyIntensity(const double& opacity);
  void ModifyPullbackInk(VelUI::VelUIModel* row, const std::string& ink);
  static void SwapDirection(ChromaDuoLib::ColorPairs::ColorPairModel& pair);

  // Host callbacks; an empty one means the service is not offered.
  void SetCanLoadColorPairsFunction(CanFunction f) { mCanLoad = std::move(f); }
  void SetLoadColorPairsFunction(LoadFunction f) { mLoad = std::move(f); }
  void SetCanSaveColorPairsFunction(CanFunction f) { mCanSave = std::move(f); }
  void SetSaveColorPairsFunction(CanFunction f) { mSave = std::move(f); }
  void SetUpdateTrapsFunction(ActionFunction f);
  void SetZoomToSelectionFunction(ActionFunction f);
  void SetOpenTrapHighlightColorPreferencesFunction(ActionFunction f) { mHighlightColor = std::move(f); }
  void SetHandleSessionSwitchByUserFunction(SessionSwitchFunction f) { mSessionSwitch = std::move(f); }
  void SetHandleSessionsClearByUserFunction(ActionFunction f) { mSessionsClear = std::move(f); }
  void SetHandleSessionRenameFunction(SessionRenameFunction f) { mSessionRename = std::move(f); }
  void SetSessionIDs(const std::vector<std::string>& ids);
  const std::vector<std::string>& GetSessionIDs() const { return mSessionIDs; }
  const std::string& GetCurrentSessionID() const { return mSessionID; }
  bool IsZoomToSelectedHitsActive() const { return mZoom && mZoomActive; }
  void SetZoomToSelectedHits(bool on);
  void UpdateUpdateTrapsButtonEnabledState();

  // The action menu as it would open now (the caller owns it), and the command of one of its items.
  std::unique_ptr<VelUI::VelUIPopupMenu> BuildActionMenu();
  void FillActionMenu(VelUI::VelUIMenu& menu);
  void ExecuteActionMenuItem(VelUI::VelUIMenuItem* item);

  // Parts, for the host and for tests.
  VelUI::VelUIPaneTreeView* GetTreeView() const { return mView; }
  VelUI::VelUIPaneImagePushButton* GetUpdateTrapsButton() const { return mUpdateTraps; }
  VelUI::VelUIPaneImagePushButton* GetSwapDirectionButton() const { return mSwapDirection; }
  VelUI::VelUIPaneImageToggleButton* GetZoomButton() const { return mZoomButton; }
  VelUI::VelUIPaneImageToggleButton* GetHideUnselectedButton() const { return mHideUnselected; }
  VelUI::VelUIPaneImageMenuButton* GetActionMenuButton() const { return mActionMenu; }
  VelUI::VelUIPaneStaticText* GetStatusLine() const { return mStatus; }
  WarningPane* GetWarningPane() const { return mWarning; }
  // How often the filter maps and the filter were rebuilt (they are costly on large lists).
  int GetFilterMapBuildCount() const { return mFilterMapBuilds; }
  int GetFilterBuildCount() const { return mFilterBuilds; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* closed) override;

private:
  bool Has(ColorPairPaneContentBits bit) const { return (mViewOptions & static_cast<uint32_t>(bit)) != 0; }
  void Flip(ColorPairPaneContentBits bit) { mViewOptions ^= static_cast<uint32_t>(bit); }
  bool UsesOwnCounts() const;
  void RebuildFilterMapsAndFilter();
  void TreeSelectionChanged();
  void UpdateStatusLine();
  void ResumeTreeSelectionListening(VelUI::VelUIEvent& event);
  void Load();
  void Save();
  void AskToClearSessions();
  void AskForNewSessionName();
  void ShowAlert(const char* key);
  void ToggleColumn(int column);
  bool HasChangedPairs() const;

  ChromaDuoLib::ColorPairs::ColorPairListModel* mList = nullptr;
  std::unique_ptr<ColorPairListTreeAdapter> mTree;
  VelUI::VelUIPaneTreeView* mView = nullptr;
  WarningPane* mWarning = nullptr;
  VelUI::VelUIPaneLayout* mWarningLayout = nullptr; // owned by the pane's layout
  VelUI::VelUIPaneImagePushButton* mUpdateTraps = nullptr;
  VelUI::VelUIPaneImagePushButton* mSwapDirection = nullptr;
  VelUI::VelUIPaneImageToggleButton* mZoomButton = nullptr;
  VelUI::VelUIPaneImageToggleButton* mHideUnselected = nullptr;
  VelUI::VelUIPaneImageMenuButton* mActionMenu = nullptr;
  VelUI::VelUIPaneStaticText* mStatus = nullptr;
  uint32_t mViewOptions = 0xFFFFFFFFu;
  bool mZoomActive = false;
  std::string mSessionID;
  std::vector<std::string> mSessionIDs;
  std::map<const VelUI::VelUIModel*, int> mHitCounts;
  std::map<const VelUI::VelUIModel*, int> mHitNumbers;
  TrapToolPredicate mTrapTool;
  bool mListeningToSelection = false;
  // Posted events hold it weakly, so that one delivered after the pane went does nothing.
  std::shared_ptr<ColorPairPane*> mAlive;
  int mFilterMapBuilds = 0;
  int mFilterBuilds = 0;

  CanFunction mCanLoad;
  LoadFunction mLoad;
  CanFunction mCanSave;
  CanFunction mSave;
  ActionFunction mUpdateTrapsFunction;
  ActionFunction mZoom;
  ActionFunction mHighlightColor;
  SessionSwitchFunction mSessionSwitch;
  ActionFunction mSessionsClear;
  SessionRenameFunction mSessionRename;
};

} // namespace SnareUI::ColorPairsUI
