/*
 * Keeps a popup's selection and up to two bound models in step. Changes in a model arrive by
 * signal or broadcast and lead to Update(), which selects the item whose command equals the
 * model's value; a choice in the popup goes the other way through DoValueFieldChangedSelf(). Items
 * are found by command, not by position, and the extra item for an unlisted value is kept last,
 * which several methods rely on.
 */
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIIntModel.h"
#include <string>

HalixPopup::HalixPopup(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link)
    : VelUIPanePopup(parent, 0), ParameterLinkMixin(link)
{
}

HalixPopup::HalixPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& data, Halix::ParameterLinkModel* link)
    : HalixPopup(parent, data, {}, link)
{
}

HalixPopup::HalixPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& data, const std::vector<Uni16String>& titles,
                       Halix::ParameterLinkModel* link)
    : VelUIPanePopup(parent, 0), ParameterLinkMixin(link)
{
  try {
    SetPopupData(&data, titles);
  } catch (...) {
    // The pane base's destructor does not know the link.
    delete mLink;
    throw;
  }
}

HalixPopup::~HalixPopup()
{
  // The slots capture this, so they are cut before the popup starts to go away.
  mConnections.clear();
  if (mIntModel)
    mIntModel->RemoveListener(this);
  delete mLink;
}

void HalixPopup::SetPopupData(VelGen::PopupDataModel* data, const std::vector<Uni16String>& titles)
{
  if (!data || data == mPopupData)
    return;
  mPopupData = data;
  // Slots of earlier models stay connected; they also end in Update(), which reads only the
  // current mPopupData.
  mConnections.emplace_back(data->ConnectChangeSignal([this] { Update(); }));
  mShowsUnlisted = false;
  Fill(*data, titles);
  Update();
}

void HalixPopup::SetIntModel(VelUI::VelUIIntModel* model)
{
  if (model == mIntModel)
    return;
  // Messages of a model given up for are ignored; unregistering keeps a dying one harmless.
  if (mIntModel)
    mIntModel->RemoveListener(this);
  mIntModel = model;
  Update();
  if (mIntModel)
    mIntModel->AddListener(this);
}

void HalixPopup::Update()
{
  // The data model comes second, so its value wins when both models name a listed item.
  if (mIntModel)
    SelectByValue(mIntModel->GetValue());
  if (mPopupData) {
    // Runs before the selection, so that an unlisted value has an item to select.
    ShowUnlistedItem();
    SelectByValue(mPopupData->GetValue());
  }
}

void HalixPopup::ShowUnlistedItem()
{
  const bool wanted = mPopupData->HasUnlistedValue();
  const auto value = static_cast<unsigned int>(mPopupData->GetUnlistedValue());
  // With items 0, 1, 2 and a stored 7, item 7 is appended as the fourth; if the value becomes 9,
  // item 7 is dropped here and 9 is added below.
  if (mShowsUnlisted && (!wanted || GetCommandID(GetNumberOfItems() - 1) != value)) {
    // The popup has no removal of one item: the others are put back without it.
    std::vector<std::pair<Uni16String, unsigned int>> items;
    for (int i = 0; i + 1 < GetNumberOfItems(); ++i)
      items.emplace_back(GetString(i), GetCommandID(i));
    Clear();
    for (const auto& [title, command] : items)
      AddString(title, command);
    mShowsUnlisted = false;
  }
  // Shown as its number or code: no text of this version names it.
  if (wanted && !mShowsUnlisted && GetItem(value) < 0) {
    AddString(StoredValueTitle(0, mPopupData->GetUnlistedValue()), value);
    mShowsUnlisted = true;
  }
}

bool HalixPopup::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                     VelSys::BroadcastParameter* parameter)
{
  if (mIntModel && sender == mIntModel) {
    // A destroyed model is only forgotten, so that neither SetIntModel() nor the destructor calls
    // RemoveListener() on it later.
    if (message == VelUI::kModelChangedMessage)
      Update();
    else if (message == VelUI::kModelDestroyedMessage)
      mIntModel = nullptr;
  }
  return VelUIPanePopup::ListenToMessageSelf(sender, message, parameter);
}

void HalixPopup::DoValueFieldChangedSelf()
{
  const int selected = GetSelectedItem();
  // The extra item of an unlisted value chosen again changes nothing.
  if (mShowsUnlisted && selected == GetNumberOfItems() - 1) {
    VelUIPanePopup::DoValueFieldChangedSelf();
    return;
  }
  if (selected >= 0 && selected < GetNumberOfItems()) {
    // Undoes the cast made when the item was added, so a value of -1 comes back as -1. It is read
    // before the models are written, since a write can run Update() and rebuild the items.
    const int value = static_cast<int>(GetCommandID(selected));
    if (mPopupData)
      mPopupData->SetValue(value);
    if (mIntModel)
      mIntModel->SetValue(value);
    Halix::MarkActivityDirty(mLink);
  }
  VelUIPanePopup::DoValueFieldChangedSelf();
}

void HalixPopup::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void HalixPopup::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}

void HalixPopup::Fill(const VelGen::PopupDataModel& data, const std::vector<Uni16String>& titles)
{
  Clear();
  int index = 0;
  // The descriptions set the number of items even when titles are given; extra titles are ignored.
  // The first entry is added without a test.
  do {
    Uni16String title;
    if (!titles.empty()) {
      title = titles.at(static_cast<std::size_t>(index));
    } else if (const char* description = data.GetDescription(index)) {
      std::string key(description);
      // Only ASCII letters change: "fast mode" becomes the key "FAST MODE".
      for (char& c : key) {
        if (c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
      }
      title = GetLocalizedStringAsUni16String(key.c_str());
    }
    AddString(title, static_cast<unsigned int>(data.GetItemValue(index)));
    ++index;
  } while (data.GetDescription(index) != nullptr);
}

void HalixPopup::SelectByValue(int value)
{
  const int index = GetItem(static_cast<unsigned int>(value));
  if (index >= 0)
    SelectItem(index);
}
