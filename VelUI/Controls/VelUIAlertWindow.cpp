#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIDocument.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSupport.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

namespace {

VelUIAlertWindow::IconMaker& IconMakerInstalled()
{
  static VelUIAlertWindow::IconMaker maker;
  return maker;
}

constexpr int kIconSize = 64;
constexpr unsigned int kMessageWidth = 400;

} // namespace

VelUIAlertWindow::VelUIAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id, const char* table)
    : VelUIYesNoWindow(layer, keyword, id, table)
{
  BuildContent(Uni16String());
}

VelUIAlertWindow::VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message,
                                   const Uni16String& yes, const Uni16String& cancel)
    : VelUIYesNoWindow(layer, keyword, VelSys::FourCC("null"), nullptr)
{
  BuildContent(message);
  SetButtons(yes, cancel);
}

VelUIAlertWindow::VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message,
                                   const Uni16String& yes)
    : VelUIAlertWindow(layer, keyword, message, yes, Uni16String())
{
}

VelUIAlertWindow::VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message)
    : VelUIAlertWindow(layer, keyword, message, Uni16String(), Uni16String())
{
}

VelUIAlertWindow::~VelUIAlertWindow() = default;

void VelUIAlertWindow::BuildContent(const Uni16String& message)
{
  VelUIPane* root = GetWindowPane();
  mPicture = new VelUIPaneImage(root, 0);
  mMessage = new VelUIPaneStaticText(root, 0);
  mMessage->SetText(message);
  mMessage->SetTextMultilined(true);
  mMessage->SetSize(kMessageWidth, 20);

  auto* pictureColumn = new VelUIBorderLayout(0, 0);
  pictureColumn->SetTop(mPicture, kSizeHintStandard, kSizeHintStandard);
  mMessageLayout = new VelUIBorderLayout(0, 12);
  // The width stays 400; the height follows the wrapped text.
  mMessageLayout->SetTop(mMessage, kSizeHintCurrent, kSizeHintFill);
  auto* content = new VelUIBorderLayout(0, 12);
  content->SetLeft(pictureColumn);
  content->SetCenter(mMessageLayout);
  SetContent(content);
  InitializeImage();
}

void VelUIAlertWindow::SetButtons(const Uni16String& yes, const Uni16String& cancel)
{
  if (!yes.empty())
    SetYesButton(yes, true);
  if (!cancel.empty())
    SetCancelButton(cancel, true);
}

void VelUIAlertWindow::SetMessage(const Uni16String& message) { mMessage->SetText(message); }

Uni16String VelUIAlertWindow::GetMessage() const { return mMessage->GetText(); }

void VelUIAlertWindow::SetImage(VelUIDrawingImage* image, bool owned)
{
  mPicture->SetImage(image, owned);
  mPictureChosen = true;
}

void VelUIAlertWindow::SetIcon(IconType icon)
{
  VelUIDrawingImage* image = nullptr;
  if (icon >= kIconStop && icon <= kIconQuestion && IconMakerInstalled())
    image = IconMakerInstalled()(icon);
  mPicture->SetImage(image, true);
  mPictureChosen = true;
}

void VelUIAlertWindow::InitializeImage()
{
  VelUIDrawingImage* image = nullptr;
  VelSys::FileSpec application;
  if (VelSys::FileSupport::GetApplicationSpec(application))
    image = VelUIDrawingImpFactory::Instance()->CreateIconImage(
        application, VelSys::TemplateRectangle<int>(0, 0, kIconSize, kIconSize));
  mPicture->SetImage(image, true);
}

void VelUIAlertWindow::SetOptionalContent(VelUILayout* content)
{
  mMessageLayout->SetCenter(content);
  GetWindowPane()->UpdateGeometry();
}

void VelUIAlertWindow::SetOptionalContent(VelUIPane* content, SizeHint horizontal, SizeHint vertical)
{
  mMessageLayout->SetCenter(content, horizontal, vertical);
  GetWindowPane()->UpdateGeometry();
}

void VelUIAlertWindow::SetIconMaker(IconMaker maker) { IconMakerInstalled() = std::move(maker); }

void VelUIAlertWindow::ShowSelfBefore()
{
  // The desktop's alerts show what kind of message they carry, not the program's icon.
  if (!mPictureChosen && IconMakerInstalled()) {
    const auto offered = [](const VelUIPaneButton* button) { return button && button->IsVisible(); };
    SetIcon(offered(GetNoButton()) || offered(GetCancelButton()) ? kIconQuestion : kIconNote);
  }
  VelUIYesNoWindow::ShowSelfBefore();
  Pack();
}

VelUIBlockingAlertWindow::VelUIBlockingAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id,
                                                   const char* table)
    : VelUIAlertWindow(layer, keyword, id, table)
{
}

namespace {

Uni16String SaveChangesText(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("wind"), VelSys::FourCC("scha"), key, "VelUIFramework");
}

} // namespace

VelUISaveChangesAlertWindow::VelUISaveChangesAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id)
    : VelUIAlertWindow(layer, keyword, id, nullptr)
{
  SetMessage(SaveChangesText("SAVE CHANGES"));
  SetYesButton(SaveChangesText("SAVE"), true);
  SetCancelButton(SaveChangesText("CANCEL"), true);
  SetNoButton(SaveChangesText("DONT SAVE"));
  SetDefaultFocusedPane(GetNoButton());
  SetIcon(kIconCaution); // changes may be lost
  Pack();
}

void VelUISaveChangesAlertWindow::SetDocumentName(const Uni16String& name)
{
  if (name.empty()) {
    SetMessage(SaveChangesText("SAVE CHANGES"));
    return;
  }
  Uni16String text = SaveChangesText("SAVE CHANGES TO __DOCUMENT_NAME__");
  const Uni16String placeholder = VelSys::Uni16StringFromUTF8("__DOCUMENT_NAME__");
  // Replaced left to right, never inside a name already put in.
  for (std::size_t at = text.find(placeholder); at != Uni16String::npos; at = text.find(placeholder, at + name.size()))
    text.replace(at, placeholder.size(), name);
  SetMessage(text);
}

namespace {

// The toolkit's alert is the documents' question unless a program installs another.
[[maybe_unused]] const bool sSaveChangesQuestion = [] {
  VelUIDocument::SetDefaultSaveChangesAlert(
      {[](unsigned int layer, unsigned int keyword, unsigned int id, const Uni16String& documentName) -> VelUIWindow* {
         auto* alert = new VelUISaveChangesAlertWindow(layer, keyword, id);
         alert->SetDocumentName(documentName);
         return alert;
       },
       [](VelUIModalizerObject& modal) {
         // The alert deletes itself later, after its answer has been read here.
         auto* alert = dynamic_cast<VelUIYesNoWindow*>(&modal);
         return static_cast<int>(alert ? alert->GetAnswer() : kAnswerCancel);
       }});
  return true;
}();

} // namespace

void VelUISaveChangesAlertWindow::HandleEvent(VelUIEvent& event)
{
  constexpr unsigned int kCommand = 0x100;
  auto* key = dynamic_cast<VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == VelSys::FourCC("keyd") && key->GetModifiers() == kCommand && key->GetChar() == u'd') {
    VelUIPaneButton* dontSave = GetNoButton();
    if (dontSave && dontSave->IsDeepEnabled() && dontSave->IsDeepVisible()) {
      dontSave->DoHitAction({0, key->GetModifiers()});
      event.Handled();
      return;
    }
  }
  VelUIAlertWindow::HandleEvent(event);
}

} // namespace VelUI
