/*
 * Builds the import step's pane: a row of radio buttons that picks one of nine settings cards, and
 * a button that opens the cruise window. A click on a radio button first reaches the toolbar,
 * which updates its index and description and then sends its own message; the pane answers that by
 * showing the card and refreshing the enabling on three of them. Button, description and card are
 * matched by the same index, so their orders must stay equal. Folder mappings are copied into the
 * OPI card at the end of construction and copied back on commit.
 */
#include "Activities/PSImportPane.h"

#include "Activities/CruiseSetupWindow.h"
#include "Activities/PSImportActivity.h"
#include "Activities/PSImportPaneCards.h"
#include "Framework/FolderMappingPanes.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"

namespace Halix {

namespace {

using VelSys::FourCC;

constexpr unsigned long kValueChangedByUser = FourCC("pvlu");
constexpr unsigned long kHit = FourCC("phit");

// Image names of the toolbar's buttons and keys of their descriptions, in card order.
const char* const sImages[PSImportPane::kNumberOfCards] = {"Page", "Fonts", "Colors", "Gradations", "Links",
                                                           "OPI", "Images", "General", "Certified"};
// Both tables follow the Card enum: entry 3, for instance, is "Gradations" here and kGradationCard
// there. Reordering the enum means reordering both.
const char* const sPSImportDescriptions[PSImportPane::kNumberOfCards] = {
  "PAGE SETTINGS", "FONT SETTINGS", "COLOR SETTINGS", "BLENDS, SHADINGS AND GRADATIONS", "LINKS",
  "OPI", "IMAGE SETTINGS", "GENERAL SETTINGS", "CERTIFIED PDF"};

// Joins the prefix and the table entry into the key, so index 2 looks up "PSIN/wind/COLOR
// SETTINGS". The index is not checked and must lie between 0 and 8.
Uni16String DescriptionText(int index)
{
  return VelSys::Localization::GetString(std::string("PSIN/wind/") + sPSImportDescriptions[index],
                                         "PagoraProcessorUI", std::string());
}

} // namespace

// The toolbar -------------------------------------------------------------------------------------

PSImportPane::PSToolbarPane::PSToolbarPane(VelUI::VelUIPane* parent) : VelUI::VelUIPaneContaining(parent, 0)
{
  auto* column = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  for (int index = 0; index < kNumberOfCards; ++index) {
    // The ID carries the card number: the button of card 5 gets 122005, and the message handler
    // subtracts kFirstButtonID to get 5 back.
    auto* button = new VelUI::VelUIPaneImageRadioButton(this, kFirstButtonID + static_cast<unsigned int>(index),
                                                        sImages[index], "PSIN");
    button->AddListener(this);
    button->SetTooltip(DescriptionText(index));
    row->AddItem(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mButtons[static_cast<std::size_t>(index)] = button;
  }
  column->AddItem(row, 0);
  mDescription = new VelUI::VelUIPaneStaticText(this, 0, DescriptionText(0), VelUI::kTextAlignLeft);
  column->AddItem(mDescription, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  // Agrees with the initial mSelected of 0 and the description set above.
  mButtons[0]->Select();
  SetLayout(column);
}

PSImportPane::PSToolbarPane::~PSToolbarPane() { StopListening(); }

Uni16String PSImportPane::PSToolbarPane::GetDescription() const { return DescriptionText(mSelected); }

bool PSImportPane::PSToolbarPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                      VelSys::BroadcastParameter* parameter)
{
  if (message == kValueChangedByUser) {
    // Asking the first button is enough, as it answers for the whole radio group. An ID outside
    // the nine leaves the earlier selection in place.
    const unsigned int id = mButtons[0]->GetIDOfSelectedRadioButton();
    if (id >= kFirstButtonID && id < kFirstButtonID + kNumberOfCards)
      mSelected = static_cast<int>(id - kFirstButtonID);
    mDescription->SetText(GetDescription());
    // Sent after mSelected is updated, because the receiving pane calls GetSelectedIndex at once.
    // The button's own message ends here.
    DoSendMessage(kValueChangedByUser);
    return true;
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// The pane ----------------------------------------------------------------------------------------

PSImportPane::PSImportPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity,
                           const StepKernel::acteditpartyp* edit)
    : ActivityPane(parent, activity, edit), mImportActivity(activity)
{
  // Pushed before any child is made, since the cards look up their labels in their constructors;
  // it is popped again once the layout is set.
  PushLocalizationSetup("PagoraProcessorUI");
  auto* main = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  auto* top = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
  mToolbar = new PSToolbarPane(this);
  mToolbar->AddListener(this);
  top->AddItem(mToolbar, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mCruiseButton = new VelUI::VelUIPaneImagePushButton(this, 0, "Cruise", "PSIN");
  mCruiseButton->SetTooltip(GetLocalizedStringAsUni16String("CRUISE CONTROLS"));
  mCruiseButton->AddListener(this);
  top->AddItem(new VelUI::VelUIAlignLayout(mCruiseButton, VelUI::kAlignRight, 0, VelUI::kSizeHintStandard,
                                           VelUI::kSizeHintStandard),
               1);
  main->AddItem(top, 0);
  // The line that runs across between the toolbar row and the cards.
  main->AddItem(new VelUI::VelUIPaneDivider(this, 0, VelUI::VelUIPaneDivider::kHorizontal), 0, VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  mCardLayout = new VelUI::VelUICardLayout;
  main->AddItem(mCardLayout, 1);

  auto* page = new PageSettingsPane(this, activity);
  auto* font = new FontSettingsPane(this, activity);
  auto* image = new ImageSettingsPane(this, activity);
  mOPICard = new OPISettingsPane(this, activity);
  auto* links = new LinksSettingsPane(this, activity);
  mColorCard = new ColorSettingsPane(this, activity);
  auto* general = new GeneralSettingsPane(this, activity);
  mGradationCard = new GradationSettingsPane(this, activity);
  auto* certified = new CertifiedPDFSettingsPane(this, activity);
  // The cards are created in a different order from their numbers, so this list is what assigns
  // them: the position becomes the card number in the loop below and must match the Card enum.
  mCards = {page, font, mColorCard, mGradationCard, links, mOPICard, image, general, certified};
  for (int card = 0; card < kNumberOfCards; ++card)
    mCardLayout->AddCard(card, mCards[static_cast<std::size_t>(card)]);
  // The same card as the toolbar's preselected button; no message has been sent yet that would
  // show it.
  mCardLayout->ShowCard(kPageCard);
  SetLayout(main);
  if (VelUI::VelUIWindow* window = GetWindow())
    window->PopLocalizationSetup();

  mOPICard->GetFolderMappingPane()->LoadMappings(activity.mFolderMappings);
}

PSImportPane::~PSImportPane() { StopListening(); }

int PSImportPane::GetShownCard() const { return mCardLayout->GetVisibleCard(); }

bool PSImportPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                       VelSys::BroadcastParameter* parameter)
{
  if (sender == mToolbar && message == kValueChangedByUser) {
    // The new card is shown first and the geometry updated last, after the enabling. The OPI
    // card's constructor does not set its own enabling, so the call to UpdateOPI here is what
    // prepares it when the user first leaves the page card.
    mCardLayout->ShowCard(mToolbar->GetSelectedIndex());
    // The enabling that depends on other cards' values, whichever card is shown.
    mColorCard->UpdateConvertTarget();
    mGradationCard->ConvertBlendsUpdate();
    mOPICard->UpdateOPI();
    UpdateGeometry();
  } else if (sender == mCruiseButton && message == kHit) {
    CruiseSetupWindow* window = CreateCruiseSetupWindow(mImportActivity, GetEditParameters());
    DoShowModalWindow(window, this);
    return true;
  }
  return ActivityPane::ListenToMessageSelf(sender, message, parameter);
}

void PSImportPane::CommitChangesSelf()
{
  // Counterpart of LoadMappings in the constructor. Until this runs, edited mappings exist only in
  // the card.
  mOPICard->GetFolderMappingPane()->SaveMappings(mImportActivity.mFolderMappings);
}

} // namespace Halix
