#include "Framework/FolderRows.h"

#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "VelUI/Models/VelUIModelRenderers.h"

namespace {

Uni16String DisplayedPath(const VelUI::VelUIModel& model)
{
  const auto* row = dynamic_cast<const FolderRow*>(&model);
  if (row == nullptr)
    return Uni16String();
  return gSmartNamesDB.ConvertFromInternalRepresentation(VelSys::Uni16StringFromUTF8(row->mFolder.GetFullPath()));
}

} // namespace

VelSys::FileSpecURL FolderRowLocator::GetURL(const VelUI::VelUIModel& model) const
{
  return VelSys::FileSpecURL(DisplayedPath(model), true);
}

Uni16String FolderRowStringConvertor::GetString(const VelUI::VelUIModel& model) const { return DisplayedPath(model); }

void FolderRowStringConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* row = dynamic_cast<FolderRow*>(&model);
  if (row == nullptr)
    return;
  row->mFolder.SetURL(VelSys::FileSpecURL(gSmartNamesDB.ConvertToInternalRepresentation(text), true));
  row->NotifyModelChanged();
}

void SetupFolderColumns(Halix::PaneListView& view)
{
  view.SetNumberOfColumns(2);
  view.SetColumnProportion(0, 1);
  view.SetColumnProportion(1, 0);
  view.SetRenderer(0, new VelUI::VelUIStaticPathRenderer(new FolderRowLocator, VelUI::VelUIPaneStaticPath::kFormatFullPath));
  view.SetRenderer(1, new Halix::TemplateButtonRenderer(0, true, new FolderRowStringConvertor));
}
