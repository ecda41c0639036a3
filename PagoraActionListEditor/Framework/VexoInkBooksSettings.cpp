#include "Framework/VexoInkBooksSettings.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

constexpr const char* kDefaultInkBook = "designer";

} // namespace

VexoInkBooksSettings::VexoInkBooksSettings()
  : PreferredVexoInkBook(VelSys::Uni16StringFromUTF8(kDefaultInkBook))
{
}

void VexoInkBooksSettings::AddParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  if (!mActive)
    return;
  // The list deletes a record it could not take, and keeps the ones taken before.
  parameters.push_back(new ActivityParameter(14, VelSys::FourCC("VxOn"), &UseVexoInkBooks, "UseVexoInkBooks"));
  parameters.push_back(
    new ActivityParameter(18, VelSys::FourCC("VxIB"), &PreferredVexoInkBook, "PreferredVexoInkBook"));
}

void VexoInkBooksSettings::SetupDefaults()
{
  UseVexoInkBooks = 0;
  PreferredVexoInkBook.SetString(VelSys::Uni16StringFromUTF8(kDefaultInkBook));
}

} // namespace PagoraProcessor
