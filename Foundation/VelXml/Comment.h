#pragma once
// A comment inside an element ("<!-- text -->"), kept in its place among the element's
// children so that a file read and written again keeps it. The text is what stands between
// "<!--" and "-->".
#include "VelXml/InPlace.h"
#include "VelXml/Object.h"
#include <string>

namespace Xml {

class Comment : public Object {
public:
  explicit Comment(std::string text) : mText(std::move(text)) {}

  const std::string& getText() const { return mText; }
  void setText(std::string text) { mText = std::move(text); }
  std::unique_ptr<Comment> clone() const { return std::make_unique<Comment>(mText); }

  // A text that holds "--", ends in "-" or holds a character no comment can carry marks the
  // stream as failed.
  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override { return clone(); }
  Comment* asComment() override { return this; }
  const Comment* asComment() const override { return this; }

private:
  friend class Detail::TreeAccess;
  explicit Comment(Detail::InPlace) {}

  std::string mText;
};

} // namespace Xml
