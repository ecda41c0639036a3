/*
 * Shows a sortable list of bindings from file extension and MIME type to an application, and lets
 * the user add, edit and remove them. Adding and editing work on a separate model, mEdited, which
 * a modal window fills in when the user confirms. When that window closes, the pane either stores
 * the model or, if another row has the same extension and MIME type, asks whether to replace that
 * row. mEdited, mEditedIndex and mDuplicateIndex carry the state from one window to the next and
 * are cleared when the exchange ends.
 */
#include "BindingsPane.h"

#include "ExtrasText.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelSys/FourCharCode.h"

#include <algorithm>
#include <cstring>

namespace VelUI {
namespace FileToApplicationBinding {

namespace {

// These keywords tell the closing handlers which window they got: DoCloseModalWindowSelf picks the
// add, edit or replace step by the first three, and OnModalizerClosedSelf tells the sample browser
// from the application browser by the last two.
constexpr unsigned int kAddKeyword = VelSys::FourCC("AMEA");
constexpr unsigned int kEditKeyword = VelSys::FourCC("EMEA");
constexpr unsigned int kReplaceKeyword = VelSys::FourCC("RMEA");
constexpr unsigned int kSampleKeyword = VelSys::FourCC("mtaw");
constexpr unsigned int kApplicationKeyword = VelSys::FourCC("ptap");

Uni16String Text(unsigned int module, const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("wind"), module, key, "VelUIExtras");
}

Uni16String ColumnTitle(const char* key)
{
  return VelUILocalization::GetString(VelSys::FourCC("pane"), VelSys::FourCC("ftab"), key, "VelUIExtras");
}

// The cast is to a reference, so a model of another type throws std::bad_cast instead of giving
// null.
const PropertiesToApplication& BindingOf(const VelUIModel& model)
{
  return dynamic_cast<const PropertiesToApplicationModel&>(model).GetPropertiesToApplication();
}

// Compares over the shorter length; on equality the shorter goes first.
template <class Compare>
bool ShorterFirst(std::size_t lengthA, std::size_t lengthB, Compare compare)
{
  // For "htm" and "html" the first three characters are equal, so 3 < 4 puts "htm" first. Two
  // equal strings give false both ways, as a strict ordering requires.
  const int result = compare(std::min(lengthA, lengthB));
  return result != 0 ? result < 0 : lengthA < lengthB;
}

} // namespace

// Gives the application's file name without its extension, or an empty string when the binding has
// no valid application. The extension is stripped from a local file spec.
Uni16String GetApplicationDisplayName(const PropertiesToApplication& binding)
{
  VelSys::FileSpec application = binding.GetApplicationAsPWSFileSpec();
  if (!application.IsValid())
    return Uni16String();
  application.SetExtension("");
  return application.GetName();
}

// List model ------------------------------------------------------------------------------------

VelUIModel* PropertiesToApplicationListModel::GetItem(int index) const
{
  if (index < 0 || index >= GetNumberOfItems())
    return nullptr;
  // Each row has one model, made on first request and refilled from mBindings on each later one.
  // Growing the vector moves only the owning pointers, so models already handed out stay where
  // they are. A change made to such a model does not reach mBindings; that takes SetItem.
  if (mHandedOut.size() < mBindings.size())
    mHandedOut.resize(mBindings.size());
  auto& slot = mHandedOut[static_cast<std::size_t>(index)];
  if (!slot)
    slot = std::make_unique<PropertiesToApplicationModel>();
  slot->GetPropertiesToApplication() = mBindings[static_cast<std::size_t>(index)];
  return slot.get();
}

void PropertiesToApplicationListModel::SetItem(int index, const PropertiesToApplicationModel& model)
{
  if (index < 0 || index >= GetNumberOfItems())
    return;
  // The binding is stored before the notice goes out, so a listener that asks for the row again
  // gets the new value. An index outside the list changes nothing and sends no notice.
  mBindings[static_cast<std::size_t>(index)] = model.GetPropertiesToApplication();
  NotifyItemsUpdated(index, index);
}

void PropertiesToApplicationListModel::AppendItem(const PropertiesToApplicationModel& model)
{
  mBindings.push_back(model.GetPropertiesToApplication());
  // Taken after the push, so it is the new row's index: with two bindings already there, the
  // notice covers 2 to 2.
  const int last = GetNumberOfItems() - 1;
  NotifyItemsInserted(last, last);
}

void PropertiesToApplicationListModel::RemoveItem(int index)
{
  if (index < 0 || index >= GetNumberOfItems())
    return;
  // The binding goes before the notice, so index in the notice names the row as it was numbered
  // before the removal.
  mBindings.erase(mBindings.begin() + index);
  NotifyItemsRemoved(index, index);
  // The models handed out for later rows no longer match their rows; they go with this change.
  if (static_cast<std::size_t>(index) < mHandedOut.size())
    mHandedOut.erase(mHandedOut.begin() + index);
}

// Formatters and comparators ---------------------------------------------------------------------

Uni16String PropertiesToApplication_FileExtensionFormatter::GetString(const VelUIModel& model) const
{
  return BindingOf(model).GetFileExtension();
}

Uni16String PropertiesToApplication_MimeFormatter::GetString(const VelUIModel& model) const
{
  return VelSys::Uni16StringFromUTF8(BindingOf(model).GetMimeType());
}

Uni16String PropertiesToApplication_ApplicationFormatter::GetString(const VelUIModel& model) const
{
  return GetApplicationDisplayName(BindingOf(model));
}

bool PropertiesToApplication_FileExtensionComperator::Less(const VelUIModel& a, const VelUIModel& b)
{
  const Uni16String& x = BindingOf(a).GetFileExtension();
  const Uni16String& y = BindingOf(b).GetFileExtension();
  // Negating that answer turns 1 into -1, which ShorterFirst reads as less.
  return ShorterFirst(x.size(), y.size(), [&](std::size_t length) {
    // The system's comparison answers 1 when the first sorts before the second.
    return -VelSys::Uni16CharCompareWithOptions(x.substr(0, length), y.substr(0, length), 0);
  });
}

bool PropertiesToApplication_MimeComperator::Less(const VelUIModel& a, const VelUIModel& b)
{
  const std::string& x = BindingOf(a).GetMimeType();
  const std::string& y = BindingOf(b).GetMimeType();
  // Compares raw bytes, so case counts: "Text/plain" sorts before "text/plain" because 'T' is the
  // smaller byte.
  return ShorterFirst(x.size(), y.size(), [&](std::size_t length) { return std::memcmp(x.data(), y.data(), length); });
}

bool PropertiesToApplication_ApplicationComperator::Less(const VelUIModel& a, const VelUIModel& b)
{
  // Orders by the stored application value, not by the display name that the column shows.
  return BindingOf(a).GetApplication() < BindingOf(b).GetApplication();
}

// Edit dialog ------------------------------------------------------------------------------------

PropertiesToApplicationWindow::PropertiesToApplicationWindow(unsigned int keyword, PropertiesToApplicationModel* edited)
    : VelUIYesNoWindow(0x1307, keyword, kSampleKeyword, nullptr), mEdited(edited)
{
  // The window does not own mEdited. It reads the model here and writes to it in YesSelf, so the
  // model must live until the window has closed.
  const unsigned int module = VelSys::FourCC("ptaw");
  VelUIPane* root = GetWindowPane();
  mExtension = new VelUIPaneStaticText(root, 0);
  mSampleButton = new VelUIPaneImagePushButton(root, 0, "BrowseFile", "VelUI");
  mMimeType = new VelUIPaneStaticText(root, 0);
  mApplicationText = new VelUIPaneStaticText(root, 0);
  mApplicationButton = new VelUIPaneImagePushButton(root, 0, "BrowseFile", "VelUI");

  auto* grid = new VelUIGridLayout(2, 3, 5, 5);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  const char* labels[] = {"EXTENSION:", "MIME TYPE:", "APPLICATION:"};
  // The order of the labels has to match the rows filled below: extension in row 0, MIME type in
  // row 1, application in row 2.
  for (unsigned int row = 0; row < 3; ++row)
    grid->SetItem(0, row, new VelUIPaneStaticText(root, 0, Text(module, labels[row]), VelUIPaneStaticText::TextAlignment(0)),
                  kSizeHintFill, kSizeHintStandard);
  auto* extensionRow = new VelUIBorderLayout(0, 0);
  extensionRow->SetCenter(mExtension, kSizeHintFill, kSizeHintStandard);
  extensionRow->SetRight(mSampleButton, kSizeHintStandard, kSizeHintStandard);
  grid->SetItem(1, 0, extensionRow);
  grid->SetItem(1, 1, mMimeType, kSizeHintFill, kSizeHintStandard);
  auto* applicationRow = new VelUIBorderLayout(0, 0);
  applicationRow->SetCenter(mApplicationText, kSizeHintFill, kSizeHintStandard);
  applicationRow->SetRight(mApplicationButton, kSizeHintStandard, kSizeHintStandard);
  grid->SetItem(1, 2, applicationRow);
  SetContent(grid);

  // The buttons are set up before the fields are filled, because SetApplicationFile ends in
  // UpdateYesButton, which skips a button that does not exist yet.
  SetYesButton(Text(module, keyword == kAddKeyword ? "ADD" : "APPLY"), true);
  SetCancelButton(Text(module, "CANCEL"), true);

  if (mEdited) {
    const PropertiesToApplication& binding = mEdited->GetPropertiesToApplication();
    mExtension->SetText(binding.GetFileExtension());
    // There is no sample file at this point, so the stored MIME type is taken over directly.
    // mMimeKnown has to be set before SetApplicationFile, whose button update reads it.
    mMime = binding.GetMimeType();
    mMimeKnown = !mMime.empty();
    mMimeType->SetText(VelSys::Uni16StringFromUTF8(mMime));
    SetApplicationFile(binding.GetApplicationAsPWSFileSpec());
  }
  // A new binding starts with the button off; choosing a sample file or an application then runs
  // UpdateYesButton. An edited binding is checked right away, so a complete one can be applied
  // unchanged.
  if (keyword == kAddKeyword && GetYesButton())
    GetYesButton()->SetEnabled(false);
  else
    UpdateYesButton();

  GetWindowPane()->UpdateGeometry();
  unsigned int width = 0, height = 0;
  GetWindowPane()->GetStandardSize(width, height);
  // Minimum and maximum share one height, so only the width can change, from 500 to 30000. The
  // height is asked for after the content is set, because it depends on it.
  SetMinAndMaxSize(500, height, 30000, height);
  Pack();
  mSampleButton->AddListener(this);
  mApplicationButton->AddListener(this);
}

void PropertiesToApplicationWindow::UpdateYesButton()
{
  // Needs both a known MIME type and an application that is a file. The extension is not tested,
  // so a sample file without one does not keep the button off.
  if (GetYesButton())
    GetYesButton()->SetEnabled(mMimeKnown && mApplication.IsFile());
}

void PropertiesToApplicationWindow::SetSampleFile(const VelSys::FileSpec& file)
{
  // The sample file is only a source for the extension and the MIME type; the file itself is not
  // kept.
  mExtension->SetText(VelSys::Uni16StringFromUTF8(file.GetExtension()));
  mMime = GetMimeTypeOfFile(file);
  mMimeKnown = !mMime.empty();
  // The text for an unknown type is for display only. mMime stays empty and the button goes off,
  // and YesSelf saves mMime, not this field's text.
  mMimeType->SetText(mMimeKnown ? VelSys::Uni16StringFromUTF8(mMime)
                                : Text(VelSys::FourCC("ptaw"), "UNKNOWN MIME TYPE"));
  UpdateYesButton();
}

void PropertiesToApplicationWindow::SetApplicationFile(const VelSys::FileSpec& application)
{
  // Stored before UpdateYesButton, which tests mApplication. The dialog shows the full path, while
  // the list shows only the display name.
  mApplication = application;
  mApplicationText->SetText(application.IsValid() ? application.GetFullPath() : Uni16String());
  UpdateYesButton();
}

bool PropertiesToApplicationWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                        VelSys::BroadcastParameter* parameter)
{
  // Without an application object no browser opens, and the message still goes on to the base
  // class.
  if (message == VelSys::FourCC("phit") && (sender == mSampleButton || sender == mApplicationButton) && gApplication) {
    const bool sample = sender == mSampleButton;
    // The keyword records which button opened the browser, since both browsers report back to
    // OnModalizerClosedSelf. That method also disposes of the browser.
    auto* browser = new VelUIFileBrowser(sample ? kSampleKeyword : kApplicationKeyword);
    const Uni16String prompt = Text(VelSys::FourCC("ptaw"), sample ? "SELECT A FILE" : "SELECT APPLICATION");
    browser->ShowDialogToChooseFileForOpen(prompt.c_str(), VelSys::FileSpec(), gApplication, this);
  }
  return VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

void PropertiesToApplicationWindow::OnModalizerClosedSelf(VelUIModalizerObject* modal)
{
  auto* browser = dynamic_cast<VelUIFileBrowser*>(modal);
  if (!browser)
    return;
  VelSys::FileSpec chosen;
  // A cancelled browser, or one without a selected file, leaves the earlier values in place.
  if (browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0)) {
    if (browser->GetModalModeKeyword() == kSampleKeyword)
      SetSampleFile(chosen);
    else if (browser->GetModalModeKeyword() == kApplicationKeyword)
      SetApplicationFile(chosen);
  }
  // Deletion is put off because the browser is still in the middle of closing when this runs.
  browser->DelayedDelete();
}

