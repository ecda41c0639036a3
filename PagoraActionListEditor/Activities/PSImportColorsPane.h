#pragma once
// The custom colours of the import step: the colour list in a six-column list with add and
// remove buttons, saving it to and loading it from a colour list file, and the colour book.
#include "VelUI/Core/VelUIPaneContaining.h"

class HalixCheckBox;
class HalixRemoteEditPath;
namespace Halix {
class DynamicListPane;
}
namespace PagoraProcessor {
class PSImportActivity;
}
namespace VelUI {
class VelUIFileBrowser;
class VelUIPaneButton;
} // namespace VelUI

class PSImportColorsPane : public VelUI::VelUIPaneContaining {
public:
  PSImportColorsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity);
  ~PSImportColorsPane() override;

  Halix::DynamicListPane* GetListPane() const { return mList; }
  VelUI::VelUIPaneButton* GetSaveButton() const { return mSave; }
  VelUI::VelUIPaneButton* GetLoadButton() const { return mLoad; }
  HalixCheckBox* GetColorBookBox() const { return mColorBook; }
  HalixRemoteEditPath* GetColorBookPath() const { return mColorBookPath; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoCloseModalWindowSelf(VelUI::VelUIModalizerObject* modal) override;

private:
  void AddColor();

  PagoraProcessor::PSImportActivity& mActivity;
  Halix::DynamicListPane* mList = nullptr; // the panes are owned by the pane tree
  VelUI::VelUIPaneButton* mSave = nullptr;
  VelUI::VelUIPaneButton* mLoad = nullptr;
  HalixCheckBox* mColorBook = nullptr;
  HalixRemoteEditPath* mColorBookPath = nullptr;
  VelUI::VelUIFileBrowser* mSaveBrowser = nullptr;
  VelUI::VelUIFileBrowser* mLoadBrowser = nullptr;
};
