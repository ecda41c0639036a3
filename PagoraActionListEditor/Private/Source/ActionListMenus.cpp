#include "Private/Source/ActionListMenus.h"

#include "PanelKitLib/ActionListEditor.h"
#include "Private/Source/ActionListConversion.h"
#include "Private/Source/ConversionProgressWindow.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ActionListFolders.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupModule.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "VelSys/FileType.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/RegularFile.h"
#include "VelSys/Debug.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIEvent.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIQuitRequest.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>

using VelSys::FourCC;

namespace {

constexpr const char* kTable = "ProcessorSetupUI";
constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kShift = 0x200;

Uni16String Text(const char* key) { return VelSys::Localization::GetString(key, kTable); }

Uni16String Number(std::size_t value) { return VelSys::Uni16StringFromUTF8(std::to_string(value)); }

void Replace(Uni16String& text, const char16_t* placeholder, const Uni16String& with)
{
  VelSys::ReplaceAllSubstrings(text, placeholder, with);
}

void AddItem(VelUI::VelUIMenu* menu, const char* key, const char* command, unsigned short character = 0,
             unsigned int modifiers = kCommand)
{
  auto* item = new VelUI::VelUIMenuItem(key, menu, nullptr);
  item->SetCommandID(FourCC(command));
  if (character)
    item->SetCommandKey(character, modifiers);
}

VelUI::VelUIAlertWindow* MakeAlert(const Uni16String& message, VelUI::IconType icon)
{
  auto* alert = new VelUI::VelUIAlertWindow(0x308, FourCC("Xerr"), FourCC("null"), nullptr);
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->SetMessage(message);
  alert->SetIcon(icon);
  alert->Place(nullptr);
  return alert;
}

// Returns once the alert is answered; the alert deletes itself.
void ShowAlert(VelUI::VelUIAlertWindow* alert) { VelUI::gApplication->DoShowModalWindow(alert, nullptr); }

void Reveal(VelUI::VelUIWindow* window)
{
  if (window)
    window->Reveal();
}

// The chosen file, or an invalid one when the operator cancelled.
VelSys::FileSpec ChooseFile(const char* promptKey, const char* table, bool folder, VelUI::FileFilter* filter,
                            const VelSys::FileSpec& start)
{
  VelUI::VelUIFileBrowser browser(FourCC("XmlO"));
  if (filter)
    browser.SetFilter(filter, true);
  const Uni16String prompt = VelSys::Localization::GetString(promptKey, table);
  if (folder)
    browser.ShowDialogToChooseFolder(prompt.c_str(), start, VelUI::gApplication, nullptr);
  else
    browser.ShowDialogToChooseFileForOpen(prompt.c_str(), start, VelUI::gApplication, nullptr);
  VelSys::FileSpec chosen;
  if (!browser.GetFinalUserAction() || !browser.GetSelectedSpec(chosen, 0))
    chosen.MakeInvalid();
  return chosen;
}

void OpenActionList()
{
  const VelSys::FileSpec file = ChooseFile("XmlO/fibr/SELECT ACTIONLIST TO EDIT", kTable, false, new ActionListFilter,
                                           ActionListStartFolder(ServerControl::Instance()->GetActionListFolder()));
  RememberActionListFolder(file);
  if (file.IsValid())
    Reveal(Halix::OpenActionListEditor(file));
}

// Import -------------------------------------------------------------------------------------

// HXML files first in the import dialog, every file after them.
VelUI::FileFilter* MakeImportFilter()
{
  return new VelUI::FileFilter(VelSys::FileType(0, "HXML File", {"hxml", "xml"}));
}

// What the import tests of a file before the editor reads it: what Open tests of any file (it
// can be read and holds what may be XML, in every encoding Open reads), then whether its text
// begins with "<?xml vers", after a byte-order mark and white space.
struct ImportCheck {
  ActionListReadFailure failure = ActionListReadFailure::kNone;
  bool startsWithDeclaration = false;
};

ImportCheck CheckImportableXmlFile(const VelSys::FileSpec& file)
{
  ImportCheck check;
  std::string bytes;
  if (!VelSys::ReadRegularFile(file.GetPath(), Xml::FileSpecInStream::kMaxFileSize, bytes)) {
    check.failure = ActionListFile::FailureOfSystemError(errno);
    return check;
  }
  check.failure = ActionListFile::CheckText(bytes);
  check.startsWithDeclaration =
    Xml::SignificantTextStartsWith(bytes, std::string_view("<?xml version").substr(0, 10));
  return check;
}

void ShowImportFailedAlert(const VelSys::FileSpec& file, const Uni16String& reason)
{
  Uni16String message = Text("FILE __FILE__ CANNOT BE IMPORTED");
  Replace(message, u"__FILE__", VelSys::Uni16StringFromUTF8(file.GetPath()));
  Replace(message, u"__REASON__", reason);
  ShowAlert(MakeAlert(message, VelUI::kIconStop));
}

void ImportFile()
{
  const VelSys::FileSpec file =
    ChooseFile("XmlO/fibr/SELECT HXML FILE TO IMPORT", kTable, false, MakeImportFilter(), VelSys::FileSpec());
  if (!file.IsValid())
    return;
  const ImportCheck check = CheckImportableXmlFile(file);
  if (check.failure != ActionListReadFailure::kNone) {
    ShowImportFailedAlert(file, DescribeActionListReadFailure(check.failure, 0));
    return;
  }
  if (!check.startsWithDeclaration) {
    ShowImportFailedAlert(file, Text("IMPORT FAILED NO DECLARATION"));
    return;
  }
  if (VelUI::VelUIWindow* window = Halix::OpenActionListEditor(file)) {
    // The editor keeps the mark of its list itself; the window's own is what it shows.
    if (auto* editor = dynamic_cast<ActionListHost*>(window))
      editor->SetDirty(true);
    else
      window->SetDirty(true);
    window->Reveal();
  }
}

// Convert ------------------------------------------------------------------------------------

// Whether an editor window shows the file, and with changes not saved yet.
ActionListConversion::InWindow OpenInWindow(const VelSys::FileSpec& file)
{
  using InWindow = ActionListConversion::InWindow;
  InWindow found = InWindow::kNo;
  for (VelUI::VelUIWindow* window : VelUI::VelUIWindowList::GetWindowList()) {
    auto* editor = dynamic_cast<ProcessorSetupWindow*>(window);
    if (!editor || !editor->GetFileSpec().IsValid() || !(editor->IsVisible() || editor->IsHiddenByCleanDesktop()))
      continue;
    std::error_code error;
    if (std::filesystem::equivalent(editor->GetFileSpec().GetPath(), file.GetPath(), error))
      found = editor->IsDirty() ? InWindow::kOpenWithChanges : std::max(found, InWindow::kOpen);
  }
  return found;
}

// "parameters XCpy, XRes", "element Conditional".
// "step 3 (Join), parameter OnAllObjects (OnAO): value
// 12abc would become 1; steps 8 (SelF), 16 (CloF) and 48 more, comment " note " would be lost":
// the steps that change the same are named together, and the first changes of a list only.
Uni16String DescribeLosses(const std::vector<ActionListLoss>& losses)
{
  constexpr std::size_t kStepsNamed = 5;
  constexpr std::size_t kChangesNamed = 12;
  struct Group {
    Uni16String what;
    std::vector<const ActionListLoss*> steps;
  };
  std::vector<Group> groups;
  std::map<Uni16String, std::size_t> groupOfChange; // of the steps' changes
  for (const ActionListLoss& loss : losses) {
    for (const StepChange& change : loss.changes) {
      Uni16String what = DescribeStepChange(change);
      const auto [found, added] = groupOfChange.try_emplace(what, groups.size());
      if (added)
        groups.push_back({std::move(what), {&loss}});
      else if (groups[found->second].steps.back() != &loss)
        groups[found->second].steps.push_back(&loss);
    }
  }
  Uni16String text;
  for (std::size_t g = 0; g < groups.size() && g < kChangesNamed; ++g) {
    const Group& group = groups[g];
    Uni16String who;
    {
      const auto& steps = group.steps;
      Uni16String numbers;
      for (std::size_t i = 0; i < steps.size() && i < kStepsNamed; ++i)
        numbers += (numbers.empty() ? u"" : u", ") + Number(steps[i]->step) + u" (" +
                   VelSys::Uni16StringFromUTF8(steps[i]->kind) + u")";
      if (steps.size() > kStepsNamed) {
        Uni16String more = Text("CONVERT LOSS __STEPS__ AND __COUNT__ MORE");
        Replace(more, u"__STEPS__", numbers);
        Replace(more, u"__COUNT__", Number(steps.size() - kStepsNamed));
        numbers = more;
      }
      who = Text(steps.size() == 1 ? "CONVERT LOSS STEP __STEPS__" : "CONVERT LOSS STEPS __STEPS__");
      Replace(who, u"__STEPS__", numbers);
      who += u",";
    }
    text += (text.empty() ? u"" : u"; ") + who + u" " + group.what;
  }
  if (groups.size() > kChangesNamed) {
    Uni16String more = Text("CONVERT LOSS __COUNT__ MORE CHANGES");
    Replace(more, u"__COUNT__", Number(groups.size() - kChangesNamed));
    text += u"; " + more;
  }
  return text;
}

// "256 MB", or the bytes of a smaller limit.
std::string SizeText(std::size_t bytes)
{
  constexpr std::size_t kMegabyte = std::size_t(1) << 20;
  return bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB" : std::to_string(bytes) + " bytes";
}

Uni16String DescribeLeftAlone(const ActionListLeftAlone& left)
{
  using Reason = ActionListLeftAlone::Reason;
  const char* key = nullptr;
  // A link's target is any text: a URL's password in it is not shown.
  Uni16String detail = VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(left.detail));
  switch (left.reason) {
  case Reason::kUnreadable: return DescribeActionListReadFailure(left.failure, left.line);
  case Reason::kUnknownKinds:
    key = left.otherElements.empty() ? "CONVERT LEFT UNKNOWN KINDS" : "CONVERT LEFT UNKNOWN KINDS AND OTHER ELEMENTS";
    break;
  case Reason::kOtherElements: key = "CONVERT LEFT OTHER ELEMENTS"; break;
  case Reason::kWouldLose:
    key = "CONVERT LEFT WOULD LOSE";
    detail = DescribeLosses(left.losses);
    break;
  case Reason::kNewerVersion:
    key = IsVersionNumber(left.detail) ? "CONVERT LEFT NEWER VERSION" : "CONVERT LEFT UNKNOWN VERSION";
    detail = DescribeValueText(left.detail);
    break;
  case Reason::kUnreadEntities:
    key = "CONVERT LEFT UNREAD ENTITIES";
    detail = DescribeUnreadEntities(left.detail, left.unreadEntities);
    break;
  case Reason::kLink: key = "CONVERT LEFT LINK"; break;
  case Reason::kFolderLink: key = "CONVERT LEFT FOLDER LINK"; break;
  case Reason::kOpen: key = "CONVERT LEFT OPEN"; break;
  case Reason::kOpenWithChanges: key = "CONVERT LEFT OPEN WITH CHANGES"; break;
  case Reason::kChanged: key = left.detail.empty() ? "CONVERT LEFT CHANGED" : "CONVERT LEFT CHANGED AND KEPT __DETAIL__"; break;
  case Reason::kTooLarge: key = "CONVERT LEFT TOO LARGE"; break;
  case Reason::kNotWritten: key = "CONVERT LEFT NOT WRITTEN"; break;
  }
  Uni16String text = Text(key);
  Replace(text, u"__DETAIL__", detail);
  Replace(text, u"__ELEMENTS__", VelSys::Uni16StringFromUTF8(left.otherElements));
  Replace(text, u"__VERSION__", VelSys::Uni16StringFromUTF8(kListVersionWritten));
  Replace(text, u"__SIZE__", VelSys::Uni16StringFromUTF8(SizeText(ActionListConversion::GetLargestText())));
  // Whatever else a rewrite would remove is named too.
  if (left.reason != Reason::kWouldLose && !left.losses.empty()) {
    Uni16String also = Text("CONVERT LEFT WOULD ALSO LOSE");
    Replace(also, u"__DETAIL__", DescribeLosses(left.losses));
    text += u" " + also;
  }
  return text;
}

