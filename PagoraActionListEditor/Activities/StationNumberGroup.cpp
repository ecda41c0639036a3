/*
 * Builds the station number controls for a pane that decides where each group goes, and carries
 * values between them and the settings. The pane calls the creating methods, then ShowValues,
 * which relies on the offset and order groups having been made. While the pane is open it passes
 * messages to Listen, which handles the single-file box and the direction buttons. The number text
 * is edited in a separate template and reaches the settings only in Commit, so a pane that skips
 * that call loses the edit.
 */
#include "Activities/StationNumberGroup.h"

#include "Activities/StepRepeatPaneSupport.h"
#include "Framework/PositionPanes.h"
#include "Framework/StationNumberSettings.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneEditEntry.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/TemplateButton.h"
#include "PanelKitLib/UnitEdits.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The number text: the template's name shown with the smart names' display tokens, stored with
// their internal tokens, whatever the model.
class TemplateNameConvertor : public VelUI::VelUIStringConvertor {
public:
  // Keeps a pointer to the template, not a copy, so the template has to outlive the convertor.
  explicit TemplateNameConvertor(StepKernel::Template& name) : mName(&name) {}
  Uni16String GetString(const VelUI::VelUIModel&) const override
  {
    // The model argument is ignored: the text comes from the template, and the model serves only
    // to announce changes.
    return gSmartNamesDB.ConvertFromInternalRepresentation(VelSys::Uni16StringFromUTF8(mName->GetTemplateName()));
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    // The reverse of GetString: display tokens become internal ones first, and the result is
    // stored as UTF-8.
    mName->SetTemplateName(VelSys::UTF8FromUni16String(gSmartNamesDB.ConvertToInternalRepresentation(text)));
    // The name lies outside the model, so the model cannot notice the change by itself. The text
    // field and the template button share one model, and this call is what tells its users about
    // the new name.
    model.NotifyModelChanged();
  }

private:
  StepKernel::Template* mName;
};

// An edit field of the kit over any model.
class TextEntry : public Halix::PaneEditEntry {
public:
  TextEntry(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link) : PaneEditEntry(parent, link, kModeNormal) {}
  // Lets go of the model before the base class is destroyed, since the model belongs to the group
  // and not to the field.
  ~TextEntry() override { SetModel(nullptr); }
};

} // namespace

StationNumberGroup::StationNumberGroup(Halix::ActivityPane& pane, StationNumberSettings& settings)
  : mPane(pane), mSettings(settings)
{
}

VelUI::VelUIPane* StationNumberGroup::CreateFromSingleFileBox(VelUI::VelUIPane* parent)
{
  // The box is a child of the given parent, while its text, link and listener come from the pane;
  // the parent may thus be a nested group.
  mFromSingleFile =
    new HalixCheckBox(parent, mSettings.mFromSingleFile, mPane.GetLocalizedStringAsUni16String("GET_FROM_SINGLE_FILE"),
                      mPane.GetLink(FourCC("NStS")));
  mFromSingleFile->AddListener(&mPane);
  return mFromSingleFile;
}

