#pragma once
// The widgets of the twelve station-number values, as the nested step-and-repeat and the
// station-number panes both place them: the single-file check box, the OFFSET group, the TEXT
// and NUMBERS rows and the ORDER group. The number text is edited in the group's own name
// template, in the displayed smart-name form, and reaches the activity only on Commit.
#include "StepKernel/Template.h"
#include "VelUI/Models/VelUIStringModel.h"

class HalixCheckBox;
class OriginRadioGroup;
class StartRadioGroup;
class UnitDistanceEdit;
namespace Halix {
class ActivityPane;
class PaneEditEntry;
class PaneRadioButton;
class TemplateButton;
} // namespace Halix
namespace VelSys {
class Broadcaster;
}
namespace VelUI {
class VelUIGridLayout;
class VelUIPane;
} // namespace VelUI

namespace PagoraProcessor {

class StationNumberSettings;

class StationNumberGroup {
public:
  // `pane` gives the links and the texts (its window's localisation setup) and listens to the
  // widgets the interlocks need.
  StationNumberGroup(Halix::ActivityPane& pane, StationNumberSettings& settings);

  VelUI::VelUIPane* CreateFromSingleFileBox(VelUI::VelUIPane* parent);
  VelUI::VelUIPane* CreateOffsetGroup(VelUI::VelUIPane* parent);
  // The TEXT row (check box, text field, template button) and the NUMBERS row, in columns 0
  // to 2 of `grid` at the given rows.
  void PlaceTextAndNumberRows(VelUI::VelUIPane* parent, VelUI::VelUIGridLayout* grid, unsigned int textRow,
                              unsigned int numbersRow);
  VelUI::VelUIPane* CreateOrderGroup(VelUI::VelUIPane* parent);

  // After the widgets exist: the direction radio, the offsets, the corners, the single-file rule.
  void ShowValues();
  // The offsets and the origin only without numbers from a single file.
  void UpdateFromSingleFile();
  // The interlocks of the group's widgets; true when `sender` is one of them.
  bool Listen(const VelSys::Broadcaster* sender, unsigned long message);
  // Stores the number text in its internal form.
  void Commit();

  UnitDistanceEdit* GetVerticalOffset() const { return mVerticalOffset; }
  UnitDistanceEdit* GetHorizontalOffset() const { return mHorizontalOffset; }
  OriginRadioGroup* GetOrigin() const { return mOrigin; }
  StartRadioGroup* GetStart() const { return mStart; }
  Halix::PaneEditEntry* GetTextField() const { return mTextField; }
  Halix::TemplateButton* GetTemplateButton() const { return mTemplateButton; }
  StepKernel::NameTemplate& GetNameTemplate() { return mNameTemplate; }

private:
  Halix::ActivityPane& mPane;
  StationNumberSettings& mSettings;
  StepKernel::NameTemplate mNameTemplate{std::string(), false};
  VelUI::VelUIPersistentStringModel mTextModel;
  HalixCheckBox* mFromSingleFile = nullptr;
  UnitDistanceEdit* mVerticalOffset = nullptr;
  UnitDistanceEdit* mHorizontalOffset = nullptr;
  OriginRadioGroup* mOrigin = nullptr;
  StartRadioGroup* mStart = nullptr;
  Halix::PaneRadioButton* mVertical = nullptr;
  Halix::PaneRadioButton* mHorizontal = nullptr;
  Halix::PaneEditEntry* mTextField = nullptr;
  Halix::TemplateButton* mTemplateButton = nullptr;
};

} // namespace PagoraProcessor