void PropertiesToApplicationWindow::YesSelf()
{
  // The model is written before the base class handles Yes, so the pane finds the new values when
  // the window closes. With any other answer the model keeps what it had.
  if (mEdited) {
    PropertiesToApplication& binding = mEdited->GetPropertiesToApplication();
    binding.SetFileExtension(mExtension->GetText());
    binding.SetMimeType(mMimeKnown ? mMime : std::string());
    binding.SetApplication(mApplication);
  }
  VelUIYesNoWindow::YesSelf();
}

// Pane -------------------------------------------------------------------------------------------

BindingsPane::BindingsPane(VelUIPane* parent, const unsigned int& identifier, std::vector<PropertiesToApplication>& bindings)
    : VelUIPaneContaining(parent, identifier), mListModel(std::make_unique<PropertiesToApplicationListModel>(bindings))
{
  mListView = new VelUIPaneListView(this, 0);
  mListView->SetNumberOfColumns(3);
  mListView->SetShowHeader(true);
  // One entry describes one column, and its place in the table is the column index. A fourth
  // column would also need the count given to SetNumberOfColumns and the loop bound raised.
  struct Column {
    const char* title;
    VelUIModelFormatter* formatter;
    VelUIModelComparator* comparator;
    VelUIPaneStaticText::TruncateMode truncate;
    int proportion;
    int minimumWidth;
  };
  const Column columns[] = {
      {"EXTENSION", new PropertiesToApplication_FileExtensionFormatter, new PropertiesToApplication_FileExtensionComperator,
       VelUIPaneStaticText::TruncateMode(2), 0, 75},
      {"TYPE", new PropertiesToApplication_MimeFormatter, new PropertiesToApplication_MimeComperator,
       VelUIPaneStaticText::TruncateMode(2), 1, 125},
      {"APPLICATION", new PropertiesToApplication_ApplicationFormatter, new PropertiesToApplication_ApplicationComperator,
       VelUIPaneStaticText::TruncateMode(1), 1, 125},
  };
  for (int c = 0; c < 3; ++c) {
    const Column& column = columns[c];
    mListView->SetColumnName(c, ColumnTitle(column.title));
    mListView->SetRenderer(c, new VelUIStaticTextRenderer(column.formatter, 0, VelUIPaneStaticText::TextAlignment(0),
                                                          column.truncate, false));
    mListView->SetComparator(c, column.comparator);
    mListView->SetColumnSelectable(c, true);
    mListView->SetColumnProportion(c, column.proportion);
    mListView->SetColumnMinimumWidth(c, column.minimumWidth);
  }
  mListView->SetColumnResizePolicy(1);
  mListView->SetSelectionMode(1);
  mListView->SetInnerDragAndDropEnabled(true);
  mListView->SetModel(mListModel.get());

  mAddButton = new VelUIPaneImagePushButton(this, 0, "Add", "VelUI");
  mRemoveButton = new VelUIPaneImagePushButton(this, 0, "Remove", "VelUI");
  // Nothing is selected at first; the selection message handled in ListenToMessageSelf switches
  // the button on and off later.
  mRemoveButton->SetEnabled(false);

  auto* buttons = new VelUIBoxLayout(kHorizontal, 0, 5);
  buttons->SetSizeHints(kSizeHintStandard, kSizeHintStandard);
  buttons->AddItem(mAddButton, 1, kSizeHintFill, kSizeHintStandard);
  buttons->AddItem(mRemoveButton, 1, kSizeHintFill, kSizeHintStandard);
  auto* layout = new VelUIBorderLayout(0, 5);
  layout->SetCenter(mListView, kSizeHintFill, kSizeHintFill);
  layout->SetBottom(new VelUILeftAlignLayout(buttons, 0));
  SetLayout(layout);

  // The selection is a sender of its own, so listening to the view alone would miss the message
  // that updates the Remove button.
  mListView->AddListener(this);
  mListView->GetSelection()->AddListener(this);
  mAddButton->AddListener(this);
  mRemoveButton->AddListener(this);
}

