#pragma once
// The base of every model: application data that panes show. Its one behaviour is change
// notification: listeners hear 'modc' after each change and 'modd' when the model dies.
// Main thread only.
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

// The messages of models and their companions, in the order of the catalogue.
inline constexpr unsigned long kModelChangedMessage = VelSys::FourCC("modc");
inline constexpr unsigned long kModelDestroyedMessage = VelSys::FourCC("modd");
inline constexpr unsigned long kListModelChangedMessage = VelSys::FourCC("limc");
inline constexpr unsigned long kTreeModelChangedMessage = VelSys::FourCC("trmc");
inline constexpr unsigned long kBeginActionMessage = VelSys::FourCC("bega");
inline constexpr unsigned long kEndActionMessage = VelSys::FourCC("enda");
inline constexpr unsigned long kListSelectionChangedMessage = VelSys::FourCC("lslc");
inline constexpr unsigned long kTreeSelectionChangedMessage = VelSys::FourCC("tslc");

class VelUIModel : public VelSys::Broadcaster {
public:
  VelUIModel() = default;
  // Sends 'modd' while the broadcaster part still holds the listeners; by then the derived
  // parts are gone, so listeners must only drop their pointer.
  ~VelUIModel() override;

  // Runs the hook, then broadcasts 'modc'. Setters call it once, after storing the new state.
  void NotifyModelChanged();

protected:
  virtual void NotifyModelChangedSelf();
};

} // namespace VelUI
