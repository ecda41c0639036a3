/*
 * Joins a path pane, a browse button and a reset button in one row and routes their messages into
 * edits of a single path. The browse button or a plain double click opens a file browser, one at a
 * time. Its result, a dropped path and the reset button then follow the same rule: with a model
 * bound the convertor writes the model, otherwise the path pane is set and the user's change is
 * broadcast. The path pane reads the model through a locator that borrows the convertor, so the
 * convertor must outlive that locator. A filter handed over while a browser is open waits until it
 * closes.
 */
#include "VelUI/Controls/VelUIPaneEditPath.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelLocator.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIURLModel.h"
#include "VelSys/Localization.h"
#include <utility>

namespace VelUI {

namespace {

// The path pane's locator: the edit path's convertor, which outlives it.
class ConvertorLocator : public VelUIModelLocator {
public:
  // The pointer is borrowed and fixed for the locator's life, so a change of convertor needs a new
  // locator.
  explicit ConvertorLocator(const VelUIURLConvertor* convertor) : mConvertor(convertor) {}
  VelSys::FileSpecURL GetURL(const VelUIModel& model) const override { return mConvertor->GetURL(model); }

private:
  const VelUIURLConvertor* mConvertor;
};

constexpr unsigned long kPathChangedMessage = VelSys::FourCC("pval");

} // namespace

VelUIPaneEditPath::VelUIPaneEditPath(VelUIPane* parent, unsigned int id) : VelUIPaneContaining(parent, id)
{
  // The convertor comes first because the locator made below keeps its pointer.
  mConvertor = new VelUIDefaultURLConvertor();
  mPathPane = new VelUIPaneExtendedStaticPath(this, 0u);
  mPathPane->SetAcceptDrops(false);
  mPathPane->SetLocator(new ConvertorLocator(mConvertor));
  UpdatePlaceholder();
  mBrowseButton = new VelUIPaneImagePushButton(this, 0u, "BrowseFile", "VelUI");
  mResetButton = new VelUIPaneImagePushButton(this, 0u, "ResetFile", "VelUI");
  // This wrapper, not the button itself, is what SetAllowEmptyPaths and Update show or hide.
  mResetLayout = new VelUIPaneLayout(mResetButton, kSizeHintStandard, kSizeHintStandard);
  auto* box = new VelUIBoxLayout(kHorizontal, 0, 5);
  box->AddItem(mPathPane, 1, kSizeHintFill, kSizeHintStandard);
  box->AddItem(mBrowseButton, 0, kSizeHintStandard, kSizeHintStandard);
  box->AddItem(mResetLayout, 0);
  SetLayout(box);
  // ListenToMessageSelf tells these three senders apart by comparing pointers.
  mBrowseButton->AddListener(this);
  mResetButton->AddListener(this);
  mPathPane->AddListener(this);
  UpdateGeometry();
}

VelUIPaneEditPath::~VelUIPaneEditPath()
{
  // Our deletion may arrive while the browser's panel is up (its loop delivers posted events):
  // the browser must not keep our filter or call us back.
  if (VelUIFileBrowser* browser = std::exchange(mFileBrowser, nullptr))
    browser->Abandon();
  // The path pane's locator refers to the convertor; let it go first.
  SetModel(nullptr);
  mPathPane->SetLocator(nullptr);
  // Two filters can be held at once: the one the open browser was given and a later one still
  // waiting. Either may be null.
  delete mFilter;
  delete mPendingFilter;
  delete mConvertor;
}

unsigned int VelUIPaneEditPath::GetClassID() const { return VelSys::FourCC("epat"); }

void VelUIPaneEditPath::SetPathFormat(VelUIPaneStaticPath::Format format) { mPathPane->SetPathFormat(format); }
VelUIPaneStaticPath::Format VelUIPaneEditPath::GetPathFormat() const { return mPathPane->GetPathFormat(); }
void VelUIPaneEditPath::SetPathType(VelUIPaneStaticPath::Type type)
{
  mPathPane->SetPathType(type);
  // Must follow the new type, since the placeholder is chosen from GetPathType().
  UpdatePlaceholder();
}

// Only the folder type gets the folder wording; every other type falls back to the file wording.
void VelUIPaneEditPath::UpdatePlaceholder()
{
  // A field's frame, so that an empty path shows where the chosen one will appear.
  const char* key = GetPathType() == VelUIPaneStaticPath::kTypeFolder ? "epat/path/NO FOLDER" : "epat/path/NO FILE";
  mPathPane->GetStaticText()->SetFieldLook(true, VelSys::Localization::GetString(key, "VelUIFramework"));
}
VelUIPaneStaticPath::Type VelUIPaneEditPath::GetPathType() const { return mPathPane->GetPathType(); }
void VelUIPaneEditPath::SetPrototypeText(const Uni16String& text) { mPathPane->SetPrototypeText(text); }
void VelUIPaneEditPath::SetPath(const VelSys::FileSpec& path) { mPathPane->SetPath(path); }
void VelUIPaneEditPath::SetPath(const VelSys::FileSpecURL& path) { mPathPane->SetPath(path); }
VelSys::FileSpec VelUIPaneEditPath::GetPathAsFileSpec() const { return mPathPane->GetPathAsFileSpec(); }
VelSys::FileSpecURL VelUIPaneEditPath::GetPathAsFileSpecURL() const { return mPathPane->GetPathAsFileSpecURL(); }
void VelUIPaneEditPath::SetAllowDrops(bool allow) { mPathPane->SetAcceptDrops(allow); }

void VelUIPaneEditPath::SetModel(VelUIModel* model)
{
  // Listens only to forget a model that goes while bound.
  RebindModel(*this, mModel, model);
  // The path pane keeps its own binding, so it has to be told of the same model.
  mPathPane->SetModel(model);
}

// Null always makes a fresh default convertor, even if a default one is held already, so
// mConvertor is never null between calls.
void VelUIPaneEditPath::SetConvertor(VelUIURLConvertor* convertor)
{
  if (convertor && convertor == mConvertor)
    return;
  VelUIURLConvertor* old = mConvertor;
  mConvertor = convertor ? convertor : new VelUIDefaultURLConvertor();
  // Replace the locator before deleting the old convertor, because the previous locator still
  // points at it.
  mPathPane->SetLocator(new ConvertorLocator(mConvertor));
  delete old;
}

// Takes ownership. The open browser was given mFilter, so that one must survive until the browser
// closes. For example, with A in use, passing B and then C deletes B at once and leaves C waiting;
// A goes when the browser closes.
void VelUIPaneEditPath::SetFilter(FileFilter* filter)
{
  if (filter == mFilter)
    return;
  if (mFileBrowser) {
    // The waiting filter passed again must not be deleted and then stored.
    if (filter == mPendingFilter)
      return;
    delete mPendingFilter;
    mPendingFilter = filter;
    return;
  }
  delete mFilter;
  mFilter = filter;
}

// The flag governs the button only: ClearPath does not consult it.
void VelUIPaneEditPath::SetAllowEmptyPaths(bool allow)
{
  mAllowEmptyPaths = allow;
  mResetLayout->SetVisible(allow);
  UpdateGeometry();
}

void VelUIPaneEditPath::Update() { mResetLayout->SetVisible(mAllowEmptyPaths); }

// With a model bound only the model is written, and 'pvlu' is not sent. Without one, the pane is
// set before the message goes out, so listeners already read the new path; an equal path sends
// nothing.
void VelUIPaneEditPath::SetPathFromEditor(const VelSys::FileSpecURL& url)
{
  if (mModel && mConvertor) {
    mConvertor->SetURL(*mModel, url);
    return;
  }
  if (url == mPathPane->GetPathAsFileSpecURL())
    return;
  mPathPane->SetPath(url);
  DoSendMessage(kPathValueChangedByUserMessage);
}

// An invalid URL stands for the empty path. Clearing a path that is already empty sends nothing
// when no model is bound.
void VelUIPaneEditPath::ClearPath()
{
  if (mModel && mConvertor) {
    mConvertor->SetURL(*mModel, VelSys::FileSpecURL());
    return;
  }
  if (!mPathPane->GetPathAsFileSpecURL().IsValid())
    return;
  mPathPane->SetPath(VelSys::FileSpecURL());
  DoSendMessage(kPathValueChangedByUserMessage);
}

// Only starts the choice; the chosen path is collected in OnModalizerClosedSelf.
void VelUIPaneEditPath::EditPathSelf()
{
  const VelUIPaneStaticPath::Type type = GetPathType();
  if (type != VelUIPaneStaticPath::kTypeFile && type != VelUIPaneStaticPath::kTypeFolder)
    return;
  // One browser at a time.
  if (mFileBrowser)
    return;
  // The member is set before the dialog is shown, so a further request or a SetFilter call
  // meanwhile finds the browser open.
  mFileBrowser = new VelUIFileBrowser(kEditPathBrowserKeyword);
  // The filter stays owned by this pane, which is why it may not be deleted while the browser is
  // up.
  mFileBrowser->SetFilter(mFilter, false);

  // A dialog shown as a sheet does not get a sheet of its own.
  VelUIModalizableObject* owner = this;
  const VelUIWindow* window = GetWindow();
  if (window && (window->GetWindowKind() == 6 || window->GetWindowKind() == 7) && gApplication)
    owner = gApplication;

  Uni16String message = mBrowserMessage;
  if (message.empty()) {
    message = VelSys::Localization::GetString(type == VelUIPaneStaticPath::kTypeFolder ? "epfb/fibr/CHOOSE FOLDER"
                                                                                          : "epfb/fibr/CHOOSE FILE",
                                              "VelUIFramework");
  }
  // Other types returned at the top, so the else branch can only mean a file.
  if (type == VelUIPaneStaticPath::kTypeFolder)
    mFileBrowser->ShowDialogToChooseFolder(message.c_str(), mDefaultFileSpec, owner, this);
  else
    mFileBrowser->ShowDialogToChooseFileForOpen(message.c_str(), mDefaultFileSpec, owner, this);
}

void VelUIPaneEditPath::OnModalizerClosedSelf(VelUIModalizerObject* modalizer)
{
  // Both the keyword and the pointer must match, so the closing of some other modalizer changes
  // nothing here.
  if (!modalizer || modalizer->GetModalModeKeyword() != kEditPathBrowserKeyword || modalizer != mFileBrowser)
    return;
  VelUIFileBrowser* browser = mFileBrowser;
  mFileBrowser = nullptr;
  VelSys::FileSpec chosen;
  // Without a final user action or a first selected item, the path stays as it was.
  if (browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0))
    SetPathFromEditor(VelSys::FileSpecURL(chosen));
  browser->DelayedDelete();
  // The browser is done with mFilter, so the waiting filter can take its place. Clearing the
  // pending pointer keeps the destructor from deleting the same filter twice.
  if (mPendingFilter) {
    delete mFilter;
    mFilter = mPendingFilter;
    mPendingFilter = nullptr;
  }
}

