#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIDialogImpFactory.h"
#include "VelUI/Core/VelUIModalizableObject.h"
#include "VelUI/Core/VelUIWindowImp.h"
#include "VelUI/Models/VelUIGuideLayout.h"
#include "VelSys/FileSpecFunctions.h"
#include "VelSys/FourCharCode.h"
#include <algorithm>
#include <stdexcept>

namespace VelUI {

// FileFilter

FileFilter::FileFilter(uint32_t identifier) { AddFileType(identifier); }

FileFilter::FileFilter(const VelSys::FileType& type) { AddFileType(type); }

FileFilter::FileFilter(const std::string& utf8Extension)
{
  VelSys::FileType type;
  type.AddExtension(utf8Extension);
  AddFileType(type);
}

FileFilter::FileFilter(const Uni16String& extension)
{
  VelSys::FileType type;
  type.AddExtension(extension);
  AddFileType(type);
}

FileFilter::~FileFilter() = default;

void FileFilter::AddFileType(uint32_t identifier) { mIdentifiers.push_back(identifier); }

void FileFilter::AddFileType(const VelSys::FileType& type) { mCustomTypes.push_back(type); }

void FileFilter::AddFileTypes(const std::vector<uint32_t>& identifiers)
{
  mIdentifiers.insert(mIdentifiers.end(), identifiers.begin(), identifiers.end());
}

void FileFilter::AddFileTypes(const std::vector<VelSys::FileType>& types)
{
  mCustomTypes.insert(mCustomTypes.end(), types.begin(), types.end());
}

std::vector<uint32_t> FileFilter::GetFileTypeIdentifiers() const
{
  std::vector<uint32_t> identifiers = mIdentifiers;
  for (uint32_t k = 0; k < mCustomTypes.size(); ++k)
    identifiers.push_back(kFirstCustomType + k);
  return identifiers;
}

void FileFilter::SelectFileType(uint32_t identifier)
{
  if (identifier >= kFirstCustomType && identifier < kAllTypes && identifier - kFirstCustomType < mCustomTypes.size())
    mSelected = identifier;
  else if (identifier == kNoType || identifier == kAllTypes)
    mSelected = identifier;
  else if (identifier < kFirstCustomType && std::find(mIdentifiers.begin(), mIdentifiers.end(), identifier) != mIdentifiers.end())
    mSelected = identifier;
  else
    mSelected = kNoType;
}

const VelSys::FileType* FileFilter::GetSelectedFileType() const
{
  if (mSelected == kNoType || mSelected == kAllTypes)
    return nullptr;
  if (mSelected >= kFirstCustomType) {
    const uint32_t k = mSelected - kFirstCustomType;
    return k < mCustomTypes.size() ? &mCustomTypes[k] : nullptr;
  }
  return VelSys::GetFileTypeForIdentifier(mSelected);
}

bool FileFilter::Accept(const VelSys::FileSpec& spec) const
{
  if (mSelected == kNoType || (mIdentifiers.empty() && mCustomTypes.empty()))
    return true;
  VelSys::FileSpec file = spec;
  if (file.IsAlias() && !VelSys::FileSpecFunctions::ResolveAlias(file, true))
    return false;
  if (!file.IsValid())
    return false;
  if (file.IsFolder())
    return true;
  if (mSelected == kAllTypes) {
    if (VelSys::IsFileSpecOfTheseTypes(file, mIdentifiers, 0))
      return true;
    return std::any_of(mCustomTypes.begin(), mCustomTypes.end(),
                       [&file](const VelSys::FileType& type) { return type.IsFileSpecOfThisType(file, 0); });
  }
  const VelSys::FileType* type = GetSelectedFileType();
  return type && type->IsFileSpecOfThisType(file, 0);
}

// FileBrowserPane

FileBrowserPane::FileBrowserPane(VelUIPane* parent, VelUIFileBrowser* browser)
    : VelUIPaneContaining(parent, 0u), mBrowser(browser)
{
}

FileBrowserPane::~FileBrowserPane() = default;

void FileBrowserPane::SetGuide(unsigned int index, std::shared_ptr<VelUIGuideLayoutGroup> guide)
{
  if (index < 4)
    mGuides[index] = std::move(guide);
}

std::shared_ptr<VelUIGuideLayoutGroup> FileBrowserPane::GetGuide(unsigned int index) const
{
  return index < 4 ? mGuides[index] : nullptr;
}

// VelUIFileBrowserImp

VelUIFileBrowserImp::~VelUIFileBrowserImp() = default;

void VelUIFileBrowserImp::OnDialogClosed() { mBrowser.DoClose(); }

// VelUIFileBrowser

namespace {

constexpr unsigned int kBrowserLayer = 0x300 | 8;

std::unique_ptr<VelUIWindowImp> MakeBrowserHalf(VelUIFileBrowser* browser)
{
  std::unique_ptr<VelUIWindowImp> half = VelUIDialogImpFactory::Instance()->CreateFileBrowserImp(browser);
  if (!dynamic_cast<VelUIFileBrowserImp*>(half.get()))
    throw std::logic_error("the dialog factory's file browser half is no VelUIFileBrowserImp");
  return half;
}

} // namespace

struct VelUIFileBrowser::Request {
  const Uni16Char* message;
  const VelSys::FileSpec* start;
  const Uni16String* name;
  int type;
  unsigned int options;
};

VelUIFileBrowser::VelUIFileBrowser(unsigned int keyword)
    : VelUIWindow(kBrowserLayer, VelSys::FourCC("fibr"), nullptr, MakeBrowserHalf(this))
{
  mBrowserImp = dynamic_cast<VelUIFileBrowserImp*>(GetImp());
  SetModalModeKeyword(keyword);
}

VelUIFileBrowser::~VelUIFileBrowser()
{
  if (mOwnsFilter)
    delete mFilter;
}

void VelUIFileBrowser::Show(const Request& request, VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  if (caller)
    caller->DoShowModalWindow(this, notifier);
  mBrowserImp->SetMessage(request.message ? Uni16String(request.message) : Uni16String());
  if (request.name)
    mBrowserImp->SetFileName(*request.name);
  else
    mBrowserImp->SetFileSpec(*request.start);
  // The panel's nested loop may deliver the deletion of the caller; Abandon then waits for it.
  mBrowsing = true;
  mBrowserImp->Browse(request.type, caller ? GetModalParentWindow() : nullptr, request.options, GetModalModeKeyword());
  mBrowsing = false;
  if (mAbandoned)
    DelayedDelete();
}

void VelUIFileBrowser::Abandon()
{
  if (mAbandoned)
    return;
  mAbandoned = true;
  SetFilter(nullptr, false);
  if (VelUIModalizableObject* handler = GetModalModeHandler()) {
    SetModalModeHandler(nullptr, nullptr);
    handler->DoCloseModalWindow(this);
  }
  if (mBrowsing)
    mBrowserImp->Cancel();
  else
    DelayedDelete();
}

void VelUIFileBrowser::ShowDialogToChooseFileForOpen(const Uni16Char* message, const VelSys::FileSpec& start,
                                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeOpen, 0}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToChooseFilesForOpen(const Uni16Char* message, const VelSys::FileSpec& start,
                                                      VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeOpen, VelUIFileBrowserImp::kOptionMultiple}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToChooseFileForSave(const Uni16Char* message, const VelSys::FileSpec& start,
                                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  const unsigned int options = mPreserveSaveFileExtension ? static_cast<unsigned int>(VelUIFileBrowserImp::kOptionPreserveExtension) : 0u;
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeSave, options}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToChooseFileForSave(const Uni16Char* message, const Uni16String& proposedName,
                                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  const unsigned int options = mPreserveSaveFileExtension ? static_cast<unsigned int>(VelUIFileBrowserImp::kOptionPreserveExtension) : 0u;
  Show({message, nullptr, &proposedName, VelUIFileBrowserImp::kTypeSave, options}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToCreateFolder(const Uni16Char* message, const VelSys::FileSpec& start,
                                                VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeCreateFolder, 0}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToChooseFolder(const Uni16Char* message, const VelSys::FileSpec& start,
                                                VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeChooseFolder, 0}, caller, notifier);
}

void VelUIFileBrowser::ShowDialogToChooseObjects(const Uni16Char* message, const VelSys::FileSpec& start,
                                                 VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier)
{
  Show({message, &start, nullptr, VelUIFileBrowserImp::kTypeChooseObjects, VelUIFileBrowserImp::kOptionMultiple}, caller, notifier);
}

bool VelUIFileBrowser::GetFinalUserAction() const { return GetNrOfSelectedSpecs() > 0; }

unsigned int VelUIFileBrowser::GetNrOfSelectedSpecs() const
{
  return static_cast<unsigned int>(mBrowserImp->GetFileSpecs().size());
}

bool VelUIFileBrowser::GetSelectedSpec(VelSys::FileSpec& spec, unsigned int index) const
{
  const std::vector<VelSys::FileSpec> specs = mBrowserImp->GetFileSpecs();
  if (index >= specs.size())
    return false;
  spec = specs[index];
  return true;
}

void VelUIFileBrowser::SetFilter(FileFilter* filter, bool owned)
{
  if (filter == mFilter)
    return;
  if (mOwnsFilter)
    delete mFilter;
  mFilter = filter;
  mOwnsFilter = owned;
  mBrowserImp->SetFilter(filter);
}

void VelUIFileBrowser::SetCustomPaneProxy(const VelUIPaneProxy& proxy) { mBrowserImp->SetCustomPaneProxy(proxy); }

void VelUIFileBrowser::SetDefaultFileSpec(const VelSys::FileSpec& spec) { mBrowserImp->SetDefaultFileSpec(spec); }

bool VelUIFileBrowser::DoCloseSelf()
{
  mBrowserImp->DoClose();
  return VelUIWindow::DoCloseSelf();
}

} // namespace VelUI
