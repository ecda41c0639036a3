#pragma once
// The path field of a file or folder parameter that lives on the workflow server. Browsing asks
// the host for its server browser (msCreateRemoteFileBrowserHandler); a file dropped from the
// desktop is stored as its server URL. Every confirmed change marks the linked activity dirty
// and broadcasts 'pval' once.
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "VelUI/Controls/VelUIPaneEditPath.h"
#include <memory>
#include <string>

namespace StepKernel {
class FileProperty;
}

class HalixRemoteEditPath : public VelUI::VelUIPaneEditPath, public Halix::ParameterLinkMixin {
public:
  // Returns a new browser the caller owns; the window-layer word is 0x307 (a sheet) or 0x308
  // (application-modal).
  using CreateRemoteFileBrowserHandler = Halix::RemoteFileBrowserInterface* (*)(HalixRemoteEditPath*, unsigned int);
  // Set by the host before any pane is built; null until then (browsing then does nothing).
  static CreateRemoteFileBrowserHandler msCreateRemoteFileBrowserHandler;

  // The link (may be null) is owned; the property is not and must outlive the field.
  HalixRemoteEditPath(VelUI::VelUIPane* parent, StepKernel::FileProperty& property, Halix::ParameterLinkModel* link,
                      SelectionType type);
  ~HalixRemoteEditPath() override;

  // Written with its dot (".ink"); used from the next browse and at every drag.
  void SetFilterOnExtension(const std::string& extension) { mExtension = extension; }
  const std::string& GetFilterOnExtension() const { return mExtension; }
  void SetMessage(const Uni16String& message) { SetBrowserMessage(message); }

  // The browser while a sheet browse runs.
  Halix::RemoteFileBrowserInterface* GetBrowser() const { return mBrowser.get(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  virtual Halix::RemoteFileBrowserInterface* CreateBrowserInstance();

  void EditPathSelf() override;
  bool DragEnterSelf(VelUI::VelUIDragParameter& parameter) override;
  bool DragHoverSelf(VelUI::VelUIDragParameter& parameter) override;
  bool DropSelf(VelUI::VelUIDropParameter& parameter) override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;

private:
  class PropertyModel;

  // The browser's confirmed selection into the property.
  void TakeSelection();
  bool IsOnSheet() const;

  StepKernel::FileProperty& mProperty;
  SelectionType mSelectionType;
  std::string mExtension;
  std::unique_ptr<PropertyModel> mModel;
  std::unique_ptr<Halix::RemoteFileBrowserInterface> mBrowser;
};