// Members are destroyed before the base class, so mListModel would already be gone while the view
// still pointed to it.
BindingsPane::~BindingsPane()
{
  // The list view goes with the pane tree after this; it must not keep the model.
  mListView->SetModel(nullptr);
}

void BindingsPane::BeginAdd()
{
  mEdited = std::make_unique<PropertiesToApplicationModel>();
  // An index of -1 marks a new binding: the duplicate search then skips no row, and a confirmed
  // replacement removes none.
  mEditedIndex = -1;
  ShowPropertiesToApplicationWindow(kAddKeyword);
}

void BindingsPane::BeginEdit(int row)
{
  auto* item = dynamic_cast<PropertiesToApplicationModel*>(mListModel->GetItem(row));
  if (!item)
    return;
  mEditedIndex = row;
  // The window works on a copy, so the list keeps the old binding until the edit is confirmed and
  // has passed the duplicate check.
  mEdited = std::make_unique<PropertiesToApplicationModel>(item->GetPropertiesToApplication());
  ShowPropertiesToApplicationWindow(kEditKeyword);
}

void BindingsPane::ShowPropertiesToApplicationWindow(unsigned int keyword)
{
  // The window gets a bare pointer into mEdited, so BeginAdd and BeginEdit fill mEdited first, and
  // it is reset only after a window has closed.
  DoShowModalWindow(new PropertiesToApplicationWindow(keyword, mEdited.get()));
}

