/*
 * Converts between a text and its raw bytes for data exchange, copying the code units unchanged.
 */
#include "VelUI/Models/VelUIStringMimeData.h"

#include <cstring>

namespace VelUI {

VelUIStringMimeData::VelUIStringMimeData() : VelUIMimeData(kMimeTypeUnicodeText) {}
VelUIStringMimeData::VelUIStringMimeData(const Uni16String& text) : VelUIMimeData(kMimeTypeUnicodeText), mText(text) {}
VelUIStringMimeData::~VelUIStringMimeData() = default;

std::vector<unsigned char> VelUIStringMimeData::GetData() const
{
  std::vector<unsigned char> bytes(mText.size() * sizeof(Uni16Char));
  // An empty vector may return a null pointer, which memcpy must not be given even for zero bytes.
  if (!bytes.empty())
    std::memcpy(bytes.data(), mText.data(), bytes.size());
  return bytes;
}

void VelUIStringMimeData::SetData(const std::vector<unsigned char>& data)
{
  // The division rounds down: 7 bytes give 3 units, and the last byte is dropped.
  Uni16String text(data.size() / sizeof(Uni16Char), Uni16Char());
  if (!text.empty())
    std::memcpy(text.data(), data.data(), text.size() * sizeof(Uni16Char));
  mText = std::move(text);
}

} // namespace VelUI
