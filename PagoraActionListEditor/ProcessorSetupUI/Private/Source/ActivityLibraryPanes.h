#pragma once
// The activity library of the editor window: a header with its title and search field, the
// catalogue's categories ("All" first) and the activities of the selected category in name
// order, narrowed by the search words. A double click broadcasts 'AdAc'; an activity can be
// dragged out into a step list.
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"

#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Core/VelUICustomTheme.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListModelTransferHandler.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFilter.h"
#include "VelUI/Models/VelUIModelRenderer.h"

#include <string>
#include <vector>

namespace StepKernel {
class Activity;
}
namespace VelUI {
class VelUIPaneImage;
class VelUIPaneSearchField;
class VelUIPaneStaticTextLightweight;
} // namespace VelUI

namespace ProcessorSetupUI {

// The message of a double-clicked activity.
inline constexpr unsigned long kAddActivityMessage = VelSys::FourCC("AdAc");

// The grey of the editor's pane headers, shared by every header. It paints the palette's window
// colour a step towards the window text, so that the headers stand out in a dark palette too.
class HeaderPaneTheme : public VelUI::VelUICustomTheme {
public:
  static HeaderPaneTheme* Instance();
  void DrawBackground(VelUI::VelUIPane* pane) const override;

private:
  HeaderPaneTheme();
};

// A strip 24 high with the header theme; its layout is the caller's.
class HeaderPane : public VelUI::VelUIPaneContaining {
public:
  HeaderPane(VelUI::VelUIPane* parent, unsigned int id = 0);

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
};

// The toolkit's small font at the default control size, for the library's rows.
class SmallFontTheme : public VelUI::VelUICustomTheme {
public:
  SmallFontTheme();
};

// An icon beside a text, the text truncated at its end.
class IconAndTextPane : public VelUI::VelUIPaneContaining {
public:
  explicit IconAndTextPane(VelUI::VelUIPane* parent);

  // The image of that name and prefix (the pane's own prefix when `prefix` is empty); an empty
  // name shows no image.
  void SetImage(const std::string& name, const std::string& prefix = std::string());
  void SetPrototypeImage(const std::string& name, const std::string& prefix = std::string());
  void SetText(const Uni16String& text);
  Uni16String GetShownText() const;
  // The name of the image shown; empty when none is.
  const std::string& GetImageName() const { return mImageName; }

protected:
  std::string mImagePrefix;

private:
  VelUI::VelUIPaneImage* mImage = nullptr;
  VelUI::VelUIPaneStaticTextLightweight* mText = nullptr;
  std::string mImageName;
};

// One row of the category list.
class CategoryPane : public IconAndTextPane {
public:
  explicit CategoryPane(VelUI::VelUIPane* parent);
  void UpdateItem(const BasicActivityModel* row);
};

// The image name of a category code; empty for a code without an icon.
std::string CategoryImageName(uint32_t code);

// One row of the action list.
class StringPane : public VelUI::VelUIPaneContaining {
public:
  explicit StringPane(VelUI::VelUIPane* parent);
  void SetText(const Uni16String& text, bool bold);
  Uni16String GetShownText() const;

private:
  VelUI::VelUIPaneStaticTextLightweight* mText = nullptr;
};

class CategoryRenderer : public VelUI::VelUIModelRenderer {
public:
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;
};

class ActionIDRenderer : public VelUI::VelUIModelRenderer {
public:
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;
};

// Name order with the system library's comparison, option bits 1.
class ActionIDSorter : public VelUI::VelUIModelComparator {
public:
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;
};

// Keeps the rows whose name holds every word of the search text (words split at spaces).
class ActivityFilter : public VelUI::VelUIModelFilter {
public:
  explicit ActivityFilter(const Uni16String& text);
  bool Accept(const VelUI::VelUIModel& model) override;
  bool AcceptByName(const Uni16String& name) const;
  const std::vector<Uni16String>& GetWords() const { return mWords; }

private:
  std::vector<Uni16String> mWords;
};

// Drags one activity out of the library; the library accepts no drops.
class ActionListTransferHandler : public VelUI::VelUIListModelTransferHandler {
public:
  bool CanCreateData(const VelUI::VelUIListModel& model, const VelUI::VelUIListSelection& selection) const override;
  VelUI::VelUIDataObject* CreateData(const VelUI::VelUIListModel& model,
                                     const VelUI::VelUIListSelection& selection) const override;
  VelUI::TransferAction GetAllowedActions() const override;
  bool CanAcceptData(const VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data, int index) const override;
  void AcceptData(VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data, int index,
                  VelUI::TransferAction action) override;
  VelUI::TransferAction GetSupportedActions(const VelUI::VelUIListModel& model, const VelUI::VelUIDataObject& data,
                                            int index) const override;
};

// The action list; a double click on an activity, or Return or Enter on the selected one,
// broadcasts 'AdAc'.
class ActionListView : public VelUI::VelUIPaneListView {
public:
  class AddActivityParameter : public VelSys::BroadcastParameter {
  public:
    explicit AddActivityParameter(StepKernel::Activity* activity) : mActivity(activity) {}
    StepKernel::Activity* GetActivity() const { return mActivity; }

  private:
    StepKernel::Activity* mActivity;
  };

  explicit ActionListView(VelUI::VelUIPane* parent);
  ~ActionListView() override;

  void SetActionModel(VelUI::VelUIDefaultListModel* model);
  VelUI::VelUIDefaultListModel* GetActionModel() const { return mActionModel; }
  void SetFilterText(const Uni16String& text);
  void HandleEvent(VelUI::VelUIEvent& event) override;

protected:
  void DoClickActionSelf(const ClickActionParameters& parameters) override;

private:
  // Broadcasts 'AdAc' for the row of the action model; false when it holds no activity.
  bool AddActivityOfRow(int row);

  VelUI::VelUIDefaultListModel* mActionModel = nullptr;
};

class ActivityTreeContainerPane : public VelUI::VelUIPaneContaining {
public:
  explicit ActivityTreeContainerPane(VelUI::VelUIPane* parent);
  ~ActivityTreeContainerPane() override;

  // Fills the categories from the model ("All" first) and selects "All". The model is not owned.
  void SetActionsModel(ActivityTreeModel* model);
  void AddActionsOfGroup(const FlowEntry& entry);
  void SelectNewCategory();

  ActionListView* GetActionList() const { return mActionList; }
  VelUI::VelUIPaneListView* GetCategoryList() const { return mCategoryList; }
  VelUI::VelUIPaneSearchField* GetSearchField() const { return mSearchField; }
  VelUI::VelUIDefaultListModel& GetCategoryModel() { return mCategoryModel; }
  VelUI::VelUIDefaultListModel& GetActionModel() { return mActionModel; }

protected:
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIDefaultListModel mCategoryModel;
  VelUI::VelUIDefaultListModel mActionModel;
  VelUI::VelUIPaneSearchField* mSearchField = nullptr;
  VelUI::VelUIPaneListView* mCategoryList = nullptr;
  ActionListView* mActionList = nullptr;
  ActivityTreeModel* mTreeModel = nullptr;
  FlowEntry mAllEntry;
};

} // namespace ProcessorSetupUI
