/*
 * Keeps MIME data in one ordered map, which serves lookup by format, replacement and listing by
 * position.
 */
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMimeData.h"
#include <iterator>

namespace VelUI {

VelUIDataObject::VelUIDataObject() = default;
VelUIDataObject::~VelUIDataObject() = default;

void VelUIDataObject::AddMimeData(VelUIMimeData* data)
{
  if (!data)
    return;
  std::unique_ptr<VelUIMimeData> owned(data);
  // Makes an empty slot for a new format. Without the comparison below, adding the same object
  // twice would delete it while the slot went on pointing to it.
  std::unique_ptr<VelUIMimeData>& slot = mData[data->GetFormat()];
  if (slot.get() != data)
    slot = std::move(owned);
  else
    owned.release(); // added twice: already ours
}

bool VelUIDataObject::HasFormat(const std::string& format) const { return mData.count(format) != 0; }

VelUIMimeData* VelUIDataObject::GetMimeData(const std::string& format) const
{
  const auto found = mData.find(format);
  return found == mData.end() ? nullptr : found->second.get();
}

std::string VelUIDataObject::GetFormat(unsigned long index) const
{
  if (index >= mData.size())
    return {};
  return std::next(mData.begin(), static_cast<long>(index))->first;
}

} // namespace VelUI