Uni16String DescribePassedOver(const ActionListPassedOver& passed)
{
  using Reason = ActionListPassedOver::Reason;
  const char* key = nullptr;
  switch (passed.reason) {
  case Reason::kUnreadableFolder: key = "CONVERT PASSED UNREADABLE FOLDER"; break;
  case Reason::kFolderLink: key = "CONVERT PASSED FOLDER LINK"; break;
  case Reason::kFolderNamedLikeList: key = "CONVERT PASSED FOLDER NAMED LIKE A LIST"; break;
  }
  Uni16String text = Text(key);
  Replace(text, u"__DETAIL__", VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(passed.detail)));
  return text;
}

// The file's path below the chosen folder.
std::string RelativePath(const VelSys::FileSpec& file, const VelSys::FileSpec& folder)
{
  const std::filesystem::path relative =
    std::filesystem::path(file.GetPath()).lexically_relative(std::filesystem::path(folder.GetPath()));
  return relative.empty() || *relative.begin() == ".." ? file.GetPath() : relative.string();
}

// The text of the key for one, or of the key for any other count with the count in it.
Uni16String Counted(std::size_t count, const char* oneKey, const char* countKey)
{
  Uni16String text = Text(count == 1 ? oneKey : countKey);
  Replace(text, u"__COUNT__", Number(count));
  return text;
}

