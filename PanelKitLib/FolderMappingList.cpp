/*
 * Translates paths between client and server folders by replacing a matching prefix, and supplies
 * the convertors and the validator for editing the pairs. Both directions share MapPath, which
 * walks the list in order. The convertors show paths with URL passwords masked and notify the
 * model after writing; the server convertor also makes the trailing slashes of the two folders
 * agree when a server folder is entered.
 */
#include "PanelKitLib/FolderMappingList.h"

#include "PanelKitLib/DistanceAndPaths.h"
#include "VelSys/UrlMasking.h"


namespace {

// The first matching pair wins, so list order matters: with "/a" before "/a/b", the second is
// never reached. A pair from "/a" to "/m" turns "/a/x" into "/m/x". Without a match `result` is
// left alone.
bool MapPath(const FolderMappingList& list, const Uni16String& path, Uni16String& result, bool clientToServer)
{
  for (int i = 0; i < list.GetNumberOfItems(); ++i) {
    const FolderMapping* pair = list.GetMapping(i);
    if (pair == nullptr)
      continue;
    const Uni16String& from = clientToServer ? pair->mClientPath : pair->mServerPath;
    const Uni16String& to = clientToServer ? pair->mServerPath : pair->mClientPath;
    if (VelSys::Uni16CharFindSubStringWithOptions(path, from, 0) != 0)
      continue;
    Uni16String mapped = path;  // `result` may be `path` itself
    mapped.replace(0, from.size(), to);
    result = std::move(mapped);
    return true;
  }
  return false;
}

bool EndsWithSlash(const Uni16String& text)
{
  return !text.empty() && text.back() == u'/';
}

} // namespace

FolderMapping* FolderMappingList::GetMapping(int index) const
{
  return dynamic_cast<FolderMapping*>(GetItem(index));
}

bool FolderMappingList::MapClientToServerPath(const Uni16String& path, Uni16String& result) const
{
  return MapPath(*this, path, result, true);
}

bool FolderMappingList::MapServerToClientPath(const Uni16String& path, Uni16String& result) const
{
  return MapPath(*this, path, result, false);
}

Uni16String FolderMappingClientConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* pair = dynamic_cast<const FolderMapping*>(&model);
  return pair != nullptr ? VelSys::MaskUrlPasswordInValue(pair->mClientPath) : Uni16String();
}

void FolderMappingClientConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* pair = dynamic_cast<FolderMapping*>(&model);
  if (pair == nullptr)
    return;
  // The text on show was masked, so the stored path goes along to supply the password it hid.
  pair->mClientPath = VelSys::KeepMaskedUrlPasswords(text, pair->mClientPath);
  pair->NotifyModelChanged();
}

Uni16String FolderMappingServerConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* pair = dynamic_cast<const FolderMapping*>(&model);
  return pair != nullptr ? VelSys::MaskUrlPasswordInValue(pair->mServerPath) : Uni16String();
}

void FolderMappingServerConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  auto* pair = dynamic_cast<FolderMapping*>(&model);
  if (pair == nullptr)
    return;
  Uni16String server = VelSys::KeepMaskedUrlPasswords(text, pair->mServerPath);
  // With no client folder yet there is nothing to follow: the text is stored as typed.
  if (!pair->mClientPath.empty()) {
    if (EndsWithSlash(pair->mClientPath)) {
      // Client "/c/" turns "/s" into "/s/"; in the other branch client "/c" turns "/s/" into "/s".
      if (!EndsWithSlash(server))
        server += u'/';
    } else if (EndsWithSlash(server)) {
      // A lone "/" cannot lose its slash without becoming empty, so the client folder gains one
      // instead: "/c" becomes "/c/".
      if (server.size() == 1)
        pair->mClientPath += u'/';
      else
        server.pop_back();
    }
  }
  pair->mServerPath = server;
  pair->NotifyModelChanged();
}

int FolderMappingValidator::Validate(const Uni16String& text)
{
  const std::string path = VelSys::UTF8FromUni16String(text);
  if (!path.empty() && Halix::IsAbsolutePath(path) && Halix::IsGenericPath(path))
    return kAcceptable;
  // A relative path and one with a backslash get the same answer; ExplainRefusal tells them apart.
  return kIncomplete;
}

VelUI::VelUITextRefusal FolderMappingValidator::ExplainRefusal(const Uni16String& text) const
{
  const std::string path = VelSys::UTF8FromUni16String(text);
  // Expects a text that Validate refused: once the path is known to be absolute, the remaining
  // cause is its form.
  if (!Halix::IsAbsolutePath(path))
    return {VelUI::VelUITextRefusal::kNotAnAbsolutePath, {}};
  return {VelUI::VelUITextRefusal::kNotAGenericPath, {}};
}
