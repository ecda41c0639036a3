#pragma once
// An edit field over a text parameter of the activity framework; a non-zero mode makes a
// secure field. The field shows the parameter's text, follows its changes and writes an
// accepted text into it.
#include "PanelKitLib/PaneEditEntry.h"
#include "VelUI/Models/VelUIStringModel.h"
#include <memory>

namespace StepKernel {
class StringDataEntry;
}

namespace Halix {

class StringEditEntry : public PaneEditEntry {
public:
  StringEditEntry(VelUI::VelUIPane* parent, StepKernel::StringDataEntry& entry, ParameterLinkModel* link,
                  Mode mode = kModeNormal);
  ~StringEditEntry() override;

  StepKernel::StringDataEntry& GetDataEntry() const { return mEntry; }

private:
  class EntryModel;

  StepKernel::StringDataEntry& mEntry;
  // The framework lies below the toolkit, so a toolkit model stands for the data entry.
  std::unique_ptr<EntryModel> mModel;
};

} // namespace Halix