// What the closing summary says: its message and one line a list left as it was or an entry
// passed over.
struct ConversionSummary {
  Uni16String message;
  Uni16String lines;
  bool allWell = true;
};

ConversionSummary SummaryOf(const ActionListConversion& conversion)
{
  ConversionSummary summary;
  const Uni16String folder = VelSys::Uni16StringFromUTF8(conversion.GetFolder().GetPath());
  const std::vector<ActionListLeftAlone>& left = conversion.GetLeftAlone();
  const std::vector<ActionListPassedOver>& passed = conversion.GetPassedOver();
  const std::size_t found = conversion.GetFiles().size();
  if (conversion.GetFolderError() != 0) {
    summary.message = Text("CONVERT CANNOT READ __FOLDER__ __REASON__");
    Replace(summary.message, u"__REASON__", VelSys::Uni16StringFromUTF8(std::strerror(conversion.GetFolderError())));
  } else if (found == 0) {
    summary.message = Text("CONVERT NO ACTIONLISTS IN __FOLDER__");
  } else {
    summary.message =
      Counted(found, "CONVERTED __CONVERTED__ OF ONE IN __FOLDER__", "CONVERTED __CONVERTED__ OF __FOUND__ IN __FOLDER__");
    Replace(summary.message, u"__CONVERTED__", Number(conversion.GetConverted()));
    Replace(summary.message, u"__FOUND__", Number(found));
    if (conversion.GetAlreadyCurrent() != 0)
      summary.message += u" " + Counted(conversion.GetAlreadyCurrent(), "CONVERT CURRENT ONE", "CONVERT CURRENT __COUNT__");
    if (!left.empty())
      summary.message += u" " + Counted(left.size(), "CONVERT LEFT ONE AS IT WAS", "CONVERT LEFT __COUNT__ AS THEY WERE");
    if (conversion.WasCancelled() && !conversion.IsFinished())
      summary.message += u" " + Counted(found - conversion.GetDone(), "CONVERT CANCELLED ONE UNCHANGED",
                                        "CONVERT CANCELLED __COUNT__ UNCHANGED");
    if (conversion.GetReplacedByRename() != 0)
      summary.message += u" " + Text("CONVERT REPLACED BY RENAME");
  }
  if (!passed.empty())
    summary.message += u" " + Counted(passed.size(), "CONVERT PASSED OVER ONE", "CONVERT PASSED OVER __COUNT__");
  Replace(summary.message, u"__FOLDER__", folder);
  const auto line = [&](const VelSys::FileSpec& file, const Uni16String& why) {
    if (!summary.lines.empty())
      summary.lines += u"\n";
    summary.lines += VelSys::Uni16StringFromUTF8(RelativePath(file, conversion.GetFolder())) + u": " + why;
  };
  for (const ActionListLeftAlone& each : left)
    line(each.file, DescribeLeftAlone(each));
  for (const ActionListPassedOver& each : passed)
    line(each.entry, DescribePassedOver(each));
  summary.allWell = left.empty() && passed.empty() && conversion.GetFolderError() == 0;
  return summary;
}

