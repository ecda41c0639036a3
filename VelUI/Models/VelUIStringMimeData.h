#pragma once
// Text for the clipboard and for drags, in the format kMimeTypeUnicodeText: the 16-bit code
// units in the machine's byte order, without byte-order mark, length or terminator.
#include "VelSys/Uni16String.h"
#include "VelUI/Core/VelUIMimeData.h"

namespace VelUI {

class VelUIStringMimeData : public VelUIMimeData {
public:
  VelUIStringMimeData();
  explicit VelUIStringMimeData(const Uni16String& text);
  ~VelUIStringMimeData() override;

  void SetString(const Uni16String& text) { mText = text; }
  Uni16String GetString() const { return mText; }

  std::vector<unsigned char> GetData() const override;
  // Reads the bytes in pairs; a final odd byte is ignored.
  void SetData(const std::vector<unsigned char>& data) override;

private:
  Uni16String mText;
};

} // namespace VelUI
