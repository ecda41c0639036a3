#pragma once
// Character data between the tags of an element, UTF-8.
#include "VelXml/InPlace.h"
#include "VelXml/Object.h"
#include <string>
#include <string_view>

namespace Xml {

class CharData : public Object {
public:
  explicit CharData(std::string text) : mText(std::move(text)) {}

  const std::string& getText() const { return mText; }
  void setText(std::string text) { mText = std::move(text); }
  std::unique_ptr<CharData> clone() const { return std::make_unique<CharData>(mText); }

  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override { return clone(); }
  CharData* asCharData() override { return this; }
  const CharData* asCharData() const override { return this; }

private:
  friend class Detail::TreeAccess;
  CharData(Detail::InPlace, std::string_view text) : mText(text) {}

  std::string mText;
};

} // namespace Xml
