#pragma once
// Small helpers that the step-and-repeat, station-number, trim and staggered-cut panes share.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUISubPaneIterator.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <set>
#include <string>
#include <vector>

namespace PagoraProcessor {

// Edit fields announce every accept ('vala'), also when the focus merely leaves them; the
// interlocks react only to an accept that follows the user's typing ('vale').
class UserEdits {
public:
  // True for the accept of a field the user typed into since its last accept.
  bool IsUserChange(const VelSys::Broadcaster* sender, unsigned long message)
  {
    if (message == VelSys::FourCC("vale")) {
      mTyped.insert(sender);
      return false;
    }
    if (message == VelSys::FourCC("vala"))
      return mTyped.erase(sender) > 0;
    return false;
  }

private:
  std::set<const VelSys::Broadcaster*> mTyped;
};

// The titles of the four label angles: 0, 90, 180 and 270, the separator and the text of
// "DEGREE".
inline std::vector<Uni16String> AngleTitles(const char* separator)
{
  const std::string degree =
    VelSys::UTF8FromUni16String(VelSys::Localization::GetString("DEGREE", "PagoraProcessorUI", std::string()));
  std::vector<Uni16String> titles;
  for (const char* angle : {"0", "90", "180", "270"})
    titles.push_back(VelSys::Uni16StringFromUTF8(std::string(angle) + separator + degree));
  return titles;
}

// A cell filled across, standard height.
inline void Put(VelUI::VelUIGridLayout* grid, unsigned int column, unsigned int row, VelUI::VelUIPane* pane)
{
  grid->SetItem(column, row, pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
}

// Deletes the pane's children, so that they go before the pane's own models they show.
inline void DeleteChildren(VelUI::VelUIPane& pane)
{
  // A deleted pane leaves its parent, so the first child is always the next one.
  while (VelUI::VelUIPane* child = *VelUI::VelUISubPaneIterator(&pane, 0))
    delete child;
}

} // namespace PagoraProcessor