bool VelUIPaneEditPath::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                            VelSys::BroadcastParameter* parameter)
{
  // A listener reached from the calls below may delete this pane. The token lets the end of the
  // method find that out without touching a member.
  const std::weak_ptr<const void> alive = GetLifeToken();
  if (ForgetDestroyedModel(mModel, sender, message)) {
    // The path pane forgets it through its own registration.
  } else if (sender == mPathPane) {
    if (message == kFileDroppedMessage) {
      if (auto* dropped = dynamic_cast<VelSys::BroadcastSingleParameter<VelSys::FileSpecURL>*>(parameter))
        SetPathFromEditor(dropped->GetValue());
    } else if (message == VelSys::FourCC("pclc")) {
      auto* click = dynamic_cast<BroadcastClickActionParameters*>(parameter);
      // Exactly two clicks with no modifier key open the browser; a single or a modified click
      // does nothing here.
      if (click && click->GetClickCount() == 2 && click->GetModifiers() == 0)
        EditPathSelf();
    } else if (message == kPathChangedMessage) {
      DoSendMessage(kPathChangedMessage);
    }
  } else if (message == VelSys::FourCC("phit")) {
    if (sender == mBrowseButton)
      EditPathSelf();
    else if (sender == mResetButton)
      ClearPath();
  }
  // The pane is gone, so the base class must not be called on it.
  if (alive.expired())
    return true;
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace VelUI
