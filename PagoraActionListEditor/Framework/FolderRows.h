#pragma once
// Rows of the folder lists (picture root folders, font folders): each row is a copy of a
// folder reference, shown as a path and edited through a template button in its displayed
// smart-name form.
#include "StepKernel/Properties.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelLocator.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <cstdint>

class FolderRow : public VelUI::VelUIModel {
public:
  explicit FolderRow(const StepKernel::FileProperty& folder, uint64_t itemId = 0) : mFolder(folder), mItemId(itemId) {}
  StepKernel::FileProperty mFolder;
  uint64_t mItemId; // the stored item the row was read as; 0 for a row added
};

// The row's full path in its displayed smart-name form, as a lenient URL.
class FolderRowLocator : public VelUI::VelUIModelLocator {
public:
  VelSys::FileSpecURL GetURL(const VelUI::VelUIModel& model) const override;
};

// The same displayed text; a text set is stored in its internal form as the row's URL.
class FolderRowStringConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
};

namespace Halix {
class PaneListView;
}
// The two columns: the path (stretching) and the template button.
void SetupFolderColumns(Halix::PaneListView& view);
