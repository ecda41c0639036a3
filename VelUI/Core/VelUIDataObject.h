#pragma once
// The data of a copy or a drag: one MIME data per format, owned, ordered bytewise by format.
#include <map>
#include <memory>
#include <string>

namespace VelUI {

class VelUIMimeData;

class VelUIDataObject {
public:
  VelUIDataObject();
  VelUIDataObject(const VelUIDataObject&) = delete;
  VelUIDataObject& operator=(const VelUIDataObject&) = delete;
  virtual ~VelUIDataObject();

  // Takes ownership and stores the data under its format, deleting the data held there before.
  // Null does nothing.
  void AddMimeData(VelUIMimeData* data);
  bool HasFormat(const std::string& format) const;
  // Null when the format is not held; the data object keeps ownership.
  VelUIMimeData* GetMimeData(const std::string& format) const;
  unsigned long GetNumberOfFormats() const { return static_cast<unsigned long>(mData.size()); }
  // The format at the position in bytewise order; empty past the end.
  std::string GetFormat(unsigned long index) const;

private:
  std::map<std::string, std::unique_ptr<VelUIMimeData>> mData;
};

} // namespace VelUI
