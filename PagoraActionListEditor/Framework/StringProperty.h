#pragma once
// A byte text that writes itself to and reads itself from a file of the system library as a
// zero-terminated string. Used by settings records that keep such a text in their files.
#include <string>

namespace VelSys {
class fil;
}

namespace PagoraCore {

class StringProperty {
public:
  StringProperty() = default;
  explicit StringProperty(std::string text) : mText(std::move(text)) {}
  virtual ~StringProperty();

  // The text and its zero byte.
  virtual void writeToFile(VelSys::fil* file) const;
  // A zero-terminated text of which at most `length` bytes are kept (none for a negative
  // length); the file is read through the zero byte.
  virtual void readFromFile(VelSys::fil* file, int length);
  // No content name and no field names.
  virtual const std::string& GetContent() const;
  virtual const char* const* GetPropertyNames() const { return nullptr; }

  const std::string& GetText() const { return mText; }
  void SetText(const std::string& text) { mText = text; }

private:
  std::string mText;
};

} // namespace PagoraCore
