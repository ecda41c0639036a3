#pragma once
// A processing instruction inside an element ("<?target data?>"), kept in its place among the
// element's children so that a file read and written again keeps it.
#include "VelXml/Object.h"
#include <string>

namespace Xml {

class ProcessingInstruction : public Object {
public:
  ProcessingInstruction(std::string target, std::string data) : mTarget(std::move(target)), mData(std::move(data)) {}

  const std::string& getTarget() const { return mTarget; }
  // Without the white space that separates it from the target; may be empty.
  const std::string& getData() const { return mData; }
  std::unique_ptr<ProcessingInstruction> clone() const
  {
    return std::make_unique<ProcessingInstruction>(mTarget, mData);
  }
  bool operator==(const ProcessingInstruction& other) const
  {
    return mTarget == other.mTarget && mData == other.mData;
  }

  // A target that is no name or is "xml" in any case, or data holding "?>", marks the stream
  // as failed.
  void toStream(OutStream& stream) const override;
  std::unique_ptr<Object> cloneObject() const override { return clone(); }
  ProcessingInstruction* asProcessingInstruction() override { return this; }
  const ProcessingInstruction* asProcessingInstruction() const override { return this; }

private:
  std::string mTarget;
  std::string mData;
};

} // namespace Xml
