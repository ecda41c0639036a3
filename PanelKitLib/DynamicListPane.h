#pragma once
// A linked list editor: a list view over a list model with optional Add and Remove buttons
// (Command-= and Command-Delete), and three hooks through which a derived pane adds items,
// reacts to removals and to double clicks. Messages: 'Dy++' before an add, 'Dy--' in place of
// the deletion when the pane leaves it to a listener, 'Dy2C' (the row index) on a double click.
#include "PanelKitLib/ParameterLinkModel.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUILayout.h"

namespace VelUI {
class VelUIBoxLayout;
class VelUIListModel;
class VelUIPaneImagePushButton;
} // namespace VelUI

namespace Halix {

class PaneListView;

inline constexpr unsigned long kDynamicListAddMessage = VelSys::FourCC("Dy++");
inline constexpr unsigned long kDynamicListRemoveMessage = VelSys::FourCC("Dy--");
inline constexpr unsigned long kDynamicListDoubleClickMessage = VelSys::FourCC("Dy2C");

class DynamicListPane : public VelUI::VelUIPaneContaining, public ParameterLinkMixin {
public:
  DynamicListPane(VelUI::VelUIPane* parent, bool withButtons, ParameterLinkModel* link);
  ~DynamicListPane() override;

  // Not owned; the owner sets one before Add or Remove can be reached.
  void SetListModel(VelUI::VelUIListModel* model);
  VelUI::VelUIListModel* GetListModel() const { return mListModel; }
  // Both need a pane with buttons: a 20-wide gap, then the layout or pane, in the button row.
  void SetOptionalLayout(VelUI::VelUILayout* layout);
  void SetOptionalPane(VelUI::VelUIPane* pane, VelUI::SizeHint horizontal, VelUI::SizeHint vertical);

  void HandleAdd();
  void HandleRemove();

  PaneListView* GetListView() const { return mListView; }
  VelUI::VelUIPaneImagePushButton* GetAddButton() const { return mAddButton; }
  VelUI::VelUIPaneImagePushButton* GetRemoveButton() const { return mRemoveButton; }

  void HandleEvent(VelUI::VelUIEvent& event) override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  // True: Remove deletes the selected rows itself; false: it broadcasts 'Dy--' instead.
  bool mDeleteInModel = true;

protected:
  virtual void AddItemSelf();
  virtual void RemoveItemsSelf();
  virtual void DoubleClickItemSelf(int index);

private:
  // Selects `row` (or the last row when `row` is past the end) as one selection change.
  void SelectRow(int row, int scrollRow);
  static bool IsUsable(const VelUI::VelUIPane* button);

  VelUI::VelUIListModel* mListModel = nullptr;
  PaneListView* mListView = nullptr;
  VelUI::VelUIBoxLayout* mButtonRow = nullptr;
  VelUI::VelUIPaneImagePushButton* mAddButton = nullptr;
  VelUI::VelUIPaneImagePushButton* mRemoveButton = nullptr;
};

} // namespace Halix
