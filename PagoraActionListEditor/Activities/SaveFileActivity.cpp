/*
 * Defines the activity for saving a document and the pane that edits its settings. Most of the
 * logic concerns the version popup: its items are built once in the constructor into arrays owned
 * by the activity, and reading a step may add one further item for a stored value the list lacks.
 * That has to happen before the base class reads the properties, and restoring the defaults
 * removes the item again. The pane's controls write straight into the activity, and its listener
 * then enables or disables the controls that depend on the changed value.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/FlattenOptions.h"
#include "Framework/FlattenOptionsWindow.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/TemplateButton.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Element.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

} // namespace

// Saves the document, for the current version or one of the older version families.
class SaveFileActivity : public ProcessorActivity {
public:
  SaveFileActivity()
    : ProcessorActivity(FourCC("SavF"), "SavePGFile", 0x8000), mPreviewResolution(72),
      mTemplate("<file/>.pg", false, false), mFlattenTemplate("<file/>_Flat_1.tif", false, false),
      mCertifyInfoTemplate("<file/>.xml", false, false), mXMPTemplate("<file/>.xmp", false, false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // Takes the member by reference because its address goes into the parameter; a local variable
    // passed here would leave a dangling pointer.
    auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
      parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    // The address is registered while the popup model is still empty. BuildVersionItems later
    // assigns new content to the same object, so the pointer stays good.
    parameters.push_back(new ActivityParameter(9, FourCC("SOld"), &mCompatibility, "Compatibility"));
    flag("SRGB", mAddPreview, "AddPreview");
    flag("SpAA", mPreviewAntiAliasing, "PreviewAntiAliasing");
    parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mPreviewResolution, "PreviewResolution"));
    flag("HdLy", mAddHiddenLayers, "AddHiddenLayers");
    flag("SvSs", mAddSessionInfo, "AddSessionInfo");
    flag("SvXm", mSaveCertifyInfoInXML, "SaveCertifyInfoInXML");
    flag("SXmp", mSaveInfoInXMP, "SaveInfoInXMP");
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new StepKernel::TemplateParameter(mFlattenTemplate, FourCC("SFlT"), "FlattenTemplate"));
    parameters.push_back(
      new StepKernel::TemplateParameter(mCertifyInfoTemplate, FourCC("SvXT"), "CertifyInfoTemplate"));
    parameters.push_back(new StepKernel::TemplateParameter(mXMPTemplate, FourCC("SXmT"), "XMPTemplate"));
    // This value has no control in the pane; apart from the parameter itself, only the defaults
    // set it, to 1.
    parameters.push_back(new ActivityParameter(0x200E, FourCC("SvPr"), &mSvPr, ""));
    flag("Pcea", mEmbedNoProfilesForPlacedPicture, "EmbedNoProfilesForPlacedPicture");
    flag("Pcep", mEmbedEntireProfileInPagoraFile, "EmbedEntireProfileInPagoraFile");
    flag("CpLn", mCopyLinksToOutput, "CopyLinksToOutput");
    mFlattenOptions.AddParameters(parameters);
    // Runs in the body because it fills the text and table arrays, which are members and have to
    // be constructed first.
    BuildVersionItems();
    mPreviewResolution.SetMinimumValue(10);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    // Comes first, so that the selection made further down is taken from the built items alone.
    DropStoredVersionItem();
    mAddPreview = 0;
    mPreviewAntiAliasing = 0;
    mEmbedNoProfilesForPlacedPicture = 0;
    mEmbedEntireProfileInPagoraFile = 0;
    mCopyLinksToOutput = 0;
    mFlattenOptions.SetupDefaults();
    mPreviewResolution.SetValue(72);
    mAddHiddenLayers = 1;
    mAddSessionInfo = 0;
    mSaveCertifyInfoInXML = 0;
    mSaveInfoInXMP = 0;
    mSvPr = 1;
    mCompatibility.SetSelection(0);
    mTemplate.SetupDefault();
    mFlattenTemplate.SetupDefault();
    mCertifyInfoTemplate.SetupDefault();
    mXMPTemplate.SetupDefault();
  }

  // A stored version value that no item carries (a step saved by an editor whose list has the
  // Japanese item, or lacks it) gets an item of its own, named as the step names it, so that it
  // is shown and written back until the user picks another version.
  void ReadPropertiesFromXMLSelf(const Xml::Element* element) override
  {
    // The item has to exist before the base class reads the properties, or the stored value would
    // meet a popup that has no choice for it. Without an element there is nothing to look up, and
    // the base class handles the null itself.
    if (element != nullptr)
      KeepStoredVersion(*element);
    ProcessorActivity::ReadPropertiesFromXMLSelf(element);
  }

private:
  class SaveFileActivityPane;

  // The items are fixed when the step is built: the Japanese family only for a user whose
  // first preferred language is exactly "ja". An item's value is its position.
  void BuildVersionItems()
  {
    std::vector<std::string> items = {"Pagora 18.x - 8.x"};
    const std::vector<std::string> languages = VelSys::LocalizationSupport::GetUserLanguagesVector();
    // The empty test guards front(). A first entry such as "ja-JP" does not match, and neither
    // does "ja" in second place.
    if (!languages.empty() && languages.front() == "ja")
      items.push_back("Pagora 7.5J");
    items.push_back("Pagora 7.5/7.0/6.5");
    items.push_back("Pagora 6.0");
    // Three items normally, four with the Japanese one. The same family can therefore carry
    // different values: the 6.0 item is 2 in the short list and 3 in the long one.
    mItemCount = items.size();
    for (std::size_t i = 0; i < mItemCount; ++i) {
      mItemTexts[i] = items[i];
      // The table points into the string kept in mItemTexts, so a text must not be changed without
      // renewing its pointer. The fixed array also keeps the strings from moving, as a growing
      // vector would do.
      mDescriptions[i] = mItemTexts[i].c_str();
      mValues[i] = static_cast<int32_t>(i);
    }
    // The null description ends the list and has to follow the last item directly. With four built
    // items and a stored one it lands at index 5, the last place in the table.
    mDescriptions[mItemCount] = nullptr;
    mValues[mItemCount] = 0;
    // Marks where the built items end; an item at or beyond this index came from a stored step.
    mBuiltItemCount = mItemCount;
    // Assigns to the existing model instead of creating another, since the parameter and later the
    // popup refer to this object. It receives pointers to the member tables, not tables of its
    // own.
    mCompatibility = VelGen::PopupDataModel(0, mValues.data(), mDescriptions.data());
  }

  void KeepStoredVersion(const Xml::Element& step)
  {
    for (const Xml::Element& parameter : step.elements("Preference")) {
      const Xml::DataHolder* key = parameter.getAttributeValue("Key");
      if (key == nullptr || key->toString() != "SOld")
        continue;
      int32_t value = 0;
      // Nothing is added when the text is not a number, when an item already carries the value, or
      // when the one extra place is taken. With three built items the last case applies as soon as
      // mItemCount is 4.
      if (!StepKernel::StoredTextToInt32(StepKernel::GetStoredValueText(parameter), value)
          || mCompatibility.FindChoiceValue(value) >= 0 || mItemCount >= mBuiltItemCount + 1)
        return;
      // The number itself is the fallback name, and it is also the key searched for among the
      // descriptions. A description with an empty text is passed over, so the item never ends up
      // without a name.
      std::string text = std::to_string(value);
      for (const Xml::Element& description : parameter.elements("ValueDescription")) {
        const Xml::DataHolder* itemKey = description.getAttributeValue("Key");
        if (itemKey != nullptr && itemKey->toString() == text && !description.getCharData().empty()) {
          text = description.getCharData();
          break;
        }
      }
      // The text is stored before its pointer is taken, because assigning to the string afterwards
      // could move its characters.
      mItemTexts[mItemCount] = text;
      mDescriptions[mItemCount] = mItemTexts[mItemCount].c_str();
      mValues[mItemCount] = value;
      ++mItemCount;
      // The new item has overwritten the old end mark, so another is written behind it; without it
      // a reader of the table would run past the last item.
      mDescriptions[mItemCount] = nullptr;
      mValues[mItemCount] = 0;
      // Only the first "SOld" entry that is reached counts; later ones are not looked at.
      return;
    }
  }

  void DropStoredVersionItem()
  {
    // The two counts differ by one at most, so equal counts mean that no stored item was added.
    if (mItemCount == mBuiltItemCount)
      return;
    // The selection moves to the first item while the table still has its full length, so it
    // cannot be left pointing at the item about to go.
    mCompatibility.SetSelectionIndex(0);
    mItemCount = mBuiltItemCount;
    // Moving the end mark back is enough to hide the item. Its text stays in mItemTexts, out of
    // reach, until another stored version overwrites it.
    mDescriptions[mItemCount] = nullptr;
    mValues[mItemCount] = 0;
  }

  // The version items' texts in the model's order, the stored one last. A stored item named
  // like one of this list (the same family at another position) shows its value too.
  std::vector<Uni16String> VersionTitles() const
  {
    std::vector<Uni16String> titles;
    for (std::size_t i = 0; i < mItemCount; ++i) {
      std::string title = mItemTexts[i];
      // Suppose a step saved with the four-item list holds 3, described as the 6.0 family, and is
      // read where the list has three items. The built 6.0 item has value 2, so the stored one is
      // added with the same name and its title gets " (3)" appended. The search stops at the built
      // items; otherwise the stored item would find itself.
      if (i >= mBuiltItemCount
          && std::find(mItemTexts.begin(), mItemTexts.begin() + mBuiltItemCount, title)
               != mItemTexts.begin() + mBuiltItemCount)
        title += " (" + std::to_string(mValues[i]) + ")";
      // The suffix goes into a copy, so mItemTexts keeps the plain name and the model's
      // descriptions are not affected.
      titles.push_back(VelSys::Uni16StringFromUTF8(title));
    }
    return titles;
  }

  VelGen::PopupDataModel mCompatibility;
  int32_t mAddPreview = 0;
  int32_t mPreviewAntiAliasing = 0;
  StepKernel::IntegerProperty mPreviewResolution;
  int32_t mAddHiddenLayers = 1;
  int32_t mAddSessionInfo = 0;
  int32_t mSaveCertifyInfoInXML = 0;
  int32_t mSaveInfoInXMP = 0;
  int32_t mSvPr = 1;
  int32_t mEmbedNoProfilesForPlacedPicture = 0;
  int32_t mEmbedEntireProfileInPagoraFile = 0;
  int32_t mCopyLinksToOutput = 0;
  StepKernel::Template mTemplate;
  StepKernel::Template mFlattenTemplate;
  StepKernel::Template mCertifyInfoTemplate;
  StepKernel::Template mXMPTemplate;
  FlattenOptions mFlattenOptions;
  // The popup's item texts and tables, owned for the life of the step; one place beyond the
  // built items for a stored value that none of them carries.
  std::array<std::string, 5> mItemTexts;
  // Both tables have one place more than mItemTexts, for the entry that ends the list.
  std::array<const char*, 6> mDescriptions{};
  std::array<int32_t, 6> mValues{};
  // Equals mBuiltItemCount, or is one greater while a stored version item is present.
  std::size_t mItemCount = 0;
  std::size_t mBuiltItemCount = 0;
};

// The version popup and the preview in a grid, the flags below it, the certified-PDF group at
// the end. Every widget writes its member; the pane only keeps the enabling rules.
class SaveFileActivity::SaveFileActivityPane : public Halix::ActivityPane {
public:
  SaveFileActivityPane(VelUI::VelUIPane* parent, SaveFileActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mSaveActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Stays in force until the pop after SetLayout and so covers the lookups in CreateCertifyGroup
    // as well.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    auto* grid = new VelUI::VelUIGridLayout(4, 4, 0, 15);
    for (unsigned int column = 0; column < 4; ++column)
      grid->SetColumnProportion(column, 0);
    box->AddItem(grid, 0);

    auto* outputRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    outputRow->AddItem(new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                        GetLink(FourCC("Tmpl"))),
                       0, kSizeHintFill, kSizeHintStandard);
    outputRow->AddItem(new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), 0, kSizeHintFill,
                       kSizeHintStandard);
    grid->SetItem(0, 0, outputRow);
    grid->SetItem(1, 0, new Halix::Label(this, text("COMPATIBILITY"), GetLink(FourCC("SOld"))), kSizeHintFill,
                  kSizeHintStandard);
    // The titles have to come in the order of the model's items, because the popup matches the two
    // by position; VersionTitles walks the same index range for that reason.
    mVersion = new HalixPopup(this, activity.mCompatibility, activity.VersionTitles(), GetLink(FourCC("SOld")));
    grid->SetItem(2, 0, mVersion, kSizeHintFill, kSizeHintStandard);
    mPreview = new HalixCheckBox(this, activity.mAddPreview, text("WITH_PREVIEW"), GetLink(FourCC("SRGB")));
    grid->SetItem(0, 1, mPreview, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 1, new Halix::Label(this, text("RESOLUTION"), GetLink(FourCC("Reso"))), kSizeHintFill,
                  kSizeHintStandard);
    mResolution = new Halix::IntegerEditEntry(this, activity.mPreviewResolution, GetLink(FourCC("Reso")));
    mResolution->SetPrototypeText(std::string("123456"));
    grid->SetItem(2, 1, mResolution, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(3, 1, new VelUI::VelUIPaneStaticText(this, 0, text("PPI"), VelUI::kTextAlignLeft), kSizeHintFill,
                  kSizeHintStandard);

    // Adds each box to the layout as it is created, so the order of the calls is the order on
    // screen. The four boxes made this way control nothing else, so their pointers are not kept
    // and the pane does not listen to them.
    auto check = [&](int& member, const char* key, const char* link) {
      auto* checkBox = new HalixCheckBox(this, member, text(key), GetLink(FourCC(link)));
      box->AddItem(checkBox, 0, kSizeHintFill, kSizeHintStandard);
      return checkBox;
    };
    check(activity.mCopyLinksToOutput, "COPY LINKED FILES NEXT TO OUTPUT", "CpLn");
    check(activity.mAddHiddenLayers, "SAVE_HIDDEN_LAYERS", "HdLy");
    check(activity.mEmbedEntireProfileInPagoraFile, "EMBED_ENTIRE_PROFILE", "Pcep");
    check(activity.mEmbedNoProfilesForPlacedPicture, "DONT_EMBED_PROFILES", "Pcea");

    auto* flattenRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    mFlattenOptions = new VelUI::VelUIPaneButton(this, 0, text("FLATTENER_OPTIONS"));
    flattenRow->AddItem(mFlattenOptions, 0, kSizeHintFill, kSizeHintStandard);
    mFlattenTemplate = new Halix::TemplateButton(this, activity.mFlattenTemplate, GetLink(FourCC("SFlT")));
    flattenRow->AddItem(mFlattenTemplate, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(flattenRow, 0);

    auto* xmpRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    mXMP = new HalixCheckBox(this, activity.mSaveInfoInXMP, text("SAVE INFORMATION IN XMP"), GetLink(FourCC("SXmp")));
    xmpRow->AddItem(mXMP, 0, kSizeHintFill, kSizeHintStandard);
    mXMPTemplate = new Halix::TemplateButton(this, activity.mXMPTemplate, GetLink(FourCC("SXmT")));
    xmpRow->AddItem(mXMPTemplate, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(xmpRow, 0);
    box->AddItem(new VelUI::VelUIAreaLayout(20, 4), 0);
    // This call also sets mCertifyXML and mCertifyTemplate, so it has to come before the listener
    // loop and UpdateCertifyTemplate.
    box->AddItem(CreateCertifyGroup(), 0, kSizeHintFill, kSizeHintStandard);

    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    // The element type is spelled out because the six pointers have different classes and no
    // common type could be deduced from them.
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mVersion, mPreview, mResolution,
                                                                          mFlattenOptions, mXMP, mCertifyXML})
      pane->AddListener(this);
    // The rules otherwise run only after a message, so all four are applied once here to match the
    // values the step was opened with.
    UpdateVersionRules();
    UpdateCertifyTemplate();
    UpdateResolution();
    UpdateXMPTemplate();
  }

  // Ends the messages before the derived part is gone, since the listener reads members of this
  // class.
  ~SaveFileActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // The popup reports a choice with "pvlu", the button and the check boxes a click with "phit".
    // The sender test matters, because several controls send the same message.
    if (message == FourCC("pvlu") && sender == mVersion) {
      UpdateVersionRules();
    } else if (message == FourCC("phit")) {
      if (sender == mFlattenOptions)
        CreateFlattenOptionsWindow(mSaveActivity.mFlattenOptions, mSaveActivity)->Open(this);
      else if (sender == mCertifyXML)
        UpdateCertifyTemplate();
      else if (sender == mPreview)
        UpdateResolution();
      else if (sender == mXMP)
        UpdateXMPTemplate();
    }
    // Handled messages are passed on too, as are those from mResolution, which has no branch
    // above.
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  VelUI::VelUIPane* CreateCertifyGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // The controls below take the group as their parent, and the grid is set on the group, so the
    // pane's own layout only has to place the group as one item.
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, text("CERTIFIED_PDF_SESSIONS_INFORMATION"));
    auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
    for (unsigned int column = 0; column < 3; ++column)
      grid->SetColumnProportion(column, 0);
    // Column 0 is left empty in both rows. The template button sits in column 2, beside the check
    // box that enables it.
    grid->SetItem(1, 0,
                  new HalixCheckBox(group, mSaveActivity.mAddSessionInfo, text("INCLUDE_CERTIFIED_PDF_INFORMATION"),
                                    GetLink(FourCC("SvSs"))),
                  kSizeHintFill, kSizeHintStandard);
    mCertifyXML = new HalixCheckBox(group, mSaveActivity.mSaveCertifyInfoInXML,
                                    text("SAVE_CERTIFIED_PDF_INFORMATION_IN_XML"), GetLink(FourCC("SvXm")));
    grid->SetItem(1, 1, mCertifyXML, kSizeHintFill, kSizeHintStandard);
    mCertifyTemplate = new Halix::TemplateButton(group, mSaveActivity.mCertifyInfoTemplate, GetLink(FourCC("SvXT")));
    grid->SetItem(2, 1, mCertifyTemplate, kSizeHintFill, kSizeHintStandard);
    group->SetLayout(grid);
    return group;
  }

  // The flattening options only apply to the older versions.
  void UpdateVersionRules()
  {
    // Value 0 is the first item in both forms of the list. A stored version item counts as older
    // too, because it is added only for a value no built item has, and 0 is always built.
    const bool older = mSaveActivity.mCompatibility.GetValue() != 0;
    mFlattenOptions->SetEnabled(older);
    mFlattenTemplate->SetEnabled(older);
  }
  // Like the two rules below, this reads the activity's member, so it has to run after the check
  // box has written its new state there.
  void UpdateCertifyTemplate() { mCertifyTemplate->SetEnabled(mSaveActivity.mSaveCertifyInfoInXML != 0); }
  void UpdateResolution() { mResolution->SetEnabled(mSaveActivity.mAddPreview != 0); }
  void UpdateXMPTemplate() { mXMPTemplate->SetEnabled(mSaveActivity.mSaveInfoInXMP != 0); }

  // The pane refers to the activity and does not own it, so the activity has to outlive the pane.
  SaveFileActivity& mSaveActivity;
  // The pane keeps pointers only to controls that it listens to or has to enable later. They are
  // null until the constructor has created the controls, so the update methods must not run before
  // that.
  HalixPopup* mVersion = nullptr;
  HalixCheckBox* mPreview = nullptr;
  Halix::IntegerEditEntry* mResolution = nullptr;
  VelUI::VelUIPaneButton* mFlattenOptions = nullptr;
  Halix::TemplateButton* mFlattenTemplate = nullptr;
  HalixCheckBox* mXMP = nullptr;
  Halix::TemplateButton* mXMPTemplate = nullptr;
  HalixCheckBox* mCertifyXML = nullptr;
  Halix::TemplateButton* mCertifyTemplate = nullptr;
};

VelUI::VelUIPane* SaveFileActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  // The activity passes itself by reference and keeps no pointer to the new pane.
  return new SaveFileActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void saveFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::SaveFileActivity>();
}
