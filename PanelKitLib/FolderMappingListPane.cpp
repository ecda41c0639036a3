/*
 * Sets up a two-column table over a folder-pair list that the caller passes in, and appends an
 * empty pair on request. The constructor configures the view first and attaches the list last; the
 * pane keeps only a pointer, so the list has to outlive it.
 */
#include "PanelKitLib/FolderMappingListPane.h"

#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"

FolderMappingListPane::FolderMappingListPane(VelUI::VelUIPane* parent, FolderMappingList& list,
                                             const Uni16String& clientTitle, const Uni16String& serverTitle)
    : Halix::DynamicListPane(parent, true, nullptr), mList(&list)
{
  Halix::PaneListView& view = *GetListView();
  view.SetNumberOfColumns(2);
  view.SetColumnName(0, clientTitle);
  view.SetColumnName(1, serverTitle);
  view.SetShowHeader(true);
  view.SetColumnProportion(0, 1);
  view.SetColumnProportion(1, 1);
  view.SetColumnSelectable(0, false);
  view.SetColumnSelectable(1, false);
  view.SetRenderer(0, new Halix::StringViewRenderer(new FolderMappingClientConvertor, new FolderMappingValidator));
  view.SetRenderer(1, new Halix::StringViewRenderer(new FolderMappingServerConvertor, new FolderMappingValidator));
  // Room for three rows.
  view.GetFrame()->SetPreferedSize(0, static_cast<unsigned int>(3 * view.GetRowHeight()));
  view.SetInnerDragAndDropEnabled(true);
  view.SetAcceptDrops(true);
  SetListModel(&list);
}

// The new row passes to the list, which owns its rows; nothing here deletes it.
void FolderMappingListPane::AddItemSelf() { mList->PushBackItem(new FolderMapping()); }
