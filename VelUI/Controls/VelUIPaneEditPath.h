#pragma once
// The path field of parameter panes ('epat'): an extended static path followed by a browse
// button, which opens the file browser to choose a file (path type 0) or a folder (type 1), and
// a reset button, which empties the path. A chosen, dropped or cleared path is written to the
// bound model through the URL convertor, or kept in the pane ('pvlu') when no model is bound.
// It broadcasts 'pval' whenever its path pane does. A bound model that goes is forgotten.
#include "VelUI/Controls/VelUIPaneStaticPath.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include <memory>

namespace VelUI {

class FileFilter;
class VelUIFileBrowser;
class VelUIModel;
class VelUIPaneImagePushButton;
class VelUIPaneLayout;
class VelUIURLConvertor;

inline constexpr unsigned long kPathValueChangedByUserMessage = VelSys::FourCC("pvlu");
inline constexpr unsigned int kEditPathBrowserKeyword = VelSys::FourCC("epfb");

class VelUIPaneEditPath : public VelUIPaneContaining {
public:
  VelUIPaneEditPath(VelUIPane* parent, unsigned int id);
  ~VelUIPaneEditPath() override;

  unsigned int GetClassID() const override;

  void SetPathFormat(VelUIPaneStaticPath::Format format);
  VelUIPaneStaticPath::Format GetPathFormat() const;
  void SetPathType(VelUIPaneStaticPath::Type type);
  VelUIPaneStaticPath::Type GetPathType() const;
  void SetPrototypeText(const Uni16String& text);
  void SetPath(const VelSys::FileSpec& path);
  void SetPath(const VelSys::FileSpecURL& path);
  VelSys::FileSpec GetPathAsFileSpec() const;
  VelSys::FileSpecURL GetPathAsFileSpecURL() const;
  void SetAllowDrops(bool allow);

  // Not owned; passed to the path pane.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Owned; none stands for a new default convertor. The one held changes nothing.
  void SetConvertor(VelUIURLConvertor* convertor);
  VelUIURLConvertor* GetConvertor() const { return mConvertor; }
  // Owned. While a browser is open the filter waits until it closes.
  void SetFilter(FileFilter* filter);
  FileFilter* GetFilter() const { return mFilter; }
  void SetBrowserMessage(const Uni16String& message) { mBrowserMessage = message; }
  const Uni16String& GetBrowserMessage() const { return mBrowserMessage; }
  void SetDefaultFileSpec(const VelSys::FileSpec& spec) { mDefaultFileSpec = spec; }
  // Shows the reset button with the flag.
  void SetAllowEmptyPaths(bool allow);
  bool GetAllowEmptyPaths() const { return mAllowEmptyPaths; }
  void Update();

  void EditPath() { EditPathSelf(); }
  void ClearPath();
  void SetPathFromEditor(const VelSys::FileSpecURL& url);

  VelUIPaneExtendedStaticPath* GetPathPane() const { return mPathPane; }
  VelUIPaneImagePushButton* GetBrowseButton() const { return mBrowseButton; }
  VelUIPaneImagePushButton* GetResetButton() const { return mResetButton; }
  // The browser while it is open.
  VelUIFileBrowser* GetFileBrowser() const { return mFileBrowser; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void OnModalizerClosedSelf(VelUIModalizerObject* modalizer) override;
  virtual void EditPathSelf();

private:
  void UpdatePlaceholder();

  VelUIPaneExtendedStaticPath* mPathPane = nullptr;
  VelUIPaneImagePushButton* mBrowseButton = nullptr;
  VelUIPaneImagePushButton* mResetButton = nullptr;
  VelUIPaneLayout* mResetLayout = nullptr;
  VelUIFileBrowser* mFileBrowser = nullptr;
  bool mAllowEmptyPaths = true;
  Uni16String mBrowserMessage;
  FileFilter* mFilter = nullptr;
  FileFilter* mPendingFilter = nullptr;
  VelUIModel* mModel = nullptr;
  VelUIURLConvertor* mConvertor = nullptr;
  VelSys::FileSpec mDefaultFileSpec;
};

} // namespace VelUI
