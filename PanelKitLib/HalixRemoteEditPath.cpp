/*
 * Edits a FileProperty through a path field, fed by a server browser or by a dropped file. The
 * field shows a PropertyModel, which reads and writes the property directly and repeats its change
 * messages. EditPathSelf() starts a browse; TakeSelection() stores the result, either right after
 * an application-modal browse or from OnModalizerClosedSelf() when a sheet closes. Browser and
 * drop both write the property first, then mark the link dirty, then broadcast 'pval', so
 * receivers find the new URL in place.
 */
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/PublicParameterMenu.h"
#include "StepKernel/Properties.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelUI/Models/VelUITransferAction.h"
#include "VelUI/Models/VelUIURLModel.h"
#include "VelSys/FileSpecSupport.h"

namespace {

constexpr unsigned long kPathChangedMessage = VelSys::FourCC("pval");
constexpr unsigned int kSheetBrowserLayer = 0x307;
constexpr unsigned int kModalBrowserLayer = 0x308;

// The URLs of the data's "text/uri-list"; empty without one.
std::vector<VelSys::FileSpecURL> UriList(const VelUI::VelUIDataObject* data)
{
  VelUI::VelUIMimeData* mime = data ? data->GetMimeData(VelUI::kMimeTypeUriList) : nullptr;
  if (!mime)
    return {};
  // Data already held as file specs is used as it is; other mime data is handed over raw to a
  // temporary reader.
  if (auto* list = dynamic_cast<VelUI::VelUIFileSpecMimeData*>(mime))
    return list->GetFileSpecURLs();
  VelUI::VelUIFileSpecMimeData read;
  read.SetData(mime->GetData());
  return read.GetFileSpecURLs();
}

} // namespace

// Presents the file property as a toolkit URL model and passes its 'modc' on.
class HalixRemoteEditPath::PropertyModel : public VelUI::VelUIURLModel, public VelSys::Listener {
public:
  explicit PropertyModel(StepKernel::FileProperty& property) : mProperty(property) { mProperty.AddListener(this); }

  // No copy of the URL is kept, so a change made elsewhere shows at the next read.
  VelSys::FileSpecURL GetURL() const override { return mProperty.GetURL(); }
  void SetURL(const VelSys::FileSpecURL& url) override { mProperty.SetURL(url); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter*) override
  {
    if (sender == &mProperty && message == StepKernel::kModelChangedMessage)
      NotifyModelChanged();
    return true;
  }

private:
  StepKernel::FileProperty& mProperty;
};

HalixRemoteEditPath::CreateRemoteFileBrowserHandler HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = nullptr;

HalixRemoteEditPath::HalixRemoteEditPath(VelUI::VelUIPane* parent, StepKernel::FileProperty& property,
                                         Halix::ParameterLinkModel* link, SelectionType type)
    : VelUIPaneEditPath(parent, 0u), ParameterLinkMixin(link), mProperty(property), mSelectionType(type),
      mModel(std::make_unique<PropertyModel>(property))
{
  // Before the model: the empty field's placeholder names what is chosen.
  SetPathType(type == kSelectFolder ? VelUI::VelUIPaneStaticPath::kTypeFolder : VelUI::VelUIPaneStaticPath::kTypeFile);
  SetModel(mModel.get());
  SetAcceptDrops(true);
  mModel->AddListener(this);
}

HalixRemoteEditPath::~HalixRemoteEditPath()
{
  // Detached while mModel is still alive; the member is destroyed before the base class.
  SetModel(nullptr);
  mBrowser.reset();
  delete mLink;
}

Halix::RemoteFileBrowserInterface* HalixRemoteEditPath::CreateBrowserInstance()
{
  if (!msCreateRemoteFileBrowserHandler)
    return nullptr;
  // A field that already sits on a sheet gets the application-modal layer, 0x308, instead of a
  // second sheet.
  return msCreateRemoteFileBrowserHandler(this, IsOnSheet() ? kModalBrowserLayer : kSheetBrowserLayer);
}

bool HalixRemoteEditPath::IsOnSheet() const
{
  const VelUI::VelUIWindow* window = GetWindow();
  return window && window->GetWindowKind() == 7;
}

