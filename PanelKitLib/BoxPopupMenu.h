#pragma once
// The popup of the page boxes of a document (media, crop, bleed, trim, art) and, by mode, the
// box current in the document. The choice lives in the activity's popup data model, whose
// entries come in the order of the items.
#include "PanelKitLib/HalixPopup.h"

#include <string>
#include <vector>

class BoxPopupMenu : public HalixPopup {
public:
  // Mode 0: the five boxes; mode 4: the boxes, then CURRENT; any other mode: CURRENT first.
  BoxPopupMenu(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link, int mode);
  ~BoxPopupMenu() override;
};

// The items of a mode, as keys of the table "PagoraProcessorUI".
std::vector<std::string> GetBoxPopupItemKeys(int mode);
// The same keys, localised.
std::vector<Uni16String> GetBoxPopupItemTexts(int mode);
