/*
 * Picks the application for a file by comparing its MIME type and extension with an ordered list
 * of bindings, and keeps that list in a preferences group. The MIME type comes from an installed
 * provider or, without one, from a fixed extension table. The lookup goes from the strictest match
 * to the loosest, and list order decides between equals. Opening a file hands the result to the
 * launcher, even when it is invalid.
 */
#include "FileToApplicationBinding.h"

#include "VelSys/Launcher.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace VelUI {
namespace FileToApplicationBinding {

namespace {

// Save and Restore share these keys; after a change, entries stored under the old key are no
// longer found.
constexpr const char* kGroup = "FileToApplicationBinding";
constexpr const char* kCount = "NumberOfBindings";
constexpr const char* kMimeType = "MimeType";
constexpr const char* kExtension = "FileExtension";
constexpr const char* kApplication = "Application";

std::mutex sProviderMutex;
MimeTypeProvider sProvider;

std::string MimeTypeFromExtension(const VelSys::FileSpec& file)
{
  // Keys must be lower case because the extension is lowered before the search: "PDF" becomes
  // "pdf" and gives application/pdf. An unlisted extension gives an empty string.
  static const std::map<std::string, std::string> kTypes = {
      {"pdf", "application/pdf"},   {"ps", "application/postscript"}, {"eps", "application/postscript"},
      {"ai", "application/postscript"}, {"png", "image/png"},        {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},       {"tif", "image/tiff"},            {"tiff", "image/tiff"},
      {"gif", "image/gif"},         {"svg", "image/svg+xml"},         {"txt", "text/plain"},
      {"xml", "application/xml"},   {"html", "text/html"},            {"htm", "text/html"},
      {"zip", "application/zip"},   {"csv", "text/csv"},
  };
  std::string extension = file.GetExtension();
  // Takes unsigned char because tolower is undefined for negative values, which non-ASCII bytes
  // become where char is signed.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto found = kTypes.find(extension);
  return found == kTypes.end() ? std::string() : found->second;
}

} // namespace

PropertiesToApplication::PropertiesToApplication(const std::string& mimeType, const Uni16String& extension,
                                                 const VelSys::FileSpecURL& application)
    : mFileExtension(extension), mMimeType(mimeType), mApplication(application)
{
}

PropertiesToApplication::PropertiesToApplication(const std::string& mimeType, const Uni16String& extension,
                                                 const VelSys::FileSpec& application)
    : mFileExtension(extension), mMimeType(mimeType), mApplication(application)
{
}

void PropertiesToApplication::SetApplication(const VelSys::FileSpec& application)
{
  mApplication = VelSys::FileSpecURL(application);
}

VelSys::FileSpec PropertiesToApplication::GetApplicationAsPWSFileSpec() const
{
  VelSys::FileSpec spec;
  // Invalidates the spec explicitly, so callers don't depend on what a failed conversion left in
  // it.
  if (!mApplication.ConvertToFileSpec(spec))
    spec.MakeInvalid();
  return spec;
}

std::string GetMimeTypeOfFile(const VelSys::FileSpec& file)
{
  // Works on a copy taken under the lock, so the provider runs unlocked and may itself call
  // SetMimeTypeProvider without a deadlock.
  MimeTypeProvider provider;
  {
    std::lock_guard<std::mutex> lock(sProviderMutex);
    provider = sProvider;
  }
  return provider ? provider(file) : MimeTypeFromExtension(file);
}

void SetMimeTypeProvider(MimeTypeProvider provider)
{
  std::lock_guard<std::mutex> lock(sProviderMutex);
  sProvider = std::move(provider);
}

bool ExtensionsEqual(const Uni16String& a, const Uni16String& b) { return a.size() == b.size() && a == b; }

void Bindings::SetPropertiesToApplicationList(const std::vector<PropertiesToApplication>& list)
{
  // The getter returns a reference to mList, so a caller may pass the same list straight back.
  if (&list == &mList)
    return;
  mList = list;
}

VelSys::FileSpec Bindings::GetApplicationForFile(const VelSys::FileSpec& file) const
{
  const std::string mimeType = GetMimeTypeOfFile(file);
  const Uni16String extension = VelSys::Uni16StringFromUTF8(file.GetExtension());
  const PropertiesToApplication* match = nullptr;
  // An empty type means unknown; without this test it would equal bindings that have no MIME type.
  if (!mimeType.empty()) {
    for (const PropertiesToApplication& binding : mList)
      if (binding.GetMimeType() == mimeType && ExtensionsEqual(binding.GetFileExtension(), extension)) {
        match = &binding;
        break;
      }
    // For a "pdf" file and the bindings (application/pdf, "") and ("", "pdf"), the first pass
    // finds nothing and this one takes the first binding, so the extension pass is not reached.
    if (!match)
      for (const PropertiesToApplication& binding : mList)
        if (binding.GetMimeType() == mimeType) {
          match = &binding;
          break;
        }
  }
  // Ignores the binding's MIME type, so a binding of a different type can win here on its
  // extension alone.
  if (!match)
    for (const PropertiesToApplication& binding : mList)
      if (ExtensionsEqual(binding.GetFileExtension(), extension)) {
        match = &binding;
        break;
      }
  return match ? match->GetApplicationAsPWSFileSpec() : VelSys::FileSpec();
}

bool Bindings::OpenFile(const VelSys::FileSpec& file) const
{
  // The launcher starts the program with an argument vector; no shell sees the file's name.
  return VelSys::Launcher::OpenFileWithApplication(file, GetApplicationForFile(file), true);
}

void Bindings::Save(const VelSys::RefPointer<VelSys::PreferencesGroup>& group) const
{
  if (!group)
    return;
  VelSys::PreferencesGroupRef list = group->AddSubGroup(kGroup);
  // Restore stops at this count, so any higher numbered entries in the group are not read.
  list->SetInteger(kCount, static_cast<int32_t>(mList.size()));
  for (std::size_t i = 0; i < mList.size(); ++i) {
    VelSys::PreferencesGroupRef entry = list->AddSubGroup(static_cast<int>(i));
    entry->SetString(kMimeType, mList[i].GetMimeType());
    entry->SetUni16String(kExtension, mList[i].GetFileExtension());
    entry->SetURL(kApplication, mList[i].GetApplication());
  }
}

void Bindings::Restore(const VelSys::RefPointer<VelSys::PreferencesGroup>& group)
{
  if (!group)
    return;
  VelSys::PreferencesGroupRef list = group->GetSubGroup(kGroup);
  if (!list)
    return;
  const int32_t count = list->GetInteger(kCount, 0);
  for (int32_t i = 0; i < count; ++i) {
    VelSys::PreferencesGroupRef entry = list->GetSubGroup(static_cast<int>(i));
    // A gap in the numbering loses one entry, not those after it.
    if (!entry)
      continue;
    // Adds behind the existing bindings, which therefore win over restored ones within the same
    // lookup pass.
    mList.emplace_back(entry->GetString(kMimeType), entry->GetUni16String(kExtension), entry->GetURL(kApplication));
  }
}

} // namespace FileToApplicationBinding
} // namespace VelUI