bool BindingsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                       VelSys::BroadcastParameter* parameter)
{
  VelUIListSelection* selection = mListView->GetSelection();
  if (message == VelSys::FourCC("phit") && sender == mAddButton) {
    BeginAdd();
  } else if (message == VelSys::FourCC("phit") && sender == mRemoveButton) {
    // Only the first selected row is removed. The test for an empty selection must come first, as
    // Begin() is dereferenced.
    if (!selection->IsEmpty())
      mListModel->RemoveItem(*selection->Begin());
  } else if (message == VelSys::FourCC("pclc") && sender == mListView) {
    auto* click = dynamic_cast<BroadcastClickActionParameters*>(parameter);
    // Editing opens on a double click without modifier keys; the row check below ignores a click
    // beyond the last binding.
    if (click && click->GetClickCount() == 2 && click->GetModifiers() == 0) {
      const int row = mListView->GetIndex(click->GetMouseLocation(), true);
      if (row >= 0 && row < mListModel->GetNumberOfItems())
        BeginEdit(row);
    }
    // Click messages from the list end here and, unlike the other messages, are not passed to the
    // base class.
    return true;
  } else if (message == VelSys::FourCC("lslc") && sender == selection) {
    mRemoveButton->SetEnabled(!selection->IsEmpty());
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

int BindingsPane::FindDuplicatePropertiesToApplicationModel(const PropertiesToApplicationModel& model) const
{
  const PropertiesToApplication& edited = model.GetPropertiesToApplication();
  for (int row = 0; row < mListModel->GetNumberOfItems(); ++row) {
    // The row being edited is skipped, or else confirming an edit without changes would report the
    // row as its own duplicate.
    if (row == mEditedIndex)
      continue;
    const auto& binding = BindingOf(*mListModel->GetItem(row));
    // Extension and MIME type must both match; the application is not compared. If row 1 is edited
    // to the same pair as row 0, the result is 0.
    if (ExtensionsEqual(binding.GetFileExtension(), edited.GetFileExtension()) &&
        binding.GetMimeType() == edited.GetMimeType())
      return row;
  }
  return -1;
}

void BindingsPane::AddPropertiesToApplicationModel(PropertiesToApplicationWindow& window)
{
  if (window.GetAnswer() == kAnswerYes && mEdited) {
    mDuplicateIndex = FindDuplicatePropertiesToApplicationModel(*mEdited);
    if (mDuplicateIndex != -1) {
      ShowPropertiesToApplicationExistsAlert();
      // Returns without cleaning up, because the alert just shown still needs mEdited and both
      // indices when its answer arrives.
      return;
    }
    mListModel->AppendItem(*mEdited);
  }
  CleanEditedPropertiesToApplicationModel();
}

void BindingsPane::EditPropertiesToApplicationModel(PropertiesToApplicationWindow& window)
{
  if (window.GetAnswer() == kAnswerYes && mEdited) {
    // A duplicate here is always another row, since the search leaves out mEditedIndex. As in the
    // add case, the state is then kept for the alert.
    mDuplicateIndex = FindDuplicatePropertiesToApplicationModel(*mEdited);
    if (mDuplicateIndex != -1) {
      ShowPropertiesToApplicationExistsAlert();
      return;
    }
    ReplaceExistingModel(mEditedIndex, *mEdited);
  }
  CleanEditedPropertiesToApplicationModel();
}

void BindingsPane::ReplacePropertiesToApplicationModel(VelUIYesNoWindow& window)
{
  if (window.GetAnswer() == kAnswerYes && mEdited && mDuplicateIndex != -1) {
    // Overwriting comes before removal because it moves no rows. With row 1 edited and row 3 the
    // duplicate, row 3 takes the new binding, then row 1 goes and the result ends up at row 2.
    // Removing first would make mDuplicateIndex point one row too far.
    ReplaceExistingModel(mDuplicateIndex, *mEdited);
    if (mEditedIndex != -1)
      mListModel->RemoveItem(mEditedIndex);
  }
  CleanEditedPropertiesToApplicationModel();
}

void BindingsPane::ShowPropertiesToApplicationExistsAlert()
{
  // The message names the binding already in the list, so the user sees which application would be
  // replaced.
  const auto& duplicate = BindingOf(*mListModel->GetItem(mDuplicateIndex));
  const unsigned int module = VelSys::FourCC("ftab");
  Uni16String message =
      Text(module, "FILE TYPE USING EXTENSION __EXT__ AND MIME TYPE __MIME__ EXISTS. IT WILL OPEN IN (__APP__). REPLACE ?");
  ReplaceFirstPlaceholder(message, "__EXT__", duplicate.GetFileExtension());
  ReplaceFirstPlaceholder(message, "__MIME__", VelSys::Uni16StringFromUTF8(duplicate.GetMimeType()));
  ReplaceFirstPlaceholder(message, "__APP__", GetApplicationDisplayName(duplicate));
  // The keyword brings the answer back through DoCloseModalWindowSelf to
  // ReplacePropertiesToApplicationModel.
  DoShowModalWindow(new VelUIAlertWindow(0x307, kReplaceKeyword, message, Text(module, "YES"), Text(module, "NO")));
}

void BindingsPane::CleanEditedPropertiesToApplicationModel()
{
  // All three go together, so that no index from a finished exchange is left for the next one.
  mEdited.reset();
  mEditedIndex = -1;
  mDuplicateIndex = -1;
}

void BindingsPane::ReplaceExistingModel(int index, const PropertiesToApplicationModel& model)
{
  mListModel->SetItem(index, model);
}

void BindingsPane::DoCloseModalWindowSelf(VelUIModalizerObject* modal)
{
  // A null modal gives 0, which matches no keyword, so only the base class handles it.
  const unsigned int keyword = modal ? modal->GetModalModeKeyword() : 0;
  if (keyword == kAddKeyword) {
    if (auto* window = dynamic_cast<PropertiesToApplicationWindow*>(modal))
      AddPropertiesToApplicationModel(*window);
  } else if (keyword == kEditKeyword) {
    if (auto* window = dynamic_cast<PropertiesToApplicationWindow*>(modal))
      EditPropertiesToApplicationModel(*window);
  } else if (keyword == kReplaceKeyword) {
    if (auto* window = dynamic_cast<VelUIYesNoWindow*>(modal))
      ReplacePropertiesToApplicationModel(*window);
  }
  // The base class comes last, after the handlers have read the window's answer. By then a handler
  // may already have opened the duplicate alert.
  VelUIPaneContaining::DoCloseModalWindowSelf(modal);
}

} // namespace FileToApplicationBinding
} // namespace VelUI
