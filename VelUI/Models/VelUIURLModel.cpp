/*
 * Stores and forwards URL values; the default convertor casts without a check, so its model must
 * be a URL model.
 */
#include "VelUI/Models/VelUIURLModel.h"

namespace VelUI {

void VelUIURLModel::SetURL(const VelSys::FileSpecURL&) {}

void VelUIPersistentURLModel::SetURL(const VelSys::FileSpecURL& url)
{
  if (!(url != mURL))
    return;
  // Stored first, so listeners read the new URL.
  mURL = url;
  NotifyModelChanged();
}

VelSys::FileSpecURL VelUIDefaultURLConvertor::GetURL(const VelUIModel& model) const
{
  return static_cast<const VelUIURLModel&>(model).GetURL();
}

void VelUIDefaultURLConvertor::SetURL(VelUIModel& model, const VelSys::FileSpecURL& url)
{
  static_cast<VelUIURLModel&>(model).SetURL(url);
}

} // namespace VelUI
