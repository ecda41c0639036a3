/*
 * Defines an activity that holds an ordered list of layer name patterns and an ignore-case flag,
 * together with the pane that edits them. The activity owns both values and hands their addresses
 * to its parameters, while the pane works on the same two objects, so an edit needs no commit
 * step. The list pane only asks for a new row; the pane answers by appending one to the activity's
 * list, which is also the list pane's model.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/NameRowList.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::LayerNameProperty sReorderLayer;
// The 18 and "ROLi" in the first row are the same values the constructor uses to add mOrderList as
// a parameter, so keep the two places in step.
const VelGen::PreferenceEntry sReorderLayersDescriptions[] = {
  {-1, 18, &sReorderLayer, FourCC("ROLi"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

} // namespace

class ReorderLayersActivity : public ProcessorActivity {
public:
  // The layer names in the wanted order; patterns such as "*" are allowed.
  class LayerList : public NameRowList {
  public:
    LayerList() : NameRowList(sReorderLayersDescriptions, FourCC("pnam")) {}
  };

  ReorderLayersActivity() : ProcessorActivity(FourCC("ROLY"), "CreateLayer", 0)
  {
    // The parameters receive the addresses of members, so the activity has to stay at one place in
    // memory for as long as they are used.
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ROLi"), &mOrderList, "OrderList"));
    parameters.push_back(new ActivityParameter(14, FourCC("IgnC"), &mIgnoreCase, "IgnoreCase"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Clearing first makes the result independent of the old content: a list of three names ends
    // as the single row "*", and so does a second call.
    mOrderList.Clear();
    mOrderList.Append(VelSys::Uni16StringFromUTF8("*"));
    mIgnoreCase = 1;
  }

private:
  class ReorderLayersActivityPane;

  LayerList mOrderList;
  int32_t mIgnoreCase = 1;
};

// The order list, edited in place and reordered by dragging, and the case flag.
class ReorderLayersActivity::ReorderLayersActivityPane : public Halix::ActivityPane {
public:
  ReorderLayersActivityPane(VelUI::VelUIPane* parent, ReorderLayersActivity& activity,
                            const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mOrderActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // The texts "LAYERS" and "IGNORE CASE" are looked up under this setup, so it may only be
    // popped after the last call of text.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    mList = new Halix::DynamicListPane(this, true, GetLink(FourCC("ROLi")));
    mList->AddListener(this);
    Halix::PaneListView& view = *mList->GetListView();
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    view.SetNumberOfColumns(1);
    view.SetColumnSelectable(0, false); // the rows keep the user's order
    view.SetShowHeader(true);
    view.SetColumnName(0, text("LAYERS"));
    view.SetRenderer(0, new Halix::StringViewRenderer(nullptr, nullptr));
    view.SetViewportStandardSize(1, static_cast<unsigned int>(2 * view.GetRowHeight()));
    auto* check = new HalixCheckBox(this, activity.mIgnoreCase, text("IGNORE CASE"), GetLink(FourCC("IgnC")));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // The list has proportion 1 and the check box 0, so spare height goes to the list.
    box->AddItem(mList, 1, kSizeHintFill, kSizeHintFill);
    box->AddItem(check, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    mList->SetListModel(&activity.mOrderList);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  ~ReorderLayersActivityPane() override
  {
    // Listening ends first, so that detaching the model cannot send messages back into a pane that
    // is being destroyed. The list itself belongs to the activity and keeps its rows.
    StopListening();
    mList->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mList && message == Halix::kDynamicListAddMessage) {
      // The new row starts as "*" at the end of the list, ready to be edited or dragged. Returning
      // true marks the request as handled, so the base class does not see it.
      mOrderActivity.mOrderList.Append(VelSys::Uni16StringFromUTF8("*"));
      return true;
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  ReorderLayersActivity& mOrderActivity;
  Halix::DynamicListPane* mList = nullptr;
};

VelUI::VelUIPane* ReorderLayersActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                           const StepKernel::acteditpartyp* edit)
{
  return new ReorderLayersActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ReorderLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderLayersActivity>();
}
