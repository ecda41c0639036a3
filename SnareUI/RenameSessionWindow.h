#pragma once
// The window in which the operator gives the current session a new name. An empty name or the
// name of another session is refused with an alert and the window stays open.
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include <memory>
#include <string>
#include <vector>

namespace VelUI {
class VelUIPaneEditEntry;
class VelUIPersistentStringModel;
} // namespace VelUI

namespace SnareUI::ColorPairsUI {

class RenameSessionWindow : public VelUI::VelUIYesNoWindow {
public:
  // `sessionIDs` is the pane's list; it outlives the window.
  RenameSessionWindow(const std::string& currentID, const std::vector<std::string>& sessionIDs);
  ~RenameSessionWindow() override;
  // The name typed, in UTF-8.
  std::string GetNewName() const;
  VelUI::VelUIPaneEditEntry* GetNameField() const { return mField; }

protected:
  void YesSelf() override;
  void ShowSelfAfter() override;

private:
  std::string mCurrentID;
  const std::vector<std::string>& mSessionIDs;
  std::unique_ptr<VelUI::VelUIPersistentStringModel> mName;
  VelUI::VelUIPaneEditEntry* mField = nullptr;
};

} // namespace SnareUI::ColorPairsUI
