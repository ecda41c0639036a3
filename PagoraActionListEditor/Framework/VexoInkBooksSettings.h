#pragma once
// Whether the server's processor uses the colour engine's ink books, and which book it
// prefers. An owner that has no use for it switches it off before declaring its parameters;
// the block then declares nothing, so its values are neither stored nor read.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"

#include <cstdint>

namespace PagoraProcessor {

class VexoInkBooksSettings {
public:
  VexoInkBooksSettings();

  // Takes effect only when called before AddParameters.
  void SetActive(bool active) { mActive = active; }
  bool IsActive() const { return mActive; }

  // While active: "UseVexoInkBooks" 'VxOn' (flag), then "PreferredVexoInkBook" 'VxIB'
  // (property object). While inactive: nothing.
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // Resets both values; the active state stays.
  void SetupDefaults();

  int32_t UseVexoInkBooks = 0;
  StepKernel::StringDataEntry PreferredVexoInkBook;

private:
  bool mActive = true;
};

} // namespace PagoraProcessor
