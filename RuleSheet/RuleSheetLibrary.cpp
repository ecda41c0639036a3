#include "RuleSheet/RuleSheetTypes.h"
#include "RuleSheet/Private/XercesSession.h"
#include "VelSys/Localization.h"
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <cstring>
#include <new>
#include <optional>

using namespace xercesc;

namespace RuleSheets {

const Uni16String kAnyInkNameString = u"*";

namespace {
bool gInitialized = false;
}

void Initialize()
{
  if (gInitialized)
    return;
  XMLPlatformUtils::Initialize();
  gInitialized = true;
}

void Finalize()
{
  // The flag is cleared so that a second call cannot end another user's hold on the platform.
  if (!gInitialized)
    return;
  gInitialized = false;
  XMLPlatformUtils::Terminate();
}

Uni16String Localize(const char* key)
{
  // English names stand in where the string table has no text for a process ink.
  static const struct { const char* key; const char* text; } kEnglish[] = {
      {"CYAN", "Cyan"}, {"MAGENTA", "Magenta"}, {"YELLOW", "Yellow"}, {"BLACK", "Black"}};
  if (!key)
    return {};
  std::string fallback;
  for (const auto& entry : kEnglish)
    if (std::strcmp(entry.key, key) == 0)
      fallback = entry.text;
  return VelSys::Localization::GetString(key, "RuleSheet", fallback);
}

namespace Private {

XercesSession::XercesSession() { XMLPlatformUtils::Initialize(); }
XercesSession::~XercesSession() { XMLPlatformUtils::Terminate(); }

bool RunInXercesSession(const std::function<bool()>& operation)
{
  std::optional<XercesSession> session;
  try {
    session.emplace();
  } catch (const XMLException&) {
    return false;
  }
  try {
    return operation();
  } catch (const XMLException&) {
    return false;
  } catch (const SAXException&) {
    return false;
  } catch (const DOMException&) {
    return false;
  } catch (const OutOfMemoryException&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

} // namespace Private
} // namespace RuleSheets
