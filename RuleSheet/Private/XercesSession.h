#pragma once
// Holds the XML platform for the length of one file operation. The platform counts its
// initialisations, so sessions nest with each other and with other libraries' use of it.
#include "VelSys/Uni16String.h"
#include <xercesc/util/XercesDefs.hpp>
#include <functional>
#include <string>

namespace RuleSheets::Private {

class XercesSession {
public:
  XercesSession();
  ~XercesSession();
  XercesSession(const XercesSession&) = delete;
  XercesSession& operator=(const XercesSession&) = delete;
};

// Runs `operation` inside a session and answers its result; false when the platform cannot
// start, the XML library throws or memory runs out. Exceptions are handled while the platform still holds the
// memory their messages live in.
bool RunInXercesSession(const std::function<bool()>& operation);

// XML characters are 16-bit units, like Uni16String; narrow texts are UTF-8.
static_assert(sizeof(XMLCh) == sizeof(Uni16Char));
inline const XMLCh* ToXml(const Uni16String& text) { return reinterpret_cast<const XMLCh*>(text.c_str()); }
inline Uni16String ToUni16(const XMLCh* text)
{
  return text ? Uni16String(reinterpret_cast<const Uni16Char*>(text)) : Uni16String();
}
inline Uni16String ToXmlText(const std::string& ascii) { return VelSys::Uni16StringFromUTF8(ascii); }
inline std::string ToNarrow(const XMLCh* text) { return VelSys::UTF8FromUni16String(ToUni16(text)); }

} // namespace RuleSheets::Private
