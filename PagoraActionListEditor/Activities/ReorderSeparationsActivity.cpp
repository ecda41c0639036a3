/*
 * Defines an activity that holds an ordered list of separation name patterns and a flag for
 * reverse order, with the pane that edits both in place. The pane listens to two controls: a
 * request from the list pane appends a row to the activity's list, and a click on the check box
 * enables or disables the list. Disabling leaves the rows alone, so the order is still there when
 * the flag is cleared again.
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
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sReorderSeparation;
const VelGen::PreferenceEntry sReorderSeparationsDescriptions[] = {
  {-1, 18, &sReorderSeparation, FourCC("ROLi"), "Name"},
  {0, 5, nullptr, 0, nullptr},
};

// The rows are appended in this sequence, so the position in the array is the position in the
// default order; the last entry is a pattern, not a single name.
const char* const kDefaultOrder[] = {"Cyan", "Magenta", "Yellow", "Black", "Pantone*"};

} // namespace

class ReorderSeparationsActivity : public ProcessorActivity {
public:
  // The separation names in the wanted order; patterns such as "Pantone*" are allowed.
  class SeparationList : public NameRowList {
  public:
    SeparationList() : NameRowList(sReorderSeparationsDescriptions, FourCC("pnam")) {}
  };

  ReorderSeparationsActivity() : ProcessorActivity(FourCC("ROSP"), "ReorderSeparations", 0)
  {
    // Each parameter is given the address of a member, the same object that the pane's controls
    // edit.
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("ROLi"), &mOrderList, "OrderList"));
    parameters.push_back(new ActivityParameter(14, FourCC("Reve"), &mReverseOrder, "ReverseOrder"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Without the clear, restoring the defaults twice would leave ten rows instead of five.
    mOrderList.Clear();
    for (const char* name : kDefaultOrder)
      mOrderList.Append(VelSys::Uni16StringFromUTF8(name));
    mReverseOrder = 0;
  }

private:
  class ReorderSeparationsActivityPane;

  SeparationList mOrderList;
  int32_t mReverseOrder = 0;
};

// The reverse-order flag and the order list, which the flag disables: the reversed order needs
// no list.
class ReorderSeparationsActivity::ReorderSeparationsActivityPane : public Halix::ActivityPane {
public:
  ReorderSeparationsActivityPane(VelUI::VelUIPane* parent, ReorderSeparationsActivity& activity,
                                 const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mOrderActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Covers the lookups of "SEPARATIONS" and "REVERSE ORDER" below; the pop near the end has to
    // stay behind both.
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
    view.SetColumnName(0, text("SEPARATIONS"));
    view.SetRenderer(0, new Halix::StringViewRenderer(nullptr, nullptr));
    view.SetViewportStandardSize(0, static_cast<unsigned int>(2 * view.GetRowHeight()));
    mReverse = new HalixCheckBox(this, activity.mReverseOrder, text("REVERSE ORDER"), GetLink(FourCC("Reve")));
    // Needed for the enabling rule: ListenToMessageSelf compares the sender with mReverse and
    // would get no click without this.
    mReverse->AddListener(this);
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(mReverse, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(mList, 1, kSizeHintFill, kSizeHintFill);
    SetLayout(box);
    mList->SetListModel(&activity.mOrderList);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // The listener only reacts to clicks, so the first state is set here. A step stored with
    // mReverseOrder 1 opens with its list disabled.
    mList->SetEnabled(activity.mReverseOrder == 0);
  }

  ~ReorderSeparationsActivityPane() override
  {
    // Stop listening before touching the list pane, then take away the model, which belongs to the
    // activity and not to this pane.
    StopListening();
    mList->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mList && message == Halix::kDynamicListAddMessage) {
      // The setup pushed by the constructor has been popped by the time a row is added, so this
      // lookup names its table and the full key path itself.
      mOrderActivity.mOrderList.Append(
        VelSys::Localization::GetString("ROSP/wind/SEPARATION", "PagoraProcessorUI", std::string()));
      return true;
    }
    // The rule reads the activity's member, not the check box, and so relies on the box having
    // stored its new value before it sends "phit". Unlike the add request, the message still goes
    // on to the base class.
    if (sender == mReverse && message == FourCC("phit"))
      mList->SetEnabled(mOrderActivity.mReverseOrder == 0);
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  ReorderSeparationsActivity& mOrderActivity;
  Halix::DynamicListPane* mList = nullptr;
  HalixCheckBox* mReverse = nullptr;
};

VelUI::VelUIPane* ReorderSeparationsActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                                const StepKernel::acteditpartyp* edit)
{
  return new ReorderSeparationsActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void reorderSeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ReorderSeparationsActivity>();
}