void ShowConversionSummary(const ActionListConversion& conversion)
{
  const ConversionSummary summary = SummaryOf(conversion);
  VelUI::VelUIAlertWindow* alert = MakeAlert(summary.message, summary.allWell ? VelUI::kIconNote : VelUI::kIconCaution);
  if (!summary.lines.empty()) {
    // One line a file, in a list that scrolls however many there are.
    auto* list = new VelUI::VelUIPaneEditText(alert->GetWindowPane(), 0u, VelUI::kTextWrap);
    list->SetText(summary.lines);
    list->SetReadOnly(true);
    list->SetViewportStandardSize(400, 160);
    alert->SetOptionalContent(list, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    alert->SetDefaultFocusedPane(alert->GetYesButton());
  }
  ShowAlert(alert);
}

// A conversion stopped by a quit request ends without an alert that nobody is left to read: its
// summary goes to the program's error output, where the session's log keeps it.
void WriteConversionSummary(const ActionListConversion& conversion)
{
  const ConversionSummary summary = SummaryOf(conversion);
  std::string text = VelSys::UTF8FromUni16String(summary.message);
  if (!summary.lines.empty())
    text += "\n" + VelSys::UTF8FromUni16String(summary.lines);
  VelSys::WriteToStandardError(text);
}

// Converts the lists under a progress window: reading and writing each list runs on a thread of
// the conversion's own and its steps are rebuilt a few at a time from the loop, a large step in
// slices with the loop turning in between, so the windows stay painted and Cancel is heard at any
// moment. Answers whether a quit was asked for meanwhile (the session ends, SIGTERM): it stops
// the conversion as Cancel does.
bool RunConversion(ActionListConversion& conversion)
{
  auto* progress = new ConversionProgressWindow(conversion.GetFiles().size());
  const std::shared_ptr<const ConversionProgressWindow::State> state = progress->GetState();
  progress->SetStop([&conversion] { return conversion.Cancel(); });
  conversion.Start([&conversion, progress, state] {
    // The window may be gone (cancelled) before the loop around it has ended.
    if (state->closed)
      return;
    if (!conversion.IsRunning())
      progress->Finish();
    else
      progress->SetProgress(conversion.GetDone(), conversion.GetNext(), conversion.GetCurrentProgress());
  }, [] {
    // Inside a large step: the window is painted and hears Cancel meanwhile.
    if (VelUI::gApplication)
      VelUI::gApplication->DeliverPendingEvents();
  });
  progress->SetProgress(0, conversion.GetNext());
  bool quitAsked = false;
  const VelUI::ModalQuitHandler before = VelUI::SetModalQuitHandler([&quitAsked, progress, state] {
    quitAsked = true;
    if (!state->closed)
      progress->Cancel();
  });
  // Returns when the window has closed: finished, or cancelled by the operator.
  VelUI::gApplication->DoShowModalWindow(progress, nullptr);
  VelUI::SetModalQuitHandler(before);
  // Should the window have gone otherwise, no further list is touched.
  if (conversion.IsRunning())
    conversion.Cancel();
  return quitAsked;
}

void ConvertFolder()
{
  const VelSys::FileSpec folder = ChooseFile("XmlO/fibr/SELECT FOLDER WITH ACTIONLISTS", "", true,
                                             nullptr, ServerControl::Instance()->GetActionListFolder());
  if (!folder.IsValid())
    return;
  ActionListConversion conversion(folder, &OpenInWindow);
  if (conversion.GetFiles().empty() || !RunConversion(conversion)) {
    ShowConversionSummary(conversion);
    return;
  }
  WriteConversionSummary(conversion);
  // The program ends as a quit does when idle, asking about changed lists, once the command is done.
  VelUI::gApplication->PostEvent(new VelUI::VelUIEvent(FourCC("Quit")), [](VelUI::VelUIEvent&) {
    if (VelUI::gApplication && VelUI::gApplication->IsRunning() && !VelUI::gApplication->IsModalModeActive())
      VelUI::gApplication->DoQuit();
  });
}

} // namespace

