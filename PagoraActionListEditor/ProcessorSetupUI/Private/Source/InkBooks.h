#pragma once
// The ink books of the workflow server's colour-management service: each has an internal
// name, which parameters store, and a name for display, which the choosers show.
#include "VelSys/Broadcaster.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <vector>

struct ColorInkBookInfo {
  ColorInkBookInfo(const Uni16String& internalName, const Uni16String& displayName)
      : internalName(internalName), displayName(displayName)
  {
  }

  Uni16String internalName;
  Uni16String displayName;
};

// The books in the server's order; empty until loaded.
extern std::vector<ColorInkBookInfo> gColorInkBooksDB;

// Reloads gColorInkBooksDB from the server that the server manager names; true on success.
// Never throws. When the connection fails the list stays as it was; a later failure keeps the
// books read before it from the same server, and empties a list read from another one.
bool ColorInkBooksUpdate();
// Loads the list at the first call and at each later one until a load succeeds.
void ColorInkBooksDBInit();

// What an ink-book chooser's model does with the list: the stored internal name is shown as
// the display name of the first book of that internal name, else unchanged; a chosen display
// name stores the internal name of the first book of that display name, and any other text
// stores nothing (false).
Uni16String ColorInkBookDisplayName(const Uni16String& internalName);
bool ColorInkBookInternalName(const Uni16String& displayName, Uni16String& internalName);

// The model of an ink-book chooser: it wraps the model that holds the stored internal name
// (not owned; it must outlive this one), shows it as its display name and stores the internal
// name of a chosen display name. A text that is no display name changes nothing. The wrapped
// model's changes are passed on.
class ColorInkBookInfoModel : public VelUI::VelUIStringModel, public VelSys::Listener {
public:
  explicit ColorInkBookInfoModel(VelUI::VelUIStringModel& internalName);
  ~ColorInkBookInfoModel() override;

  Uni16String GetString() const override;
  void SetString(const Uni16String& text) override;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIStringModel& mInternalName;
};
