/*
 * Offers a step that stores an ordered list of layer changes, and a pane to edit them. A change is
 * one LayerModificationModel, which the list builds from a stored record and writes back to one
 * with its item id. The pane shows the activity's own list, so there is no copy to apply:
 * renderers create cells and bind them to a row, and a click writes the row's flags and then
 * announces the row. Cells read the row again when the list updates them, not when the row
 * notifies.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/RowItemIds.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::LayerNameProperty sModifyLayer;
// The codes must stay the same as those LayerModificationModel reads and writes, since that class
// spells them out again. The last entry, without code or name, closes the table.
const VelGen::PreferenceEntry sModifyLayerDescriptions[] = {
  {-1, 18, &sModifyLayer, FourCC("Form"), "Name"},
  {-1, 14, nullptr, FourCC("Matc"), "Match"},
  {-1, 14, nullptr, FourCC("Show"), "Show"},
  {-1, 14, nullptr, FourCC("Hide"), "Hide"},
  {-1, 14, nullptr, FourCC("LOCK"), "Lock"},
  {-1, 14, nullptr, FourCC("UNLO"), "Unlock"},
  {-1, 14, nullptr, FourCC("Prin"), "Printable"},
  {-1, 14, nullptr, FourCC("NoPr"), "NonPrintable"},
  {-1, 14, nullptr, FourCC("Fail"), "FailIfMismatch"},
  {0, 5, nullptr, 0, nullptr},
};

// One layer change. Each pair (show/hide, lock/unlock, printable/non-printable) is meant to
// hold at most one set flag, which the cells keep; rows read from a step are taken as stored.
class LayerModificationModel : public VelUI::VelUIStringModel {
public:
  class NameStringConvertor;

  LayerModificationModel() = default;
  // A key the record lacks falls back to the default given here, which equals the member's initial
  // value: matching on, the other flags off. A record with just a name and a true 'Show' therefore
  // gives a matching row that shows the layer. Pairs are not checked, so 'Show' and 'Hide' both
  // stored as true yield both flags set.
  explicit LayerModificationModel(const PWSRecord& record)
  {
    name = TextOf(record, "Form");
    match = FlagOr(record, "Matc", true);
    show = FlagOr(record, "Show", false);
    hide = FlagOr(record, "Hide", false);
    lock = FlagOr(record, "LOCK", false);
    unlock = FlagOr(record, "UNLO", false);
    printable = FlagOr(record, "Prin", false);
    nonPrintable = FlagOr(record, "NoPr", false);
    failIfMismatch = FlagOr(record, "Fail", false);
  }

  // Writes the flags that are off as well. This matters for match: it falls back to true on
  // reading, so a false one left out would come back as true.
  void SaveInRecord(PWSRecord& record) const
  {
    record.SetKey(FourCC("Form"), PWSDatum(name));
    record.SetKey(FourCC("Matc"), PWSDatum(match));
    record.SetKey(FourCC("Show"), PWSDatum(show));
    record.SetKey(FourCC("Hide"), PWSDatum(hide));
    record.SetKey(FourCC("LOCK"), PWSDatum(lock));
    record.SetKey(FourCC("UNLO"), PWSDatum(unlock));
    record.SetKey(FourCC("Prin"), PWSDatum(printable));
    record.SetKey(FourCC("NoPr"), PWSDatum(nonPrintable));
    record.SetKey(FourCC("Fail"), PWSDatum(failIfMismatch));
  }

  Uni16String GetString() const override { return name; }
  // Notifies even if the text is the same; NameStringConvertor compares first. Assigning the name
  // field directly, as the pane does for a row not yet in the list, sends no notice.
  void SetString(const Uni16String& text) override
  {
    name = text;
    NotifyModelChanged();
  }

  Uni16String name;
  bool failIfMismatch = false;
  bool match = true;
  bool lock = false;
  bool unlock = false;
  bool hide = false;
  bool show = false;
  bool printable = false;
  bool nonPrintable = false;
};

// The name column, edited in place; the same text typed again changes nothing.
class LayerModificationModel::NameStringConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* row = dynamic_cast<const LayerModificationModel*>(&model);
    return row != nullptr ? row->name : Uni16String();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto* row = dynamic_cast<LayerModificationModel*>(&model);
    if (row != nullptr && row->name != text)
      row->SetString(text);
  }
};

// Cell kinds: one flag (match, fail if mismatch) or one pair of flags.
enum LayerCellKind : int32_t { kMatchCell = 0, kVisibleCell = 1, kLockCell = 2, kPrintCell = 3, kAbandonCell = 4 };

// A cell bound to a row (not owned); it forgets a row that dies.
class LayerRowCell : public VelUI::VelUIPaneContaining {
public:
  LayerRowCell(VelUI::VelUIPane* parent, int32_t kind) : VelUI::VelUIPaneContaining(parent, 0), mKind(kind) {}
  // Unbinds so that the row does not keep a dead listener. With a null row SetModel does not reach
  // Show, which must not be called here because the derived cell is already gone.
  ~LayerRowCell() override { SetModel(nullptr); }

  // Moves the listener registration from the old row to the new one, and skips that part for the
  // same row so that the cell is not registered twice. Show runs in both cases, so passing the
  // same row again refreshes the cell after a change. Null unbinds the cell and leaves its boxes
  // as they were.
  void SetModel(LayerModificationModel* row)
  {
    if (row != mRow) {
      if (mRow != nullptr)
        mRow->RemoveListener(this);
      mRow = row;
      if (mRow != nullptr)
        mRow->AddListener(this);
    }
    if (mRow != nullptr)
      Show(*mRow);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (mRow != nullptr && sender == mRow) {
      // The row is going away, so the pointer is dropped without calling RemoveListener on it.
      // Other messages from the row end here without a redraw, which comes through SetModel
      // instead.
      if (message == VelUI::kModelDestroyedMessage)
        mRow = nullptr;
      return true;
    }
    if (mRow != nullptr && message == VelSys::FourCC("phit"))
      if (auto* box = dynamic_cast<const VelUI::VelUIPaneCheckBox*>(sender)) {
        // Any box state but kOff counts as on. The flags must be written before the notice goes
        // out, since listeners read them from the row. An unbound cell does not get here: its
        // clicks go on to the base class.
        Clicked(*mRow, box, box->GetSelectionState() != VelUI::VelUIPaneCheckBox::kOff);
        // The list turns the row's change into an update of its cells and marks the step.
        mRow->NotifyModelChanged();
        return true;
      }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  VelUI::VelUIPaneCheckBox* NewCheckBox()
  {
    auto* box = new VelUI::VelUIPaneCheckBox(this, 0, Uni16String());
    box->AddListener(this);
    return box;
  }

  static Uni16String Tooltip(const char* key)
  {
    return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
  }

  virtual void Show(const LayerModificationModel& row) = 0;
  // Writes the new state of one box into the row. The caller sends the notice afterwards, so an
  // implementation that notified too would announce one click twice.
  virtual void Clicked(LayerModificationModel& row, const VelUI::VelUIPaneCheckBox* box, bool on) = 0;

  int32_t mKind;

private:
  LayerModificationModel* mRow = nullptr;
};

class BoolModelPane : public LayerRowCell {
public:
  BoolModelPane(VelUI::VelUIPane* parent, int32_t kind) : LayerRowCell(parent, kind)
  {
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    mCheckBox = NewCheckBox();
    box->AddItem(mCheckBox, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    if (kind == kAbandonCell) {
      auto* image = new VelUI::VelUIPaneImage(this, 0, "Abandon", "Manager");
      image->SetTooltip(Tooltip("MoLa/ABANDON ACTION LIST IF LAYER NOT FOUND"));
      box->AddItem(image, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    }
    SetLayout(box);
  }

protected:
  void Show(const LayerModificationModel& row) override
  {
    // A kind other than kMatchCell means failIfMismatch, here and in Clicked, so a third
    // single-flag cell would need its own case in both.
    mCheckBox->SetSelectionState(mKind == kMatchCell ? row.match : row.failIfMismatch);
  }

  void Clicked(LayerModificationModel& row, const VelUI::VelUIPaneCheckBox*, bool on) override
  {
    (mKind == kMatchCell ? row.match : row.failIfMismatch) = on;
  }

private:
  VelUI::VelUIPaneCheckBox* mCheckBox = nullptr;
};

class PairOfBoolsModelPane : public LayerRowCell {
public:
  PairOfBoolsModelPane(VelUI::VelUIPane* parent, int32_t kind) : LayerRowCell(parent, kind)
  {
    struct Look {
      const char* imageA;
      const char* tooltipA;
      const char* imageB;
      const char* tooltipB;
    };
    static const Look looks[] = {
      {"Show", "MoLa/SET_LAYER_VISIBLE", "Hide", "MoLa/SET_LAYER_HIDDEN"},
      {"Lock_On", "MoLa/LOCK_LAYER", "Lock", "MoLa/UNLOCK_LAYER"},
      {"Printable", "MoLa/SET_LAYER_PRINTING", "NonPrintable", "MoLa/SET_LAYER_NONPRINTING"},
    };
    // The table follows the order of the pair kinds, so kind must be 1 to 3: kLockCell is 2, and 2
    // - 1 picks entry 1, the lock images. A new pair kind needs an entry at the matching place and
    // a case in Flags.
    const Look& look = looks[kind - kVisibleCell];
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    auto image = [this](const char* name, const char* tooltip) {
      auto* pane = new VelUI::VelUIPaneImage(this, 0, name, "HXP");
      pane->SetTooltip(Tooltip(tooltip));
      return pane;
    };
    mA = NewCheckBox();
    box->AddItem(mA, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    box->AddItem(image(look.imageA, look.tooltipA), 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    box->AddItem(new VelUI::VelUIAreaLayout(15, 1), 0);
    mB = NewCheckBox();
    box->AddItem(mB, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    box->AddItem(image(look.imageB, look.tooltipB), 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    SetLayout(box);
  }

protected:
  void Show(const LayerModificationModel& row) override
  {
    auto flags = Flags(const_cast<LayerModificationModel&>(row));
    mA->SetSelectionState(flags.first);
    mB->SetSelectionState(flags.second);
    // A layer to be hidden gets no print change.
    if (mKind == kPrintCell) {
      // Only the boxes are disabled: printable and nonPrintable keep their values and are still
      // saved. The hide flag is set in another cell, so this cell follows it at its next update.
      mA->SetEnabled(!row.hide);
      mB->SetEnabled(!row.hide);
    }
  }

  // Keeps at most one flag of the pair set. With show on, a click on the second box sets hide to
  // true and then show to false. Switching a box off leaves the other as it is, so both can be
  // off.
  void Clicked(LayerModificationModel& row, const VelUI::VelUIPaneCheckBox* box, bool on) override
  {
    auto flags = Flags(row);
    bool& clicked = box == mA ? flags.first : flags.second;
    bool& other = box == mA ? flags.second : flags.first;
    clicked = on;
    if (clicked)
      other = false;
  }

private:
  // Returns references into the row, so assigning to first or second changes the row itself; the
  // auto variables in the callers hold the same references, not copies of the flags. A kind other
  // than the visible and lock ones means the print pair.
  std::pair<bool&, bool&> Flags(LayerModificationModel& row) const
  {
    switch (mKind) {
    case kVisibleCell:
      return {row.show, row.hide};
    case kLockCell:
      return {row.lock, row.unlock};
    default:
      return {row.printable, row.nonPrintable};
    }
  }

  VelUI::VelUIPaneCheckBox* mA = nullptr;
  VelUI::VelUIPaneCheckBox* mB = nullptr;
};

class BoolModelRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit BoolModelRenderer(int32_t kind) : mKind(kind) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new BoolModelPane(parent, mKind); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* row, const Options&) override
  {
    // The static cast relies on the pane coming from CreatePane above. A row of another type
    // becomes null and unbinds the cell.
    static_cast<LayerRowCell&>(pane).SetModel(dynamic_cast<LayerModificationModel*>(row));
  }

private:
  int32_t mKind;
};

class PairOfBoolsModelRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit PairOfBoolsModelRenderer(int32_t kind) : mKind(kind) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new PairOfBoolsModelPane(parent, mKind); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* row, const Options&) override
  {
    static_cast<LayerRowCell&>(pane).SetModel(dynamic_cast<LayerModificationModel*>(row));
  }

private:
  int32_t mKind;
};

} // namespace

class ModifyLayersActivity : public ProcessorActivity {
public:
  class ModifyLayerList : public VelUI::VelUIDefaultListModel, public StepKernel::ListProperty {
  public:
    ModifyLayerList() : StepKernel::ListProperty(sModifyLayerDescriptions) {}

    // The list model's, not the stored value's.
    using VelUI::VelUIDefaultListModel::GetItem;

    // Rows are gathered in list order, which is the order the user gave them. The cast is
    // unchecked, so nothing but LayerModificationModel rows may be put in this list.
    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      std::vector<const LayerModificationModel*> rows;
      for (int i = 0; i < GetNumberOfItems(); ++i)
        rows.push_back(static_cast<const LayerModificationModel*>(GetItem(i)));
      SaveRowRecords(rows, datum, [this](const LayerModificationModel* row, PWSRecord& record) {
        row->SaveInRecord(record);
        record.SetItemId(mItemIds.Get(*row));
      });
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      BeginAction();
      // Clearing first makes the read replace the rows instead of adding to them. BeginAction and
      // EndAction enclose the whole exchange and must stay paired.
      Clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) {
        auto* row = new LayerModificationModel(record);
        mItemIds.Set(*row, record.GetItemId());
        PushBackItem(row);
      });
      EndAction();
    }

  private:
    RowItemIds mItemIds;
  };

  ModifyLayersActivity() : ProcessorActivity(FourCC("MoLa"), "CreateLayer", 0)
  {
    // The parameter is given the address of mLayers, not a copy. The pane passes the same 'Llis'
    // code to GetLink, so the two must change together.
    GetParameters().push_back(new ActivityParameter(18, FourCC("Llis"), &mLayers, "LayersList"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override { mLayers.Clear(); }
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class ModifyLayersActivityPane;

  ModifyLayerList mLayers;
};

// One list of layer changes in six columns; its rows and cells write the activity at once and
// the list pane marks the step changed.
class ModifyLayersActivity::ModifyLayersActivityPane : public Halix::ActivityPane {
public:
  ModifyLayersActivityPane(VelUI::VelUIPane* parent, ModifyLayersActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mModify(activity)
  {
    PushLocalizationSetup("PagoraProcessorUI");
    mList = new Halix::DynamicListPane(this, true, GetLink(FourCC("Llis")));
    mList->AddListener(this);
    Halix::PaneListView& view = *mList->GetListView();
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    view.SetNumberOfColumns(6);
    view.SetShowHeader(true);
    int column = 0;
    // Their order sets the column numbers that the widths and renderers below rely on: VISIBLE is
    // column 2 and gets the kVisibleCell renderer.
    for (const char* title : {"NAME", "MATCHING", "VISIBLE", "LOCK", "PRINT", "ABANDON"}) {
      view.SetColumnName(column, GetLocalizedStringAsUni16String(title));
      // The rows keep the user's order.
      view.SetColumnSelectable(column, false);
      if (column > 0)
        view.SetColumnProportion(column, 0);
      ++column;
    }
    view.SetColumnMinimumWidth(0, 120);
    // At least 55, and wide enough for the title.
    view.SetColumnMinimumWidth(1, std::max(55, view.GetDesiredColumnWidth(1)));
    view.SetColumnMinimumWidth(5, std::max(55, view.GetDesiredColumnWidth(5)));
    view.SetRenderer(0, new Halix::StringViewRenderer(new LayerModificationModel::NameStringConvertor, nullptr));
    view.SetRenderer(1, new BoolModelRenderer(kMatchCell));
    view.SetRenderer(2, new PairOfBoolsModelRenderer(kVisibleCell));
    view.SetRenderer(3, new PairOfBoolsModelRenderer(kLockCell));
    view.SetRenderer(4, new PairOfBoolsModelRenderer(kPrintCell));
    view.SetRenderer(5, new BoolModelRenderer(kAbandonCell));
    view.SetViewportStandardSize(0, static_cast<unsigned int>(2 * view.GetRowHeight()));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(mList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    SetLayout(box);
    // Attached last, when columns and renderers are set up, so that no row is shown without its
    // renderer. The rows stay the activity's.
    mList->SetListModel(&activity.mLayers);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  ~ModifyLayersActivityPane() override
  {
    // The activity owns the model, so the list pane must be detached from it here. Listening stops
    // first, so that detaching sends no message to a pane being destroyed.
    StopListening();
    mList->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (message == Halix::kDynamicListAddMessage) {
      // The new row matches by default and has no change set. Its name is assigned before the row
      // joins the list, so it needs no notice of its own.
      auto* row = new LayerModificationModel;
      row->name = VelSys::Localization::GetString("MoLa/wind/NAME", "PagoraProcessorUI", std::string());
      mModify.mLayers.PushBackItem(row);
      return true;
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  ModifyLayersActivity& mModify;
  Halix::DynamicListPane* mList = nullptr;
};

VelUI::VelUIPane* ModifyLayersActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                          const StepKernel::acteditpartyp* edit)
{
  return new ModifyLayersActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void ModifyLayersActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifyLayersActivity>();
}
