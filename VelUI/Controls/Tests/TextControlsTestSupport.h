#pragma once
// Doubles shared by the tests of the text controls: an int model shown through the int
// formatter and parser, a digits-only validator and key presses.
#include "ControlsTestSupport.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"
#include <string>

namespace VelUIControlsTest {

// Digits are acceptable, the empty text incomplete, anything else invalid.
class DigitsValidator : public VelUI::VelUIValidator {
public:
  int Validate(const Uni16String& text) override
  {
    ++calls;
    if (text.empty())
      return kIncomplete;
    for (Uni16Char c : text) {
      if (c < u'0' || c > u'9')
        return kInvalid;
    }
    return kAcceptable;
  }
  int calls = 0;
};

inline VelUI::VelUIStringConvertor* NewIntConvertor()
{
  return new VelUI::VelUIDefaultStringConvertor(new VelUI::VelUIIntModelFormatter(), new VelUI::VelUIIntModelParser());
}

// The four-character codes of the messages, in order, as "pval vale vala".
inline std::string Codes(const MessageLog& log, const VelSys::Broadcaster* sender = nullptr)
{
  std::string out;
  for (const MessageLog::Message& message : log.messages) {
    if (sender && message.sender != sender)
      continue;
    if (!out.empty())
      out += ' ';
    for (int shift = 24; shift >= 0; shift -= 8)
      out += static_cast<char>((message.code >> shift) & 0xFF);
  }
  return out;
}

} // namespace VelUIControlsTest