VelUI::VelUIPane* StationNumberGroup::CreateOffsetGroup(VelUI::VelUIPane* parent)
{
  // The group is the parent of the controls below, but the pane is the one that listens to them.
  auto* group = new VelUI::VelUIPaneLabelledGroup(parent, 0, mPane.GetLocalizedStringAsUni16String("OFFSET"));
  auto* grid = new VelUI::VelUIGridLayout(4, 3, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetRowProportion(2, 0);
  Put(grid, 0, 0, new Halix::Label(group, mPane.GetLocalizedStringAsUni16String("VERT"), mPane.GetLink(FourCC("Nver"))));
  mVerticalOffset = new UnitDistanceEdit(group, mSettings.mVerticalOffset, mPane.GetLink(FourCC("Nver")), false);
  mVerticalOffset->AddListener(&mPane);
  Put(grid, 1, 0, mVerticalOffset);
  Put(grid, 0, 1, new Halix::Label(group, mPane.GetLocalizedStringAsUni16String("HORI"), mPane.GetLink(FourCC("Nhor"))));
  mHorizontalOffset = new UnitDistanceEdit(group, mSettings.mHorizontalOffset, mPane.GetLink(FourCC("Nhor")), false);
  mHorizontalOffset->AddListener(&mPane);
  Put(grid, 1, 1, mHorizontalOffset);
  mOrigin = new OriginRadioGroup(group, mSettings.mOrigin, mPane.GetLink(FourCC("Nori")));
  mOrigin->AddListener(&mPane);
  // The origin buttons stand beside both offsets, in column 3 across rows 0 to 2; column 2 stays
  // empty.
  grid->SetItemOnRange(3, 3, 0, 2, mOrigin, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  group->SetLayout(grid);
  return group;
}

void StationNumberGroup::PlaceTextAndNumberRows(VelUI::VelUIPane* parent, VelUI::VelUIGridLayout* grid,
                                                unsigned int textRow, unsigned int numbersRow)
{
  const Uni16String text = mPane.GetLocalizedStringAsUni16String("TEXT");
  Put(grid, 0, textRow, new HalixCheckBox(parent, mSettings.mAsText, text, mPane.GetLink(FourCC("Nnu1"))));
  // The template is filled from the stored text before the controls are attached, so that they
  // start out with that text.
  mNameTemplate.SetTemplateName(VelSys::UTF8FromUni16String(mSettings.mText.GetString()));
  mNameTemplate.SetNameLabel(text);
  auto* field = new TextEntry(parent, mPane.GetLink(FourCC("NnuT")));
  // The field and the button each get a convertor of their own, but both convertors point at
  // mNameTemplate, so either control edits the same name.
  field->SetConvertor(new TemplateNameConvertor(mNameTemplate));
  field->SetModel(&mTextModel);
  mTextField = field;
  Put(grid, 1, textRow, field);
  mTemplateButton = new Halix::TemplateButton(parent, mNameTemplate, mPane.GetLink(FourCC("NnuT")));
  mTemplateButton->SetModel(&mTextModel);
  mTemplateButton->SetConvertor(new TemplateNameConvertor(mNameTemplate));
  grid->SetItem(2, textRow, mTemplateButton, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);

  Put(grid, 0, numbersRow,
      new HalixCheckBox(parent, mSettings.mAsNumber, mPane.GetLocalizedStringAsUni16String("NUMBERS"),
                        mPane.GetLink(FourCC("Nnu0"))));
  Put(grid, 1, numbersRow, new Halix::IntegerEditEntry(parent, mSettings.mFirstNumber, mPane.GetLink(FourCC("Nnum"))));
}

VelUI::VelUIPane* StationNumberGroup::CreateOrderGroup(VelUI::VelUIPane* parent)
{
  auto* group = new VelUI::VelUIPaneLabelledGroup(parent, 0, mPane.GetLocalizedStringAsUni16String("ORDER"));
  auto* grid = new VelUI::VelUIGridLayout(3, 2, 5, 5);
  for (unsigned int column = 0; column < 3; ++column)
    grid->SetColumnProportion(column, 0);
  mStart = new StartRadioGroup(group, mSettings.mStart, mPane.GetLink(FourCC("Nsta")));
  mStart->AddListener(&mPane);
  grid->SetItemOnRange(0, 0, 0, 1, mStart, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // The two buttons are not given the setting, only its link. ShowValues selects the right one,
  // and Listen writes the choice back.
  mVertical =
    new Halix::PaneRadioButton(group, mPane.GetLocalizedStringAsUni16String("VERTICAL"), mPane.GetLink(FourCC("Ndir")));
  mHorizontal = new Halix::PaneRadioButton(group, mPane.GetLocalizedStringAsUni16String("HORIZONTAL"),
                                           mPane.GetLink(FourCC("Ndir")));
  mVertical->AddListener(&mPane);
  mHorizontal->AddListener(&mPane);
  Put(grid, 1, 0, mVertical);
  Put(grid, 1, 1, mHorizontal);
  Put(grid, 2, 0,
      new HalixCheckBox(group, mSettings.mSnake, mPane.GetLocalizedStringAsUni16String("SNAKE"),
                        mPane.GetLink(FourCC("Nsna"))));
  Put(grid, 2, 1,
      new HalixCheckBox(group, mSettings.mZigZag, mPane.GetLocalizedStringAsUni16String("ZIGZAG"),
                        mPane.GetLink(FourCC("Nzig"))));
  group->SetLayout(grid);
  return group;
}

void StationNumberGroup::ShowValues()
{
  // A stored direction that is neither shows neither selected.
  if (mSettings.mDirection.HasUnlistedValue())
    mVertical->SelectByIndex(std::vector<unsigned int>{});
  else
    (mSettings.mDirection.GetValue() != 0 ? mHorizontal : mVertical)->Select();
  mVerticalOffset->UpdateString();
  mHorizontalOffset->UpdateString();
  mOrigin->UpdateUI();
  mStart->UpdateUI();
  // The enabled state follows from the setting and is worked out last, after the controls have
  // been given their values.
  UpdateFromSingleFile();
}

void StationNumberGroup::UpdateFromSingleFile()
{
  // With the numbers taken from a single file, the offsets and the origin are disabled but keep
  // their values, so clearing the box brings them back as they were.
  const bool own = mSettings.mFromSingleFile == 0;
  mVerticalOffset->SetEnabled(own);
  mHorizontalOffset->SetEnabled(own);
  mOrigin->SetEnabled(own);
}

bool StationNumberGroup::Listen(const VelSys::Broadcaster* sender, unsigned long message)
{
  // The result says whether the sender belongs here, not whether something changed: other messages
  // from this box also return true.
  if (sender == mFromSingleFile) {
    if (message == FourCC("phit"))
      UpdateFromSingleFile();
    return true;
  }
  if (sender == mVertical || sender == mHorizontal) {
    // The vertical button alone decides, whichever of the two was hit: selected stores 0,
    // otherwise 1.
    if (message == FourCC("phit"))
      mSettings.mDirection.SetSelection(mVertical->IsSelected() ? 0 : 1);
    return true;
  }
  // The offsets, the origin and the start corner also report to the pane but end up here, so the
  // pane has to deal with them itself.
  return false;
}

void StationNumberGroup::Commit()
{
  // Only the text needs this step. The direction is stored by Listen, and the other settings were
  // handed to their controls directly.
  mSettings.mText.SetString(VelSys::Uni16StringFromUTF8(mNameTemplate.GetTemplateName()));
}

} // namespace PagoraProcessor
