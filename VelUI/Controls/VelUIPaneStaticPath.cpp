#include "VelUI/Controls/VelUIPaneStaticPath.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIDragParameters.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelLocator.h"
#include "VelUI/Models/VelUITransferAction.h"

namespace VelUI {

VelUIPaneStaticPath::VelUIPaneStaticPath(VelUIPane* parent, unsigned int id) : VelUIPaneContaining(parent, id)
{
  mText = new VelUIPaneStaticText(this, 0u);
  mText->SetTruncateMode(kTruncateMiddle);
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetCenter(mText, kSizeHintFill, kSizeHintStandard);
  SetLayout(layout);
}

VelUIPaneStaticPath::~VelUIPaneStaticPath() { RebindModel(*this, mModel, nullptr); }

unsigned int VelUIPaneStaticPath::GetClassID() const { return VelSys::FourCC("spat"); }

void VelUIPaneStaticPath::SetPath(const VelSys::FileSpec& path) { SetPath(VelSys::FileSpecURL(path)); }

void VelUIPaneStaticPath::SetPath(const VelSys::FileSpecURL& path)
{
  if (path == mPath)
    return;
  mPath = path;
  Update();
  DoSendMessage(VelSys::FourCC("pval"));
}

VelSys::FileSpec VelUIPaneStaticPath::GetPathAsFileSpec() const
{
  VelSys::FileSpec spec;
  mPath.ConvertToFileSpec(spec);
  return spec;
}

void VelUIPaneStaticPath::SetPathFormat(Format format)
{
  if (format == mFormat)
    return;
  mFormat = format;
  Update();
}

void VelUIPaneStaticPath::SetPathType(Type type)
{
  if (type == mType)
    return;
  mType = type;
  if (mPath.IsValid() || !mPath.GetURLString().empty()) {
    mPath = VelSys::FileSpecURL();
    Update();
    DoSendMessage(VelSys::FourCC("pval"));
  }
}

void VelUIPaneStaticPath::SetPathSelectable(bool selectable) { mText->SetTextSelectable(selectable); }

bool VelUIPaneStaticPath::IsPathSelectable() const { return mText->IsTextSelectable(); }

void VelUIPaneStaticPath::SetPrototypeText(const Uni16String& text) { mText->SetPrototypeText(text); }

void VelUIPaneStaticPath::SetModel(VelUIModel* model)
{
  RebindModel(*this, mModel, model);
  Update();
}

void VelUIPaneStaticPath::SetLocator(VelUIModelLocator* locator)
{
  if (locator == mLocator.get())
    return;
  mLocator.reset(locator);
  Update();
}

void VelUIPaneStaticPath::SetFormatter(VelUIModelFormatter* formatter)
{
  if (formatter == mFormatter.get())
    return;
  mFormatter.reset(formatter);
  Update();
}

void VelUIPaneStaticPath::Update()
{
  if (mModel && mLocator)
    mPath = mLocator->GetURL(*mModel);
  if (mPath.IsValid()) {
    if (mFormat == kFormatFullPath) {
      mText->SetTooltip(Uni16String());
      mText->SetText(GetFullPathFromURL(mPath));
    } else if (mFormat == kFormatName) {
      mText->SetTooltip(GetFullPathFromURL(mPath));
      mText->SetText(mPath.IsFolderURL() ? mPath.GetFolderName() : mPath.GetName());
    }
    return;
  }
  mText->SetTooltip(Uni16String());
  mText->SetText(GetFormattedText(mModel, mFormatter.get()));
}

bool VelUIPaneStaticPath::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                              VelSys::BroadcastParameter* parameter)
{
  if (mModel && sender == mModel) {
    if (message == kModelChangedMessage)
      Update();
    else if (message == kModelDestroyedMessage)
      mModel = nullptr;
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

Uni16String VelUIPaneStaticPath::GetFullPathFromURL(const VelSys::FileSpecURL& url)
{
  Uni16String text = VelSys::FileSpecURL::DecodeToUni16(url.GetURLString());
  // A local file reads as its path; a server's reference keeps its scheme.
  if (url.GetProtocol() == "file" && url.GetNodeName().empty() && text.size() >= 7)
    text.erase(0, 7);
  return text;
}

// Extended static path.

VelUIPaneExtendedStaticPath::~VelUIPaneExtendedStaticPath() = default;

VelSys::FileSpecURL VelUIPaneExtendedStaticPath::DroppedReference(const VelUIDataObject& data) const
{
  VelUIMimeData* mime = data.GetMimeData(kMimeTypeUriList);
  if (!mime)
    return {};
  VelUIFileSpecMimeData read;
  const VelUIFileSpecMimeData* list = dynamic_cast<VelUIFileSpecMimeData*>(mime);
  if (!list) {
    read.SetData(mime->GetData());
    list = &read;
  }
  if (list->GetFileSpecURLs().size() != 1)
    return {};
  return list->GetFileSpecURLs().front();
}

bool VelUIPaneExtendedStaticPath::CanAcceptDrop(const VelUIDataObject& data) const
{
  const VelSys::FileSpecURL url = DroppedReference(data);
  if (!url.IsValid())
    return false;
  VelSys::FileSpec spec;
  if (!url.ConvertToFileSpec(spec) || !spec.DoesExist())
    return false;
  return spec.IsFolder() == (GetPathType() == kTypeFolder);
}

bool VelUIPaneExtendedStaticPath::TakeDrag(VelUIDragParameter& parameter) const
{
  parameter.SetSupportedActions(kTransferCopy);
  const VelUIDataObject* data = parameter.GetDataObject();
  return data && CanAcceptDrop(*data);
}

bool VelUIPaneExtendedStaticPath::DragEnterSelf(VelUIDragParameter& parameter) { return TakeDrag(parameter); }

bool VelUIPaneExtendedStaticPath::DragHoverSelf(VelUIDragParameter& parameter) { return TakeDrag(parameter); }

bool VelUIPaneExtendedStaticPath::DropSelf(VelUIDropParameter& parameter)
{
  const VelUIDataObject* data = parameter.GetDataObject();
  if (parameter.GetDropAction() != kTransferCopy || !data || !CanAcceptDrop(*data))
    return false;
  VelSys::BroadcastSingleParameter<VelSys::FileSpecURL> dropped(DroppedReference(*data));
  DoSendMessage(kFileDroppedMessage, &dropped);
  return true;
}

} // namespace VelUI
