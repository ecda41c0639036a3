/*
 * Describes the step that brings a file into the document, either inserted as content or placed as
 * a picture. One flag, mPlacePicture, chooses between the two, and both sets of options are stored
 * side by side whichever applies. The pane builds one group of widgets for inserting and one for
 * placing, keeps pointers to those that depend on the flag, and enables one set or the other when
 * the place check box is hit. Both groups must exist before the first PlaceAsPictureUpdated call,
 * because it goes through pointers that they fill in.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// TrimBox carries 4 and ArtBox 3, in this order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
// Shared by three popups: the box to use and the two alignment boxes. Texts and values pair by
// position, so TrimBox, fourth in the list, is stored as 4.
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

} // namespace

// Brings another file into the document: inserted as content or placed as a picture.
class InsertFileActivity : public ProcessorActivity {
public:
  InsertFileActivity()
    : ProcessorActivity(FourCC("InsF"), "InsertPGFile", 0), mUseBox(0, sBoxTable, sBoxTableDescriptions),
      mAlignOnBoxOnPlace(0, sBoxTable, sBoxTableDescriptions), mAlignOnBoxOnInsert(0, sBoxTable, sBoxTableDescriptions),
      mPage(1), mOpenSettings(false)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    // Shortens the registration of on/off options: the key must be a four-character code, and the
    // member is taken by reference so that its own address, not that of a copy, goes into the
    // parameter.
    auto flag = [&parameters](const char* key, int32_t& member, const char* name) {
      parameters.push_back(new ActivityParameter(14, FourCC(key), &member, name));
    };
    parameters.push_back(new ActivityParameter(18, FourCC("IFil"), &mName, "Name"));
    flag("Plac", mPlacePicture, "PlacePicture");
    flag("OvSp", mOverwriteSeparation, "OverwriteSeparation");
    parameters.push_back(new ActivityParameter(9, FourCC("CBox"), &mUseBox, "UseBox"));
    // The alignment box is stored twice, ABox for placing and ABxI for inserting, so a choice made
    // for one way of bringing the file in does not alter the other.
    parameters.push_back(new ActivityParameter(9, FourCC("ABox"), &mAlignOnBoxOnPlace, "AlignOnBox On Place"));
    parameters.push_back(new ActivityParameter(9, FourCC("ABxI"), &mAlignOnBoxOnInsert, "AlignOnBox On Insert"));
    flag("Merg", mMerge, "Merge Layers with same Name");
    flag("PGsi", mPlacePagoraInSingleSeparation, "PlacePagoraInSingleSeparation");
    flag("ROCh", mRecognizeTiffChannels, "RecognizeTiffChannels");
    flag("IISE", mIgnoreScreeningErrors, "IgnoreScreeningErrors");
    parameters.push_back(new ActivityParameter(18, FourCC("IPag"), &mPage, "Page"));
    flag("OvLi", mOverrideVelLinkFromInsertedFile, "OverrideVelLinkFromInsertedFile");
    // The open settings append their own parameters to the same list, so their keys must not clash
    // with the ones above.
    mOpenSettings.AddParameters(parameters);
    mPage.SetMinimumValue(1);
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  // The single-separation flag keeps the constructor's value.
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mName.Reset();
    mOverwriteSeparation = 0;
    mPlacePicture = 0;
    mOverrideVelLinkFromInsertedFile = 0;
    mMerge = 0;
    mUseBox.SetSelection(0);
    mAlignOnBoxOnPlace.SetSelection(0);
    mAlignOnBoxOnInsert.SetSelection(0);
    // Starts at 1; the other flags reset here start at 0.
    mRecognizeTiffChannels = 1;
    // Pages count from 1, the minimum set in the constructor.
    mPage.SetValue(1);
    mIgnoreScreeningErrors = 0;
    mOpenSettings.SetupDefaults();
  }

private:
  class InsertFileActivityPane;

  StepKernel::FileProperty mName;
  int32_t mPlacePicture = 0;
  int32_t mOverwriteSeparation = 0;
  VelGen::PopupDataModel mUseBox;
  VelGen::PopupDataModel mAlignOnBoxOnPlace;
  VelGen::PopupDataModel mAlignOnBoxOnInsert;
  int32_t mMerge = 0;
  int32_t mPlacePagoraInSingleSeparation = 0;
  int32_t mRecognizeTiffChannels = 1;
  int32_t mIgnoreScreeningErrors = 0;
  StepKernel::IntegerProperty mPage;
  int32_t mOverrideVelLinkFromInsertedFile = 0;
  // Stored and reset with the step, but the pane below offers no widget for them.
  OpenPGFileSettings mOpenSettings;
};

// The file, then the options of inserting and those of placing as a picture; the place check box
// says which of the two groups applies. Disabled options keep their values.
class InsertFileActivity::InsertFileActivityPane : public Halix::ActivityPane {
public:
  // The activity reference is set in the initialiser list because the two group builders, called
  // from the body, read it.
  InsertFileActivityPane(VelUI::VelUIPane* parent, InsertFileActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mInsertActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto* grid = new VelUI::VelUIGridLayout(2, 3, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetItem(0, 0, new Halix::Label(this, GetLocalizedStringAsUni16String("FILE"), GetLink(FourCC("IFil"))),
                  kSizeHintFill, kSizeHintStandard);
    auto* file = new HalixRemoteEditPath(this, activity.mName, GetLink(FourCC("IFil")), kSelectFile);
    file->SetMessage(VelSys::Localization::GetString("SELECT PAGORA FILE", "PagoraProcessorUI", std::string()));
    file->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    grid->SetItem(1, 0, file, kSizeHintFill, kSizeHintStandard);
    // The range runs over columns 0 to 1 and rows 1 to 1, so the group fills the full width; the
    // next one does the same in row 2.
    grid->SetItemOnRange(0, 1, 1, 1, CreateInsertGroup(), kSizeHintFill, kSizeHintStandard);
    grid->SetItemOnRange(0, 1, 2, 2, CreatePlaceGroup(), kSizeHintFill, kSizeHintStandard);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Gives the widgets their first enabled state. It has to wait until both groups are built,
    // since the pointers are null before.
    PlaceAsPictureUpdated();
  }

  // Ends the listening set up in the two group builders while this part of the pane still exists.
  ~InsertFileActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Other widgets are listened to as well, so the sender is checked. The flag is then read from
    // the activity, which means the check box must have stored its state before it sends the
    // message. The message goes on to the base class in either case.
    if (message == FourCC("phit") && sender == mPlacePicture)
      PlaceAsPictureUpdated();
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

private:
  VelUI::VelUIPane* CreateInsertGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    InsertFileActivity& activity = mInsertActivity;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, text("INSERT_FILE"));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    // Makes one row of the group and returns the check box so that the caller can keep it. The
    // lambda captures locals by reference and is good only while this method runs.
    auto check = [&](int& member, const char* key, const char* link, bool listened) {
      auto* checkBox = new HalixCheckBox(group, member, text(key), GetLink(FourCC(link)));
      box->AddItem(checkBox, 0, kSizeHintFill, kSizeHintStandard);
      if (listened)
        checkBox->AddListener(this);
      return checkBox;
    };
    mOverwriteSeparation = check(activity.mOverwriteSeparation, "OVERWRITE_SEPARATION", "OvSp", true);
    mMerge = check(activity.mMerge, "MERGE_LAYERS", "Merg", true);
    mIgnoreScreeningErrors = check(activity.mIgnoreScreeningErrors, "IGNORE_SCREENING_ERRORS", "IISE", true);
    // This pointer is not kept, so PlaceAsPictureUpdated leaves the check box enabled when the
    // file is placed as a picture too.
    check(activity.mOverrideVelLinkFromInsertedFile, "USE USER DEFINED VELLINK PARAMETERS FROM INSERTED FILE", "OvLi",
          false);
    auto* alignRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    alignRow->AddItem(new Halix::Label(group, text("ALIGN_PICTURE_ON"), GetLink(FourCC("ABxI"))), 0, kSizeHintFill,
                      kSizeHintStandard);
    mAlignOnInsert = new BoxPopupMenu(group, activity.mAlignOnBoxOnInsert, GetLink(FourCC("ABxI")), 0);
    alignRow->AddItem(mAlignOnInsert, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(alignRow, 1);
    group->SetLayout(box);
    return group;
  }

  VelUI::VelUIPane* CreatePlaceGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    InsertFileActivity& activity = mInsertActivity;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, text("PLACE_PICTURE"));
    auto* grid = new VelUI::VelUIGridLayout(2, 5, 5, 5);
    // Here the fields' column has proportion 0, the reverse of the outer grid, because the long
    // check-box texts stand in column 0.
    grid->SetColumnProportion(1, 0);
    mPlacePicture =
      new HalixCheckBox(group, activity.mPlacePicture, text("PLACE_AS_PICTURE_USING"), GetLink(FourCC("Plac")));
    grid->SetItem(0, 0, mPlacePicture, kSizeHintFill, kSizeHintStandard);
    mUseBox = new BoxPopupMenu(group, activity.mUseBox, GetLink(FourCC("CBox")), 0);
    grid->SetItem(1, 0, mUseBox, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 1, new Halix::Label(group, text("ALIGN_PICTURE_ON"), GetLink(FourCC("ABox"))), kSizeHintFill,
                  kSizeHintStandard);
    mAlignOnPlace = new BoxPopupMenu(group, activity.mAlignOnBoxOnPlace, GetLink(FourCC("ABox")), 0);
    grid->SetItem(1, 1, mAlignOnPlace, kSizeHintFill, kSizeHintStandard);
    mSingleSeparation = new HalixCheckBox(group, activity.mPlacePagoraInSingleSeparation,
                                          text("PLACE_SINGLE_SEPARATION_PG_FILE"), GetLink(FourCC("PGsi")));
    grid->SetItemOnRange(0, 1, 2, 2, mSingleSeparation, kSizeHintFill, kSizeHintStandard);
    mTiffChannels = new HalixCheckBox(group, activity.mRecognizeTiffChannels, text("RECOGNIZE_TIFF_CHANNELS"),
                                      GetLink(FourCC("ROCh")));
    grid->SetItem(0, 3, mTiffChannels, kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 4, new Halix::Label(group, text("PAGE"), GetLink(FourCC("IPag"))), kSizeHintFill,
                  kSizeHintStandard);
    mPage = new Halix::IntegerEditEntry(group, activity.mPage, GetLink(FourCC("IPag")));
    grid->SetItem(1, 4, mPage, kSizeHintFill, kSizeHintStandard);
    group->SetLayout(grid);
    // The element type is spelled out because the widgets are pointers to different classes, from
    // which a braced list could not deduce a common type.
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mPlacePicture, mUseBox, mAlignOnPlace,
                                                                          mSingleSeparation, mTiffChannels, mPage})
      pane->AddListener(this);
    return group;
  }

  // Inserting and placing have options of their own.
  void PlaceAsPictureUpdated()
  {
    // With the flag at 1, the four insert widgets go off and the five place widgets come on; with
    // 0 it is the other way round. The place check box is in neither list, or the user could not
    // switch back.
    const bool place = mInsertActivity.mPlacePicture != 0;
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mOverwriteSeparation, mMerge,
                                                                          mIgnoreScreeningErrors, mAlignOnInsert})
      pane->SetEnabled(!place);
    for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mUseBox, mAlignOnPlace, mSingleSeparation,
                                                                          mTiffChannels, mPage})
      pane->SetEnabled(place);
  }

  // Typed reference to the activity whose members the widgets edit; the activity must outlive the
  // pane.
  InsertFileActivity& mInsertActivity;
  HalixCheckBox* mOverwriteSeparation = nullptr;
  HalixCheckBox* mMerge = nullptr;
  HalixCheckBox* mIgnoreScreeningErrors = nullptr;
  BoxPopupMenu* mAlignOnInsert = nullptr;
  HalixCheckBox* mPlacePicture = nullptr;
  BoxPopupMenu* mUseBox = nullptr;
  BoxPopupMenu* mAlignOnPlace = nullptr;
  HalixCheckBox* mSingleSeparation = nullptr;
  HalixCheckBox* mTiffChannels = nullptr;
  Halix::IntegerEditEntry* mPage = nullptr;
};

VelUI::VelUIPane* InsertFileActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                        const StepKernel::acteditpartyp* edit)
{
  return new InsertFileActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void insertFileActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::InsertFileActivity>();
}
