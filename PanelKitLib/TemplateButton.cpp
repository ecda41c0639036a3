/*
 * Opens the installed template editor on a click and carries the edited name back to whatever the
 * button is bound to. A click first loads the bound text into the target template and records its
 * name and folder; the editor then changes the template, CopyBack writes the name out and
 * MarkDirtyWhenEdited compares it with the record. In an ordinary window the second half waits for
 * OnModalizerClosedSelf, while in a sheet it follows at once. The renderer at the end builds such
 * buttons for list cells.
 */
#include "PanelKitLib/TemplateButton.h"

#include "PanelKitLib/PublicParameterMenu.h"
#include "StepKernel/Properties.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"

namespace Halix {

TemplateEditorBase* TemplateButton::sTemplateEditorBase = nullptr;

namespace {

const char* const kImageGroup = "Manager";
const char* const kFileImage = "FileTemplate";
const char* const kFolderImage = "FolderTemplate";

// The string model of a data entry: reads its text now, at every use.
class StringDataEntryModel : public VelUI::VelUIStringModel {
public:
  explicit StringDataEntryModel(StepKernel::StringDataEntry& entry) : mEntry(entry) {}
  Uni16String GetString() const override { return mEntry.GetString(); }
  void SetString(const Uni16String& text) override
  {
    // Writing back an unchanged text, as happens after a cancelled edit, neither touches the entry
    // nor notifies anyone.
    if (text != mEntry.GetString()) {
      mEntry.SetString(text);
      NotifyModelChanged();
    }
  }

private:
  StepKernel::StringDataEntry& mEntry;
};

bool IsSheetDialog(const VelUI::VelUIWindow* window)
{
  // The low four bits of the layer word tell the kind of window: 0x307 gives 7, a sheet, while
  // 0x308 gives 8, an application-modal window.
  return window != nullptr && (window->GetWindowLayer() & 0xF) == 7;
}

} // namespace

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, const std::string& imageName, ParameterLinkModel* link,
                               bool ownFlag)
    : VelUI::VelUIPaneImagePushButton(parent, 0, imageName, kImageGroup),
      ParameterLinkMixin(link),
      mOwnTemplate(std::string(), ownFlag, false),
      mTarget(&mOwnTemplate),
      mConvertor(std::make_unique<VelUI::VelUIDefaultStringConvertor>())
{
}

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, StepKernel::Template& target, ParameterLinkModel* link)
    : TemplateButton(parent, kFileImage, link, false)
{
  // The delegated constructor has pointed mTarget at the button's own template; from here on edits
  // go directly into the caller's, which must outlive the button.
  mTarget = &target;
}

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, StepKernel::Uni16StringProperty& property,
                               ParameterLinkModel* link)
    : TemplateButton(parent, kFileImage, link, false)
{
  mProperty = &property;
  mOwnTemplate.SetTemplateName(VelSys::UTF8FromUni16String(property.GetValue()));
}

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, StepKernel::StringDataEntry& entry, ParameterLinkModel* link)
    : TemplateButton(parent, kFileImage, link, false)
{
  mEntryModel = std::make_unique<StringDataEntryModel>(entry);
  mModel = mEntryModel.get();
}

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, const std::string& imageName, ParameterLinkModel* link)
    : TemplateButton(parent, imageName, link, true)
{
}

TemplateButton::TemplateButton(VelUI::VelUIPane* parent, VelUI::VelUIModel& model, ParameterLinkModel* link)
    : TemplateButton(parent, kFileImage, link, true)
{
  mModel = &model;
}

TemplateButton::~TemplateButton()
{
  // The button owns its link. Clearing the pointer keeps the base destructors, which run after
  // this one, from seeing a freed object.
  delete mLink;
  mLink = nullptr;
}

void TemplateButton::SetConvertor(VelUI::VelUIStringConvertor* convertor)
{
  if (convertor == nullptr)
    mConvertor = std::make_unique<VelUI::VelUIDefaultStringConvertor>();
  else
    mConvertor.reset(convertor);
}

