/*
 * Builds the item keys for a mode, looks up their texts in the same order and hands these to the
 * popup with the model.
 */
#include "PanelKitLib/BoxPopupMenu.h"

#include "VelSys/Localization.h"

BoxPopupMenu::BoxPopupMenu(VelUI::VelUIPane* parent, VelGen::PopupDataModel& model, Halix::ParameterLinkModel* link,
                           int mode)
    : HalixPopup(parent, link)
{
  SetPopupData(&model, GetBoxPopupItemTexts(mode));
}

BoxPopupMenu::~BoxPopupMenu() = default;

std::vector<std::string> GetBoxPopupItemKeys(int mode)
{
  std::vector<std::string> keys;
  // Where CURRENT goes shifts the indices: in mode 4 it is item 5, after ARTBOX, while in mode 1
  // it is item 0 and MEDIABOX becomes item 1.
  if (mode != 0 && mode != 4)
    keys.emplace_back("CURRENT");
  for (const char* box : {"MEDIABOX", "CROPBOX", "BLEEDBOX", "TRIMBOX", "ARTBOX"})
    keys.emplace_back(box);
  if (mode == 4)
    keys.emplace_back("CURRENT");
  return keys;
}

std::vector<Uni16String> GetBoxPopupItemTexts(int mode)
{
  std::vector<Uni16String> texts;
  for (const std::string& key : GetBoxPopupItemKeys(mode))
    texts.push_back(VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string()));
  return texts;
}