FileMenu::FileMenu() : VelUIMenu("FILE", FourCC("File"), nullptr)
{
  AddItem(this, "NEW ACTIONLIST", "newd", 'N');
  AddItem(this, "OPEN ACTIONLIST", "Open", 'O');
  AddItem(this, "IMPORT HXML", "Impo", 'I');
  AddItem(this, "SAVE ACTIONLIST", "save", 'S');
  AddItem(this, "SAVE ACTIONLIST AS", "saas", 'S', kCommand | kShift);
  AddItem(this, "CONVERT ACTIONLIST", "Conv");
  AddItem(this, "CLOSE WINDOW", "clos", 'W');
}

FileMenu::~FileMenu() = default;

bool FileMenu::UpdateSelf(VelUI::VelUIMenuItem& item)
{
  const unsigned int command = item.GetCommandID();
  if (command == FourCC("newd") || command == FourCC("Open") || command == FourCC("Impo") ||
      command == FourCC("Conv")) {
    item.Enable();
    return true;
  }
  return VelUIMenu::UpdateSelf(item);
}

bool FileMenu::ExecuteSelf(VelUI::VelUIMenuItem& item)
{
  const unsigned int command = item.GetCommandID();
  if (command == FourCC("newd"))
    Reveal(Halix::CreateActionListEditor());
  else if (command == FourCC("Open"))
    OpenActionList();
  else if (command == FourCC("Impo"))
    ImportFile();
  else if (command == FourCC("Conv"))
    ConvertFolder();
  else
    return VelUIMenu::ExecuteSelf(item);
  return true;
}

EditMenu::EditMenu() : VelUIMenu("EDIT", FourCC("Edit"), nullptr)
{
  AddItem(this, "CUT", "cut ", 'X');
  AddItem(this, "COPY", "copy", 'C');
  AddItem(this, "PASTE", "past", 'V');
  AddItem(this, "DELETE", "Dele", 8); // Command with the backspace key
  AddItem(this, "SELECT ALL", "sela", 'A');
}

EditMenu::~EditMenu() = default;

ViewMenu::ViewMenu() : VelUIMenu("VIEW", FourCC("View"), nullptr)
{
  if (!Halix::HaveActionListEditor())
    return;
  AddItem(this, "LIBRARY", "Libr", 'L');
  AddItem(this, "SHOW PARAMETERS", "PubP", 'U');
}

ViewMenu::~ViewMenu() = default;
