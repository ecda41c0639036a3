#pragma once
// The pane of the PostScript and PDF import step: a toolbar of nine image radio buttons that
// chooses one of nine settings cards, a button that opens the preflight controls window, and
// the cards below a divider. The widgets write the step as the user works; only the OPI card's
// folder mappings wait for the commit.
#include "PanelKitLib/ActivityPane.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <array>

namespace VelUI {
class VelUICardLayout;
class VelUIPaneImagePushButton;
class VelUIPaneImageRadioButton;
class VelUIPaneStaticText;
} // namespace VelUI
namespace PagoraProcessor {
class PSImportActivity;
}

namespace Halix {

class PSImportPane : public ActivityPane {
public:
  static constexpr int kNumberOfCards = 9;
  // Card numbers, which are also the toolbar's button order.
  enum Card : int {
    kPageCard = 0,
    kFontCard = 1,
    kColorCard = 2,
    kGradationCard = 3,
    kLinksCard = 4,
    kOPICard = 5,
    kImageCard = 6,
    kGeneralCard = 7,
    kCertifiedPDFCard = 8
  };

  class PSToolbarPane;
  class PageSettingsPane;
  class FontSettingsPane;
  class ImageSettingsPane;
  class OPISettingsPane;
  class LinksSettingsPane;
  class ColorSettingsPane;
  class GeneralSettingsPane;
  class GradationSettingsPane;
  class CertifiedPDFSettingsPane;

  PSImportPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity,
               const StepKernel::acteditpartyp* edit);
  ~PSImportPane() override;

  PSToolbarPane* GetToolbar() const { return mToolbar; }
  VelUI::VelUIPaneImagePushButton* GetCruiseButton() const { return mCruiseButton; }
  // The card pane of a card number.
  VelUI::VelUIPaneContaining* GetCard(int card) const { return mCards.at(static_cast<std::size_t>(card)); }
  int GetShownCard() const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void CommitChangesSelf() override;

private:
  PagoraProcessor::PSImportActivity& mImportActivity;
  VelUI::VelUICardLayout* mCardLayout = nullptr; // owned by the pane's layout
  PSToolbarPane* mToolbar = nullptr;             // the panes are owned by the pane tree
  VelUI::VelUIPaneImagePushButton* mCruiseButton = nullptr;
  std::array<VelUI::VelUIPaneContaining*, kNumberOfCards> mCards{};
  ColorSettingsPane* mColorCard = nullptr;
  GradationSettingsPane* mGradationCard = nullptr;
  OPISettingsPane* mOPICard = nullptr;
};

// The nine buttons and the description of the chosen card. Sends 'pvlu' when the user chose
// another card.
class PSImportPane::PSToolbarPane : public VelUI::VelUIPaneContaining {
public:
  static constexpr unsigned int kFirstButtonID = 122000;

  explicit PSToolbarPane(VelUI::VelUIPane* parent);
  ~PSToolbarPane() override;

  int GetSelectedIndex() const { return mSelected; }
  // The localised description of the chosen card.
  Uni16String GetDescription() const;
  VelUI::VelUIPaneImageRadioButton* GetButton(int index) const { return mButtons.at(static_cast<std::size_t>(index)); }
  VelUI::VelUIPaneStaticText* GetDescriptionText() const { return mDescription; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  int mSelected = 0;
  std::array<VelUI::VelUIPaneImageRadioButton*, kNumberOfCards> mButtons{};
  VelUI::VelUIPaneStaticText* mDescription = nullptr;
};

} // namespace Halix
