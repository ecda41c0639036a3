#pragma once
// One side of a trapping rule in the rule editor window: which inks the rule applies to. The
// pane edits its own copy of the ink; the window reads it back on OK. The rows below the type
// popup follow the type, and the pane sends 'ITCh' after a type change so that its window can
// size itself again.
#include "RuleSheet/Ink.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VelUI {
class VelUIPaneCheckBox;
class VelUIPaneComboBox;
class VelUIPaneEditEntry;
class VelUIPanePopup;
class VelUIPaneStaticText;
} // namespace VelUI

namespace SnareUI {
class UnitModelRangeLimiter;
}

namespace SnareUI_InkPane {

class InkNameModel;
class PrintingMethodModel;

// The host's ink names (UTF-8); may be empty.
using InkNameProvider = std::function<std::vector<std::string>()>;

class InkPane : public VelUI::VelUIPaneContaining {
public:
  InkPane(const RuleSheets::Ink& ink, VelUI::VelUIPane* parent, InkNameProvider inkNames);
  ~InkPane() override;

  const RuleSheets::Ink& GetInk() const { return mInk; }

  // Rebuilds the rows for the current type.
  void UpdateLayout();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // The controls, for the window and for tests.
  VelUI::VelUIPanePopup* GetTypePopup() const { return mTypePopup; }
  VelUI::VelUIPanePopup* GetProcessPopup() const { return mProcessPopup; }
  VelUI::VelUIPaneComboBox* GetSpotNameBox() const { return mSpotName; }
  VelUI::VelUIPaneEditEntry* GetDensityField() const { return mDensityField; }
  VelUI::VelUIPaneCheckBox* GetPureBox() const { return mPure; }
  VelUI::VelUIPaneComboBox* GetPrintingMethodBox() const { return mPrintingMethod; }

private:
  RuleSheets::Ink mInk;
  std::unique_ptr<InkNameModel> mNameModel;
  std::unique_ptr<SnareUI::UnitModelRangeLimiter> mDensityModel;
  std::unique_ptr<PrintingMethodModel> mPrintingMethodModel;
  VelUI::VelUIPanePopup* mTypePopup = nullptr;
  VelUI::VelUIPanePopup* mProcessPopup = nullptr;
  VelUI::VelUIPaneComboBox* mSpotName = nullptr;
  VelUI::VelUIPaneStaticText* mDensityLabel = nullptr;
  VelUI::VelUIPaneEditEntry* mDensityField = nullptr;
  VelUI::VelUIPaneCheckBox* mPure = nullptr;
  VelUI::VelUIPaneComboBox* mPrintingMethod = nullptr;
  bool mResetting = false;
};

} // namespace SnareUI_InkPane
