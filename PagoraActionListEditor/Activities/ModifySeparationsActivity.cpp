/*
 * Stores a list of changes to separations, with a few switches and an ink book, and builds the
 * pane that edits them. Each list row is a plain record of two texts and five flags; the columns
 * reach it through convertors, and these keep conflicting flags apart. The list is both the model
 * on screen and the property that turns rows into stored records and back. Widgets write straight
 * into the activity, so the pane has nothing to commit, but it must take its list widget off the
 * activity's list before it goes.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/PositionPanes.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RecordRows.h"
#include "Framework/RowItemIds.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUITristateModel.h"

#include <initializer_list>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const StepKernel::SeparationNameProperty sModifySeparation;
// The saving and loading code below uses the same keys. Some differ from the field they hold:
// "Form" is the name, "DieL" the technical flag, "Tran" the varnish flag and "MapT" the setTo
// text. The row with a zero key closes the table.
const VelGen::PreferenceEntry sModifySeparationsDescriptions[] = {
  {-1, 14, nullptr, FourCC("Opaq"), "Opaque"},
  {-1, 14, nullptr, FourCC("DieL"), "Technical"},
  {-1, 14, nullptr, FourCC("Tran"), "Varnish"},
  {-1, 14, nullptr, FourCC("Rena"), "Rename"},
  {-1, 14, nullptr, FourCC("Scre"), "Create"},
  {-1, 18, &sModifySeparation, FourCC("Form"), "Name"},
  {-1, 7, nullptr, FourCC("MapT"), "SetTo"},
  {0, 5, nullptr, 0, nullptr},
};

// Pairs by index with sConvertToDescriptions and with the suffixes the pane puts into its popup:
// index 2 is the code C___, the name "C" and the title "C". A new or moved entry has to change in
// all three.
const int32_t sConvertToTable[] = {static_cast<int32_t>(FourCC("CVC_")), static_cast<int32_t>(FourCC("CV__")),
                                   static_cast<int32_t>(FourCC("C___")), static_cast<int32_t>(FourCC("HC__"))};
const char* const sConvertToDescriptions[] = {"CVC", "CV", "C", "HC", nullptr};

// What to do with one separation (or every separation, for the name "*"). The cells of the
// list edit it through the convertors below, which keep at most one of opaque, technical and
// varnish and at most one of rename and create set.
class SeparationModification : public VelUI::VelUIModel {
public:
  Uni16String name;
  Uni16String setTo;
  // The fields themselves enforce nothing: the exclusions are applied in FlagConvertor::SetState.
  // Code that writes a flag directly, as ReadFromPWSDatum does, has to respect them itself. All
  // five flags may be off together.
  bool opaque = false;
  bool technical = false;
  bool varnish = false;
  bool rename = false;
  bool create = false;

  // A text field of the row; a typed text always announces a change, the same text too.
  class TextConvertor : public VelUI::VelUIStringConvertor {
  public:
    // Takes a pointer to member, so one class serves both text columns and the subclasses merely
    // choose the field.
    explicit TextConvertor(Uni16String SeparationModification::*field) : mField(field) {}
    Uni16String GetString(const VelUI::VelUIModel& model) const override
    {
      // A model of another type reads as an empty text here, and SetString leaves it untouched.
      const auto* row = dynamic_cast<const SeparationModification*>(&model);
      return row != nullptr ? row->*mField : Uni16String();
    }
    void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
    {
      auto* row = dynamic_cast<SeparationModification*>(&model);
      if (row == nullptr)
        return;
      // The text may be a reference to the field itself, as when a row's own name is set again.
      // The copy is then skipped, but the change is still announced.
      if (&(row->*mField) != &text)
        row->*mField = text;
      row->NotifyModelChanged();
    }

  private:
    Uni16String SeparationModification::*mField;
  };

  // Serves the NAME column; the class name follows the record key "Form" under which the name is
  // stored.
  class FormatConvertor : public TextConvertor {
  public:
    FormatConvertor() : TextConvertor(&SeparationModification::name) {}
  };

  // Serves the REMAP column, whose text is stored under "MapT". Setting it leaves the rename flag
  // as it is.
  class MappingConvertor : public TextConvertor {
  public:
    MappingConvertor() : TextConvertor(&SeparationModification::setTo) {}
  };

  // A flag of the row; setting it clears the flags it excludes, clearing it leaves the others.
  // The mixed state changes nothing and is never reported.
  class FlagConvertor : public VelUI::VelUITristateConvertor {
  public:
    // The excluded flags are copied into a vector because the array behind an initializer_list is
    // gone once the constructor call ends. A flag must not be in its own list, or SetState would
    // clear it right after setting it.
    FlagConvertor(bool SeparationModification::*flag, std::initializer_list<bool SeparationModification::*> excluded)
      : mFlag(flag), mExcluded(excluded)
    {
    }
    VelUI::VelUITristateModel::Tristate GetState(const VelUI::VelUIModel& model) const override
    {
      const auto* row = dynamic_cast<const SeparationModification*>(&model);
      // The test for null and the flag together form the condition of the choice, so a model of
      // another type shows as off.
      return row != nullptr && row->*mFlag ? VelUI::VelUITristateModel::kOn : VelUI::VelUITristateModel::kOff;
    }
    void SetState(VelUI::VelUIModel& model, VelUI::VelUITristateModel::Tristate state) override
    {
      auto* row = dynamic_cast<SeparationModification*>(&model);
      if (row == nullptr || state == VelUI::VelUITristateModel::kMixed)
        return;
      row->*mFlag = state == VelUI::VelUITristateModel::kOn;
      // Ticking varnish on an opaque row sets varnish and clears opaque and technical. Unticking
      // it afterwards skips this step and leaves all three off; opaque does not come back.
      if (row->*mFlag)
        for (bool SeparationModification::*other : mExcluded)
          row->*other = false;
      // Announced once, after the excluded flags are cleared, so the other check boxes of the row
      // are read in their final state and not with two flags set.
      row->NotifyModelChanged();
    }

  private:
    bool SeparationModification::*mFlag;
    std::vector<bool SeparationModification::*> mExcluded;
  };

  // Rename and create name each other as excluded. Both directions are needed: if one list were
  // empty, ticking that flag second would leave both set.
  class RenameConvertor : public FlagConvertor {
  public:
    RenameConvertor() : FlagConvertor(&SeparationModification::rename, {&SeparationModification::create}) {}
  };

  class CreateConvertor : public FlagConvertor {
  public:
    CreateConvertor() : FlagConvertor(&SeparationModification::create, {&SeparationModification::rename}) {}
  };

  // Opaque, technical and varnish each exclude the other two. A further flag of this kind would
  // need a convertor of its own and a place in the lists of all three.
  class SetOpaqueConvertor : public FlagConvertor {
  public:
    SetOpaqueConvertor()
      : FlagConvertor(&SeparationModification::opaque,
                      {&SeparationModification::technical, &SeparationModification::varnish})
    {
    }
  };

  class SetTechnicalConvertor : public FlagConvertor {
  public:
    SetTechnicalConvertor()
      : FlagConvertor(&SeparationModification::technical,
                      {&SeparationModification::opaque, &SeparationModification::varnish})
    {
    }
  };

  class SetVarnishConvertor : public FlagConvertor {
  public:
    SetVarnishConvertor()
      : FlagConvertor(&SeparationModification::varnish,
                      {&SeparationModification::opaque, &SeparationModification::technical})
    {
    }
  };
};

} // namespace

// The parameters registered in the constructor and the widgets of the pane share the members by
// address, so an edit in the pane is at once the value that gets stored.
class ModifySeparationsActivity : public ProcessorActivity {
public:
  class SeparationModificationList : public VelUI::VelUIDefaultListModel, public StepKernel::ListProperty {
  public:
    SeparationModificationList() : StepKernel::ListProperty(sModifySeparationsDescriptions) {}

    // The list model's, not the stored value's.
    using VelUI::VelUIDefaultListModel::GetItem;

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      // Collects the rows in list order for SaveRowRecords. The pointers are borrowed from the
      // list and are not kept after this call.
      std::vector<const SeparationModification*> rows;
      // The cast is unchecked and relies on this list holding nothing but SeparationModification
      // rows, the type that both loading and the pane's add handler insert.
      for (int i = 0; i < GetNumberOfItems(); ++i)
        rows.push_back(static_cast<const SeparationModification*>(GetItem(i)));
      SaveRowRecords(rows, datum, [this](const SeparationModification* modification, PWSRecord& record) {
        const SeparationModification& row = *modification;
        // Uses the id noted when the row was loaded. It is looked up by row and not by position,
        // so dragging rows about does not mix up their ids.
        record.SetItemId(mItemIds.Get(row));
        record.SetKey(FourCC("Form"), PWSDatum(row.name));
        record.SetKey(FourCC("Opaq"), PWSDatum(row.opaque));
        record.SetKey(FourCC("DieL"), PWSDatum(row.technical));
        record.SetKey(FourCC("Tran"), PWSDatum(row.varnish));
        record.SetKey(FourCC("Rena"), PWSDatum(row.rename));
        record.SetKey(FourCC("Scre"), PWSDatum(row.create));
        record.SetKey(FourCC("MapT"), PWSDatum(row.setTo));
      });
    }

    // Every record gives a row; a key it lacks gives an empty text or an unset flag, so steps
    // stored before renaming and creating existed load unchanged.
    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      // Groups the clearing and the refilling into one action on the list model, closed by
      // EndAction after the last record.
      BeginAction();
      // Stored records replace the present rows; without this, loading a second time would append
      // to them.
      Clear();
      ForEachStoredRecord(datum, [this](const PWSRecord& record) {
        auto* row = new SeparationModification;
        // The flags are taken as stored, directly and not through the convertors, so loading
        // neither applies the exclusions nor sends a message for each field.
        row->opaque = FlagOr(record, "Opaq", false);
        row->technical = FlagOr(record, "DieL", false);
        row->varnish = FlagOr(record, "Tran", false);
        row->name = TextOf(record, "Form");
        row->setTo = TextOf(record, "MapT");
        row->create = FlagOr(record, "Scre", false);
        row->rename = FlagOr(record, "Rena", false);
        // Noted before the row joins the list, so the id is already there for anything that reacts
        // to the insertion.
        mItemIds.Set(*row, record.GetItemId());
        PushBackItem(row);
      });
      EndAction();
    }

  private:
    RowItemIds mItemIds;
  };

  ModifySeparationsActivity()
    : ProcessorActivity(FourCC("MoSp"), "ModifySeparations", 0x80),
      mConvertTo(0, sConvertToTable, sConvertToDescriptions)
  {
    // The pane uses the same keys for its links, so the two sets have to stay in step. The list
    // goes in as one parameter and writes its records itself.
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("Ccvc"), &mConvertCVC, "ConvertCVC"));
    parameters.push_back(new ActivityParameter(14, FourCC("Dcmy"), &mDeleteCMYKFlags, "DeleteCMYKFlags"));
    parameters.push_back(new ActivityParameter(9, FourCC("CvTo"), &mConvertTo, "ConvertTo"));
    parameters.push_back(new ActivityParameter(18, FourCC("Slis"), &mList, "SeparationList"));
    parameters.push_back(new ActivityParameter(18, FourCC("InkB"), &mInkBook, "InkBook"));
    parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOnAll, "OnAllObjects"));
    parameters.push_back(new ActivityParameter(14, FourCC("UpSp"), &mUpdateSeparations, "UpdateSeparations"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // Repeats the initialisers of the four integer members, so a changed default belongs in both
  // places. The list and the ink book are emptied, as the step may already have been in use.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mList.Clear();
    mConvertCVC = 0;
    mDeleteCMYKFlags = 0;
    mApplyOnAll = 1;
    mUpdateSeparations = 0;
    // The selection is given as a code from sConvertToTable, not as an index; this one is the
    // first entry, "CVC".
    mConvertTo.SetSelection(FourCC("CVC_"));
    mInkBook.Reset();
  }

private:
  // Nested so that it may bind its widgets to the activity's private members.
  class ModifySeparationsActivityPane;

  int32_t mConvertCVC = 0;
  int32_t mDeleteCMYKFlags = 0;
  int32_t mApplyOnAll = 1;
  int32_t mUpdateSeparations = 0;
  VelGen::PopupDataModel mConvertTo;
  StepKernel::FileProperty mInkBook;
  SeparationModificationList mList;
};

// The CVC renaming, the CMYK flags, the list of separation changes in seven columns, the
// apply-on choice and the ink book; every widget writes the activity at once.
class ModifySeparationsActivity::ModifySeparationsActivityPane : public Halix::ActivityPane {
public:
  ModifySeparationsActivityPane(VelUI::VelUIPane* parent, ModifySeparationsActivity& activity,
                                const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mModify(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Texts looked up through the pane come from this table until the setup is popped at the end,
    // so widgets with such texts have to be created in between.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto table = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* cvcRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    cvcRow->AddItem(new HalixCheckBox(this, activity.mConvertCVC, text("RENAME_CVC_TO"), GetLink(FourCC("Ccvc"))), 0,
                    kSizeHintFill, kSizeHintStandard);
    // The order must match sConvertToTable, since the popup knows its entries by position. The
    // suffixes are shown as they are, without translation.
    std::vector<Uni16String> suffixes;
    for (const char* suffix : {"CVC", "CV", "C", "HC"})
      suffixes.push_back(VelSys::Uni16StringFromUTF8(suffix));
    cvcRow->AddItem(new HalixPopup(this, activity.mConvertTo, suffixes, GetLink(FourCC("CvTo"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    box->AddItem(cvcRow, 0);
    box->AddItem(new HalixCheckBox(this, activity.mDeleteCMYKFlags, text("DELETE_CMYK_FLAGS"), GetLink(FourCC("Dcmy"))),
                 0, kSizeHintFill, kSizeHintStandard);

    mList = new Halix::DynamicListPane(this, true, GetLink(FourCC("Slis")));
    mList->AddListener(this);
    Halix::PaneListView& view = *mList->GetListView();
    view.SetNumberOfColumns(7);
    view.SetShowHeader(true);
    // The flag columns are wide enough for their titles; the order of the rows is the user's,
    // so no column sorts them.
    for (int column = 0; column < 7; ++column) {
      // The two text columns share the spare width and the five flag columns take none. The
      // minimum widths add up to 2 * 100 + 5 * 65 = 525.
      view.SetColumnProportion(column, column < 2 ? 1 : 0);
      view.SetColumnMinimumWidth(column, column < 2 ? 100 : 65);
      view.SetColumnSelectable(column, false);
    }
    // Counts the titles from column 0 in the order in which the renderers are set below. A column
    // moved in one place has to move in the other, or its title will stand over the wrong flag.
    int column = 0;
    for (const char* title : {"NAME", "REMAP", "RENAME", "CREATE", "OPAQUE", "TECHNICAL", "VARNISH"})
      view.SetColumnName(column++, text(title));
    using Row = SeparationModification;
    // The five flag columns differ just in their convertor, which decides both the flag shown and
    // the flags that ticking it clears.
    auto checkBoxes = [](VelUI::VelUITristateConvertor* convertor) {
      return new VelUI::VelUICheckBoxRenderer(convertor, nullptr, nullptr);
    };
    view.SetRenderer(0, new Halix::StringViewRenderer(new Row::FormatConvertor, nullptr));
    view.SetRenderer(1, new Halix::StringViewRenderer(new Row::MappingConvertor, nullptr));
    view.SetRenderer(2, checkBoxes(new Row::RenameConvertor));
    view.SetRenderer(3, checkBoxes(new Row::CreateConvertor));
    view.SetRenderer(4, checkBoxes(new Row::SetOpaqueConvertor));
    view.SetRenderer(5, checkBoxes(new Row::SetTechnicalConvertor));
    view.SetRenderer(6, checkBoxes(new Row::SetVarnishConvertor));
    view.SetViewportStandardSize(1, static_cast<unsigned int>(view.GetRowHeight()));
    // Attached once the columns and renderers are in place, so the rows have something to be drawn
    // with from the start.
    mList->SetListModel(&activity.mList);
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    box->AddItem(mList, 1, kSizeHintFill, kSizeHintFill);

    box->AddItem(CreateApplyOnRow(this, activity.mApplyOnAll, 0), 0);
    auto* inkRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    inkRow->AddItem(new Halix::Label(this, text("INKBOOK"), GetLink(FourCC("InkB"))), 0, kSizeHintFill,
                    kSizeHintStandard);
    auto* inkBook = new HalixRemoteEditPath(this, activity.mInkBook, GetLink(FourCC("InkB")), kSelectFile);
    inkBook->SetMessage(table("SELECT INK BOOK"));
    // Narrows the choice to files with the extension .ink.
    inkBook->SetFilterOnExtension(".ink");
    inkBook->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    inkRow->AddItem(inkBook, 1, kSizeHintFill, kSizeHintStandard);
    box->AddItem(inkRow, 0);
    box->AddItem(new HalixCheckBox(this, activity.mUpdateSeparations, text("UPDATE SEPARATIONS FROM INKBOOK"),
                                   GetLink(FourCC("UpSp"))),
                 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    // Ends the setup pushed at the top, so later lookups in this window do not go on using the
    // table of this step.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }

  ~ModifySeparationsActivityPane() override
  {
    StopListening();
    // The rows belong to the activity, so the widget must let go of them before it is destroyed.
    // The pane has no models of its own that its children show, which is why they can be left to
    // the base class.
    mList->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // A new row starts with the name "*", which stands for every separation, an empty setTo and
    // all flags off. Returning true ends the handling here; other messages go on to the base
    // class.
    if (sender == mList && message == Halix::kDynamicListAddMessage) {
      auto* row = new SeparationModification;
      row->name = VelSys::Uni16StringFromUTF8("*");
      mModify.mList.PushBackItem(row);
      return true;
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  ModifySeparationsActivity& mModify;
  // The list widget, not the rows: those are in the activity's member of the same name, reached
  // through mModify.
  Halix::DynamicListPane* mList = nullptr;
};

// Placed after the pane class because creating one needs its full definition. The pane holds a
// reference to this activity and must not outlive it.
VelUI::VelUIPane* ModifySeparationsActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                               const StepKernel::acteditpartyp* edit)
{
  return new ModifySeparationsActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

// Stands outside the namespace, like the other initialiser. The step is registered when this is
// called, not at static initialisation.
void modifySeparationsActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ModifySeparationsActivity>();
}
