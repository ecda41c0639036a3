#pragma once
// A linked popup over a popup data model (and optionally an integer model): it shows the
// model's items, follows the models' changes, writes the operator's choice into both models
// and then marks the linked activity dirty. Each item carries its entry's value as command.
// While the data model keeps a stored value that none of its items carries, the popup shows it
// as an extra last item titled with its number; choosing a listed item removes it.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include <boost/signals2/connection.hpp>
#include <vector>

namespace VelGen {
class PopupDataModel;
}
namespace VelUI {
class VelUIIntModel;
}

class HalixPopup : public VelUI::VelUIPanePopup, public Halix::ParameterLinkMixin {
public:
  HalixPopup(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link);
  HalixPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& data, Halix::ParameterLinkModel* link);
  HalixPopup(VelUI::VelUIPane* parent, VelGen::PopupDataModel& data, const std::vector<Uni16String>& titles,
             Halix::ParameterLinkModel* link);
  ~HalixPopup() override;

  // Binds the popup to `data` (not null) and fills it: with `titles` when given (one per item;
  // std::out_of_range when short), otherwise with the items' descriptions upper-cased and
  // localised through the window. The model bound already changes nothing.
  void SetPopupData(VelGen::PopupDataModel* data, const std::vector<Uni16String>& titles);
  VelGen::PopupDataModel* GetPopupData() const { return mPopupData; }
  // Not owned; the selection follows its value.
  void SetIntModel(VelUI::VelUIIntModel* model);
  VelUI::VelUIIntModel* GetIntModel() const { return mIntModel; }
  // Selects by the integer model's value, then by the data model's.
  void Update();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoValueFieldChangedSelf() override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  void Fill(const VelGen::PopupDataModel& data, const std::vector<Uni16String>& titles);
  // A value that no item carries leaves the selection as it is.
  void SelectByValue(int value);
  // Adds, retitles or removes the extra item of the data model's unlisted value.
  void ShowUnlistedItem();

  VelUI::VelUIIntModel* mIntModel = nullptr;
  VelGen::PopupDataModel* mPopupData = nullptr;
  // Every data model the popup was bound to keeps its slot until the popup goes.
  std::vector<boost::signals2::scoped_connection> mConnections;
  bool mShowsUnlisted = false; // the last item is the extra one
};
