#include "Framework/RootFoldersPane.h"

#include "Framework/FolderList.h"
#include "Framework/FolderRows.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Models/VelUIDefaultListModel.h"

#include <memory>

bool BrowseForServerFolder(const Uni16String& message, StepKernel::FileProperty& folder)
{
  if (HalixRemoteEditPath::msCreateRemoteFileBrowserHandler == nullptr)
    return false;
  std::unique_ptr<Halix::RemoteFileBrowserInterface> browser(
      HalixRemoteEditPath::msCreateRemoteFileBrowserHandler(nullptr, 0x308));
  if (!browser)
    return false;
  if (!message.empty())
    browser->SetMessage(message);
  StepKernel::FileProperty start;
  browser->BrowseURL(kSelectFolder, start, VelUI::gApplication, nullptr);
  if (!browser->UserSelectedFile())
    return false;
  browser->GetSelectedURL(folder);
  return true;
}

RootFoldersPane::RootFoldersPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link)
    : Halix::DynamicListPane(parent, true, link), mRows(std::make_unique<VelUI::VelUIDefaultListModel>())
{
  Halix::PaneListView& view = *GetListView();
  view.SetInnerDragAndDropEnabled(true);
  view.SetAcceptDrops(true);
  SetupFolderColumns(view);
  view.GetFrame()->SetPreferedSize(0, static_cast<unsigned int>(3 * view.GetRowHeight()));
  AddListener(this);
  SetListModel(mRows.get());
}

RootFoldersPane::~RootFoldersPane()
{
  SetListModel(nullptr);
  StopListening();
}

void RootFoldersPane::LoadRootFolders(const PagoraProcessor::PictureRootFolderList& list)
{
  mRows->Clear();
  // One insertion: the view lays its rows out once.
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(list.GetFolders().size());
  for (std::size_t i = 0; i < list.GetFolders().size(); ++i)
    rows.push_back(new FolderRow(list.GetFolders()[i], list.GetItemIds()[i]));
  mRows->InsertItems(0, rows);
}

void RootFoldersPane::SaveRootFolders(PagoraProcessor::PictureRootFolderList& list) const
{
  list.Clear();
  for (int i = 0; i < mRows->GetNumberOfItems(); ++i) {
    const auto& row = dynamic_cast<const FolderRow&>(*mRows->GetItem(i));
    list.AddFolder(StepKernel::FileProperty(row.mFolder.GetURL()), row.mItemId);
  }
}

bool RootFoldersPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                          VelSys::BroadcastParameter* parameter)
{
  if (sender == this && message == Halix::kDynamicListAddMessage) {
    StepKernel::FileProperty folder;
    if (BrowseForServerFolder(Uni16String(), folder))
      mRows->PushBackItem(new FolderRow(folder));
    return true;
  }
  return Halix::DynamicListPane::ListenToMessageSelf(sender, message, parameter);
}
