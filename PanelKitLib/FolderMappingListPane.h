#pragma once
// The list editor of client/server folder pairs: two editable columns and Add/Remove buttons.
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/FolderMappingList.h"

class FolderMappingListPane : public Halix::DynamicListPane {
public:
  FolderMappingListPane(VelUI::VelUIPane* parent, FolderMappingList& list, const Uni16String& clientTitle,
                        const Uni16String& serverTitle);

protected:
  // A pair of two empty folders at the end.
  void AddItemSelf() override;

private:
  FolderMappingList* mList;
};