void HalixRemoteEditPath::TakeSelection()
{
  // A cancelled browse, or a call with no browser left, leaves the property untouched.
  if (!mBrowser || !mBrowser->UserSelectedFile())
    return;
  // The file or folder the field holds chosen again changes nothing.
  StepKernel::FileProperty chosen;
  mBrowser->GetSelectedURL(chosen);
  if (chosen.GetURL() == mProperty.GetURL())
    return;
  mProperty.SetURL(chosen.GetURL());
  Halix::MarkActivityDirty(mLink);
  DoSendMessage(kPathChangedMessage);
}

void HalixRemoteEditPath::EditPathSelf()
{
  // Reset on its own first, so an earlier browser is gone before the next is created; one reset()
  // with the new pointer would let both exist at once.
  mBrowser.reset();
  mBrowser.reset(CreateBrowserInstance());
  // Without the host's browser there is nothing to browse with.
  if (!mBrowser)
    return;
  mBrowser->SetFilterOnExtension(mExtension);
  if (!GetBrowserMessage().empty())
    mBrowser->SetMessage(GetBrowserMessage());

  // The browse is modal to this field, or to the whole application when the field is itself on a
  // sheet.
  VelUI::VelUIModalizableObject* host = this;
  if (IsOnSheet())
    host = VelUI::gApplication;
  // The browser gets a separate property with the same URL, not mProperty, so browsing alone
  // changes nothing stored.
  const StepKernel::FileProperty start(mProperty.GetURL());
  mBrowser->BrowseURL(mSelectionType, start, host, this);
  // For a sheet the browser has to stay alive here; OnModalizerClosedSelf() takes the selection
  // and releases it.
  if (host != this) {
    // Application-modal: the browse has ended.
    TakeSelection();
    mBrowser.reset();
  }
}

void HalixRemoteEditPath::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer)
{
  // Only the closing of the browser's own window leads to a selection; any other modalizer just
  // goes to the base class. The browser is released last because the base call still receives that
  // window.
  if (mBrowser && modalizer && modalizer == static_cast<VelUI::VelUIModalizerObject*>(mBrowser->GetWindow())) {
    TakeSelection();
    VelUIPaneEditPath::OnModalizerClosedSelf(modalizer);
    VelUI::VelUIWindowList::UpdateWindowCommandChain();
    mBrowser.reset();
    return;
  }
  VelUIPaneEditPath::OnModalizerClosedSelf(modalizer);
  VelUI::VelUIWindowList::UpdateWindowCommandChain();
}

bool HalixRemoteEditPath::DragEnterSelf(VelUI::VelUIDragParameter& parameter) { return DragHoverSelf(parameter); }

bool HalixRemoteEditPath::DragHoverSelf(VelUI::VelUIDragParameter& parameter)
{
  if (!parameter.SetSupportedActions(VelUI::kTransferCopy))
    return false;
  const std::vector<VelSys::FileSpecURL> urls = UriList(parameter.GetDataObject());
  if (urls.empty())
    return false;
  // The same search with the same extension runs again in DropSelf(), so hover and drop judge a
  // list alike.
  return Halix::FindFileInUriList(urls, mExtension).IsValid();
}

bool HalixRemoteEditPath::DropSelf(VelUI::VelUIDropParameter& parameter)
{
  const std::vector<VelSys::FileSpecURL> urls = UriList(parameter.GetDataObject());
  if (urls.empty())
    return false;
  const VelSys::FileSpec file = Halix::FindFileInUriList(urls, mExtension);
  // Never empty the parameter for a list without a usable file.
  if (!file.IsValid())
    return false;
  mProperty.SetURL(VelSys::FileSpecSupport::CreateURLFromRemoteFile(file));
  Halix::MarkActivityDirty(mLink);
  DoSendMessage(kPathChangedMessage);
  return true;
}

bool HalixRemoteEditPath::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  // Only the field's own model counts here; messages from other senders just go on to the base
  // class.
  if (sender == mModel.get() && message == StepKernel::kModelChangedMessage)
    Halix::MarkActivityDirty(mLink);
  return VelUIPaneEditPath::ListenToMessageSelf(sender, message, parameter);
}

void HalixRemoteEditPath::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>&)
{
  Halix::SetupLinkContextualMenu(mLink, menu);
}

void HalixRemoteEditPath::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  Halix::ExecuteLinkContextualMenu(mLink, item);
}
