#pragma once
// The file browser: a window whose platform half is the system's open and save panel. A caller
// sets a filter and options, calls one show operation and reads the chosen files afterwards.
// FileFilter lists the file types the panel offers and decides which files may be chosen.
#include "VelUI/Controls/VelUIPaneProgressBar.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileType.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VelUI {

class VelUIFileBrowser;
class VelUIGuideLayoutGroup;
class VelUIModalizableObject;
class VelUIModalizableObjectNotifier;

class FileFilter {
public:
  static constexpr uint32_t kNoType = 0;
  static constexpr uint32_t kAllTypes = 0xFFFFFFFF;
  static constexpr uint32_t kFirstCustomType = 0xF0000000;

  FileFilter() = default;
  explicit FileFilter(uint32_t identifier);
  explicit FileFilter(const VelSys::FileType& type);
  explicit FileFilter(const std::string& utf8Extension);
  explicit FileFilter(const Uni16String& extension);
  virtual ~FileFilter();

  // Appended as given, duplicates kept.
  void AddFileType(uint32_t identifier);
  void AddFileType(const VelSys::FileType& type);
  void AddFileTypes(const std::vector<uint32_t>& identifiers);
  void AddFileTypes(const std::vector<VelSys::FileType>& types);

  // The type identifiers, then 0xF0000000 + k for each custom type k.
  std::vector<uint32_t> GetFileTypeIdentifiers() const;
  // An identifier the filter does not list selects nothing (0); 0 and 0xFFFFFFFF always stick.
  virtual void SelectFileType(uint32_t identifier);
  uint32_t GetSelectedFileTypeIdentifier() const { return mSelected; }
  // Null for no type and all types; the custom type or the registered type otherwise.
  const VelSys::FileType* GetSelectedFileType() const;
  // Whether the panel lets the user choose the file: every file without a selection, every
  // folder, no unresolvable link.
  virtual bool Accept(const VelSys::FileSpec& spec) const;

private:
  std::vector<uint32_t> mIdentifiers;
  std::vector<VelSys::FileType> mCustomTypes;
  uint32_t mSelected = kNoType;
};

// The container of a caller's extra controls inside the panel; its guides line the controls'
// labels up with the panel's own.
class FileBrowserPane : public VelUIPaneContaining {
public:
  FileBrowserPane(VelUIPane* parent, VelUIFileBrowser* browser);
  ~FileBrowserPane() override;

  void SetGuide(unsigned int index, std::shared_ptr<VelUIGuideLayoutGroup> guide);
  // Empty for an index of 4 or more.
  std::shared_ptr<VelUIGuideLayoutGroup> GetGuide(unsigned int index) const;
  VelUIFileBrowser* GetBrowser() const { return mBrowser; }

private:
  VelUIFileBrowser* mBrowser;
  std::shared_ptr<VelUIGuideLayoutGroup> mGuides[4];
};

// The platform half of the browser; also the browser window's half.
class VelUIFileBrowserImp {
public:
  enum Type : int { kTypeOpen = 1, kTypeSave = 2, kTypeChooseFolder = 3, kTypeCreateFolder = 4, kTypeChooseObjects = 5 };
  enum Options : unsigned int { kOptionMultiple = 0x4, kOptionPreserveExtension = 0x8 };

  explicit VelUIFileBrowserImp(VelUIFileBrowser& browser) : mBrowser(browser) {}
  virtual ~VelUIFileBrowserImp();

  // Shows the panel and returns once the user closed it, having replaced the chosen files
  // (none after a cancel) and called OnDialogClosed.
  virtual void Browse(int type, VelUIWindow* window, unsigned int options, unsigned int keyword) = 0;
  virtual void SetMessage(const Uni16String& text) = 0;
  virtual void SetFileSpec(const VelSys::FileSpec& spec) = 0;
  virtual void SetFileName(const Uni16String& name) = 0;
  // Not owned. The half calls SelectFileType as the user picks a type and Accept per file.
  virtual void SetFilter(FileFilter* filter) = 0;
  virtual void SetCustomPaneProxy(const VelUIPaneProxy& proxy) = 0;
  virtual void SetDefaultFileSpec(const VelSys::FileSpec& spec) = 0;
  virtual std::vector<VelSys::FileSpec> GetFileSpecs() const = 0;
  // The browser window is being closed.
  virtual bool DoClose() = 0;
  // Ends a panel that is up as if the user cancelled; Browse then returns as usual.
  virtual void Cancel() = 0;

  VelUIFileBrowser& GetBrowser() const { return mBrowser; }

protected:
  // Closes the browser window.
  void OnDialogClosed();

private:
  VelUIFileBrowser& mBrowser;
};

class VelUIFileBrowser : public VelUIWindow {
public:
  // The half comes from the dialog factory.
  explicit VelUIFileBrowser(unsigned int keyword);
  ~VelUIFileBrowser() override;

  // Each shows the panel (modally for `caller` when given) and returns when it closed.
  void ShowDialogToChooseFileForOpen(const Uni16Char* message, const VelSys::FileSpec& start,
                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToChooseFilesForOpen(const Uni16Char* message, const VelSys::FileSpec& start,
                                      VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToChooseFileForSave(const Uni16Char* message, const VelSys::FileSpec& start,
                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToChooseFileForSave(const Uni16Char* message, const Uni16String& proposedName,
                                     VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToCreateFolder(const Uni16Char* message, const VelSys::FileSpec& start,
                                VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToChooseFolder(const Uni16Char* message, const VelSys::FileSpec& start,
                                VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);
  void ShowDialogToChooseObjects(const Uni16Char* message, const VelSys::FileSpec& start,
                                 VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);

  // True when the user confirmed (at least one file chosen).
  bool GetFinalUserAction() const;
  unsigned int GetNrOfSelectedSpecs() const;
  // False, spec untouched, for an index not below the count.
  bool GetSelectedSpec(VelSys::FileSpec& spec, unsigned int index) const;

  // Nothing for the current filter; an owned filter that is replaced is deleted.
  void SetFilter(FileFilter* filter, bool owned);
  FileFilter* GetFilter() const { return mFilter; }
  void SetPreserveSaveFileExtension(bool preserve) { mPreserveSaveFileExtension = preserve; }
  bool GetPreserveSaveFileExtension() const { return mPreserveSaveFileExtension; }
  void SetCustomPaneProxy(const VelUIPaneProxy& proxy);
  void SetDefaultFileSpec(const VelSys::FileSpec& spec);
  VelUIFileBrowserImp* GetFileBrowserImp() const { return mBrowserImp; }

  // For a caller that goes away while the panel may be up: forgets the filter and the modal
  // handler (closing the modal mode it started), cancels the panel and deletes the browser
  // once the panel's run has returned.
  void Abandon();
  bool IsBrowsing() const { return mBrowsing; }

protected:
  bool DoCloseSelf() override;

private:
  struct Request;
  void Show(const Request& request, VelUIModalizableObject* caller, VelUIModalizableObjectNotifier* notifier);

  bool mPreserveSaveFileExtension = true;
  FileFilter* mFilter = nullptr;
  bool mOwnsFilter = true;
  VelUIFileBrowserImp* mBrowserImp = nullptr; // the window's half
  bool mBrowsing = false;
  bool mAbandoned = false;
};

} // namespace VelUI