void TemplateButton::DoHitActionSelf(const HitActionParameters&)
{
  SetFocus();
  if (sTemplateEditorBase == nullptr)
    return;
  VelUI::VelUIWindow* window = GetWindow();
  // The bound text may have changed since the last click, so it is loaded afresh. A model is read
  // after the property, so its text wins if both are bound.
  if (mProperty != nullptr)
    mOwnTemplate.SetTemplateName(VelSys::UTF8FromUni16String(mProperty->GetValue()));
  if (mModel != nullptr)
    mTarget->SetTemplateName(VelSys::UTF8FromUni16String(mConvertor->GetString(*mModel)));
  // Recorded only after the bound text is loaded; otherwise a change made outside the editor would
  // count as an edit.
  mNameAtOpening = mTarget->GetTemplateName();
  mFolderAtOpening = mTarget->GetFolder();

  if (IsSheetDialog(window)) {
    // A sheet cannot carry a sheet: the editor runs on its own and the result is taken as it is.
    sTemplateEditorBase->OpenTemplateEditorModal(*mTarget, mLink, true);
    // Needs no look at the answer: after a refusal the template still holds the name loaded above,
    // and the comparison finds no edit.
    CopyBack();
    MarkDirtyWhenEdited();
    return;
  }
  VelUI::VelUIYesNoWindow* editor = sTemplateEditorBase->OpenTemplateEditor(*mTarget, mLink, true);
  if (editor == nullptr)
    return;
  // Remembered before the editor is shown, so that its closing can be told from that of another
  // window.
  mModalKeyword = editor->GetModalModeKeyword();
  DoShowModalWindow(editor, this);
}

void TemplateButton::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer)
{
  if (modalizer == nullptr || mModalKeyword == 0 || modalizer->GetModalModeKeyword() != mModalKeyword)
    return;
  // Cleared first, so a repeated notice for the same editor is ignored.
  mModalKeyword = 0;
  const auto* answered = dynamic_cast<const VelUI::VelUIYesNoWindow*>(modalizer);
  // Answer 0 is the accepting one; a window that is no yes/no window counts as not accepted.
  if (answered == nullptr || answered->GetAnswer() != 0) {
    // The editor left the template as the click set it: a bound model gets its own text back.
    if (mModel != nullptr)
      CopyBack();
    return;
  }
  CopyBack();
  MarkDirtyWhenEdited();
}

void TemplateButton::MarkDirtyWhenEdited()
{
  // The editor changes the template only on OK, and an OK that changed nothing leaves the
  // step unchanged, as the panes' other dialogs do. The button's own template hands on only
  // its name.
  const bool folderKept = mTarget != &mOwnTemplate;
  // For a template edited in place a new folder alone is enough: name "A" kept but its folder
  // changed still marks the activity dirty.
  if (mTarget->GetTemplateName() != mNameAtOpening || (folderKept && mTarget->GetFolder() != mFolderAtOpening))
    MarkActivityDirty(mLink);
}

void TemplateButton::CopyBack()
{
  const Uni16String text = VelSys::Uni16StringFromUTF8(mTarget->GetTemplateName());
  // A template edited in place has no property, and a model only if SetModel was called, so
  // usually nothing is left to copy for it.
  if (mProperty != nullptr)
    mProperty->mValue = text;
  if (mModel != nullptr)
    mConvertor->SetString(*mModel, text);
}

void TemplateButton::DoSetupContextualMenuSelf(VelUI::VelUIMenu*, const VelSys::TemplatePoint<int>&)
{
  // Template buttons offer no public-parameter items.
}

void TemplateButton::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  // Buttons made by the renderer have no link, hence nothing to run the item on.
  if (mLink != nullptr)
    ExecutePublicContextualMenu(item, *mLink);
}

TemplateButtonRenderer::TemplateButtonRenderer(unsigned int border, bool folder, VelUI::VelUIStringConvertor* convertor)
    : mBorder(border), mFolder(folder), mConvertor(convertor)
{
}

VelUI::VelUIPane* TemplateButtonRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  auto* cell = new VelUI::VelUIPaneContaining(parent, 0);
  // The button must stay the first child of the cell, because UpdatePane finds it as sub-pane 0.
  auto* button = new TemplateButton(cell, mFolder ? kFolderImage : kFileImage, nullptr);
  auto* layout = new VelUI::VelUIBorderLayout(mBorder, 0);
  layout->SetCenter(button, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  cell->SetLayout(layout);
  button->SetFolderType(mFolder);
  // A button deletes its convertor, so each gets its own wrapper and the shared one lives until
  // its last user is gone.
  if (mConvertor)
    button->SetConvertor(new VelUI::VelUISharedStringConvertor(mConvertor));
  return cell;
}

void TemplateButtonRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  if (pane.GetNrSubPanes() == 0)
    return;
  if (auto* button = dynamic_cast<TemplateButton*>(pane.GetSubPane(0)))
    button->SetModel(model);
}

} // namespace Halix
