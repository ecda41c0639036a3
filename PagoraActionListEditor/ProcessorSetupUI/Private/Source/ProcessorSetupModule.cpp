#include "ProcessorSetupUI/Private/Source/ProcessorSetupModule.h"
#include "ProcessorSetupUI/Private/Source/ServerLists.h"

#include "Activities/ProcessorActionLib.h"
#include "ContainerServer/ContainerServer.h"
#include "Framework/ActivityRegistration.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/ActionListEditor.h"
#include "RuleSheet/RuleSheetTypes.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActivityTree.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/InkBooks.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "ProcessorSetupUI/Private/Source/TemplateWindow.h"
#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindowTransfer.h"
#include "VelGenLib/Units.h"
#include "VelSys/Debug.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/Message.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kTable = "ProcessorSetupUI";

class MyActionListEditor : public Halix::ActionListEditor {
public:
  ~MyActionListEditor() override = default;
  VelUI::VelUIWindow* Create() override { return CreateProcessorSetupWindow(); }
  VelUI::VelUIWindow* OpenActionList(const VelSys::FileSpec& file) override { return OpenProcessorSetupWindow(file); }
};

// The operator's words for why a file could not be opened.
const char* ReasonKey(ActionListReadFailure failure)
{
  switch (failure) {
  case ActionListReadFailure::kMissing: return "OPEN FAILED MISSING";
  case ActionListReadFailure::kFolder: return "OPEN FAILED FOLDER";
  case ActionListReadFailure::kNotAFile: return "OPEN FAILED NOT A FILE";
  case ActionListReadFailure::kNoPermission: return "OPEN FAILED NO PERMISSION";
  case ActionListReadFailure::kTooLarge: return "OPEN FAILED TOO LARGE";
  case ActionListReadFailure::kEmpty: return "OPEN FAILED EMPTY";
  case ActionListReadFailure::kNotXml: return "OPEN FAILED NOT XML";
  case ActionListReadFailure::kDamaged: return "OPEN FAILED DAMAGED";
  case ActionListReadFailure::kNotAnActionList: return "OPEN FAILED NOT AN ACTION LIST";
  case ActionListReadFailure::kNestedTooDeep: return "OPEN FAILED NESTED DEEPER THAN __COUNT__";
  case ActionListReadFailure::kEntityTooLong: return "OPEN FAILED ENTITY LONGER THAN __COUNT__";
  case ActionListReadFailure::kTooManyExpansions: return "OPEN FAILED MORE EXPANSIONS THAN __COUNT__";
  case ActionListReadFailure::kNone:
  case ActionListReadFailure::kUnreadable: break;
  }
  return "OPEN FAILED UNREADABLE";
}

// An alert about an opened file with one OK button; returns once it is answered (the alert
// deletes itself).
void ShowOpenAlert(const Uni16String& message, const char* alertID, VelUI::IconType icon)
{
  auto* alert = new VelUI::VelUIAlertWindow(0x308, VelSys::FourCC("Xerr"), VelSys::FourCC(alertID), nullptr);
  alert->SetIcon(icon);
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->SetMessage(message);
  alert->Place(nullptr);
  VelUI::gApplication->DoShowModalWindow(alert, nullptr);
}

// "step 1 (SnMr)", "the list".
Uni16String DescribeStep(std::size_t number, const std::string& kind)
{
  Uni16String step =
    VelSys::Localization::GetString(number == 0 ? "UNREAD VALUE THE LIST" : "UNREAD VALUE STEP __NUMBER__ __KIND__", kTable);
  VelSys::ReplaceAllSubstrings(step, u"__NUMBER__", VelSys::Uni16StringFromUTF8(std::to_string(number)));
  VelSys::ReplaceAllSubstrings(step, u"__KIND__", VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(kind)));
  return step;
}

// "\n" + the count's "and 3 more" when fewer than `count` lines were given.
Uni16String DescribeMore(std::size_t count, std::size_t named)
{
  if (count <= named)
    return {};
  Uni16String more = VelSys::Localization::GetString("UNREAD VALUES __COUNT__ MORE", kTable);
  VelSys::ReplaceAllSubstrings(more, u"__COUNT__", VelSys::Uni16StringFromUTF8(std::to_string(count - named)));
  return u"\n" + more;
}

// What was said while the list was read and its window made, one a line, the first few.
Uni16String DescribeReadMessages(const ActionListLeftOut& leftOut)
{
  constexpr std::size_t kNamed = 10;
  Uni16String lines;
  std::size_t named = 0;
  for (const ActionListReadMessage& message : leftOut.readMessages) {
    if (message.valuesNamed || named == kNamed)
      continue;
    lines += u"\n" + DescribeStep(message.step, message.kind) + u": " + VelSys::Uni16StringFromUTF8(message.text);
    ++named;
  }
  return lines + DescribeMore(leftOut.readMessageCount, named);
}

void ShowOpenFailedAlert(const VelSys::FileSpec& file, const ActionListReadResult& failure)
{
  Uni16String message = VelSys::Localization::GetString("ACTION LIST __FILE__ CANNOT BE OPENED", kTable);
  VelSys::ReplaceAllSubstrings(message, u"__FILE__", VelSys::Uni16StringFromUTF8(file.GetPath()));
  VelSys::ReplaceAllSubstrings(message, u"__REASON__", DescribeActionListReadFailure(failure.failure, failure.line));
  if (failure.leftOut.readMessageCount > 0)
    message += u"\n\n" + VelSys::Localization::GetString("ACTION LIST ALSO READ WITH MESSAGES", kTable) +
               DescribeReadMessages(failure.leftOut);
  ShowOpenAlert(message, "OpnF", VelUI::kIconStop);
}

// "2 steps of kinds this program does not know (BorX, ZZZZ), 1 Conditional element".
Uni16String DescribeLeftOut(const ActionListLeftOut& leftOut)
{
  const auto text = [](const char* key) { return VelSys::Localization::GetString(key, kTable); };
  const auto number = [](int count) { return VelSys::Uni16StringFromUTF8(std::to_string(count)); };
  std::vector<Uni16String> parts;
  if (leftOut.unknownSteps > 0) {
    Uni16String kinds;
    for (const std::string& kind : leftOut.unknownKinds) {
      if (!kinds.empty())
        kinds += u", ";
      kinds += kind.empty() ? text("LEFT OUT NO KEY") : VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(kind));
    }
    Uni16String part = text(leftOut.unknownSteps == 1 ? "LEFT OUT ONE STEP __KINDS__" : "LEFT OUT __COUNT__ STEPS __KINDS__");
    VelSys::ReplaceAllSubstrings(part, u"__COUNT__", number(leftOut.unknownSteps));
    VelSys::ReplaceAllSubstrings(part, u"__KINDS__", kinds);
    parts.push_back(part);
  }
  for (const auto& [name, count] : leftOut.otherElements) {
    Uni16String part = text(count == 1 ? "LEFT OUT ONE ELEMENT __NAME__" : "LEFT OUT __COUNT__ ELEMENTS __NAME__");
    VelSys::ReplaceAllSubstrings(part, u"__COUNT__", number(count));
    VelSys::ReplaceAllSubstrings(part, u"__NAME__", VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(name)));
    parts.push_back(part);
  }
  Uni16String joined;
  for (const Uni16String& part : parts) {
    if (!joined.empty())
      joined += u", ";
    joined += part;
  }
  return joined;
}

} // namespace

// "step 3 (Join): OnAllObjects (OnAO) holds 12abc, shown as 1; an edit of this step saves 1",
// "the list: version 1.1 is newer than this program writes; saving the list writes version 1.0".
Uni16String DescribeUnreadValue(const ActionListUnreadValue& value)
{
  const StepChange& change = value.change;
  const char* key = "UNREAD VALUE __PARAMETER__ HOLDS __FROM__ SHOWN AS __TO__";
  const bool type = change.name == "Type";
  switch (change.kind) {
  case StepChange::Kind::kValueChanged: break;
  case StepChange::Kind::kValueLost: key = "UNREAD VALUE __PARAMETER__ HOLDS __FROM__ NOT SHOWN"; break;
  case StepChange::Kind::kParameterLost: key = "UNREAD PARAMETER __PARAMETER__ NOT SHOWN"; break;
  case StepChange::Kind::kAttributeChanged:
    if (type)
      key = "UNREAD TYPE __PARAMETER__ __FROM__ SAVED AS __TO__";
    else
      key = change.parameter.empty() && change.name == "Key" ? "UNREAD KEY __FROM__ SAVED AS __TO__" : nullptr;
    break;
  case StepChange::Kind::kAttributeLost:
    if (type)
      key = "UNREAD TYPE __PARAMETER__ __FROM__ DROPPED";
    else if (change.parameter.empty() && change.name == "Label")
      key = "UNREAD EMPTY LABEL DROPPED";
    else
      key = nullptr;
    break;
  case StepChange::Kind::kNewerVersion:
    key = IsVersionNumber(change.from) ? "UNREAD VERSION __FROM__ SAVED AS __TO__"
                                       : "UNREAD VERSION __FROM__ UNKNOWN SAVED AS __TO__";
    break;
  default: key = nullptr; break;
  }
  // What else an edit of the step would not keep, in the conversion's words.
  if (!key)
    return DescribeStep(value.step, value.kind) + u": " + DescribeStepChange(change);
  Uni16String words = VelSys::Localization::GetString(key, kTable);
  VelSys::ReplaceAllSubstrings(words, u"__PARAMETER__", DescribeParameter(change.parameter));
  VelSys::ReplaceAllSubstrings(words, u"__FROM__", DescribeValueText(change.from));
  VelSys::ReplaceAllSubstrings(words, u"__TO__", DescribeValueText(change.to));
  return DescribeStep(value.step, value.kind) + u": " + words;
}

namespace {

// One a line, the first few of them: the newer versions, or the other values.
Uni16String DescribeUnreadValues(const ActionListLeftOut& leftOut, bool versions)
{
  constexpr std::size_t kNamed = 10;
  const std::size_t count = versions ? leftOut.newerVersionCount : leftOut.unreadValueCount - leftOut.newerVersionCount;
  Uni16String lines;
  std::size_t named = 0;
  for (const ActionListUnreadValue& value : leftOut.unreadValues) {
    if ((value.change.kind == StepChange::Kind::kNewerVersion) != versions || named == kNamed)
      continue;
    lines += u"\n" + DescribeUnreadValue(value);
    ++named;
  }
  return lines + DescribeMore(count, named);
}

// Said once, when the file is opened: what its window does not show and a save will not keep,
// what the list refers to and the program does not read, the newer versions a save writes over,
// and the stored values it shows otherwise. Each part is said only of a list it is true of.
void ShowLeftOutAlert(const VelSys::FileSpec& file, const ActionListLeftOut& leftOut)
{
  const Uni16String path = VelSys::Uni16StringFromUTF8(file.GetPath());
  Uni16String message;
  // Each part begins with the list's name when it comes first, else with "It also ...".
  const auto part = [&message](const char* first, const char* also) {
    if (!message.empty())
      message += u"\n\n";
    message += VelSys::Localization::GetString(message.empty() ? first : also, kTable);
  };
  if (leftOut.unknownSteps > 0 || !leftOut.otherElements.empty()) {
    message = VelSys::Localization::GetString("ACTION LIST __FILE__ OPENED WITHOUT __LEFT_OUT__", kTable);
    VelSys::ReplaceAllSubstrings(message, u"__LEFT_OUT__", DescribeLeftOut(leftOut));
  }
  if (leftOut.HasUnreadEntities()) {
    part("ACTION LIST __FILE__ REFERS TO UNREAD __ENTITIES__", "ACTION LIST ALSO REFERS TO UNREAD __ENTITIES__");
    VelSys::ReplaceAllSubstrings(message, u"__ENTITIES__",
                                 DescribeUnreadEntities(leftOut.externalSubset, leftOut.unreadEntities));
  }
  if (leftOut.newerVersionCount > 0) {
    part("ACTION LIST __FILE__ HOLDS NEWER VERSIONS", "ACTION LIST ALSO HOLDS NEWER VERSIONS");
    message += DescribeUnreadValues(leftOut, true);
  }
  if (leftOut.unreadValueCount > leftOut.newerVersionCount) {
    part("ACTION LIST __FILE__ HOLDS UNREAD VALUES", "ACTION LIST ALSO HOLDS UNREAD VALUES");
    message += DescribeUnreadValues(leftOut, false);
  }
  if (leftOut.readMessageCount > 0) {
    part("ACTION LIST __FILE__ READ WITH MESSAGES", "ACTION LIST ALSO READ WITH MESSAGES");
    message += DescribeReadMessages(leftOut);
  }
  VelSys::ReplaceAllSubstrings(message, u"__FILE__", path);
  ShowOpenAlert(message, "OpnL", VelUI::kIconCaution);
}

// What the window's making said (the pane of the step it shows at once) is said of that step,
// unless its kind said it already while the step was read to be checked.
void AddWindowMessages(const ProcessorSetupWindow& window, const std::vector<std::string>& said, ActionListLeftOut& leftOut)
{
  if (said.empty())
    return;
  std::size_t step = 0;
  std::string kind;
  if (const WorkflowStep* shown = window.GetShownStep()) {
    const std::vector<const WorkflowStep*> steps = window.GetWorkflowSteps();
    step = static_cast<std::size_t>(std::find(steps.begin(), steps.end(), shown) - steps.begin()) + 1;
    const Xml::DataHolder* key = shown->GetXml() ? shown->GetXml()->getAttributeValue("Key") : nullptr;
    kind = key ? key->toString() : std::string();
  }
  for (const std::string& text : said) {
    const bool already = std::any_of(leftOut.readMessages.begin(), leftOut.readMessages.end(),
                                     [&](const ActionListReadMessage& kept) { return kept.step == step && kept.text == text; });
    if (!already)
      leftOut.AddReadMessage({step, kind, text, false});
  }
}

void SetQuantityUnit(const std::string& quantity, int code)
{
  const VelSys::Unit& unit = GetCorrespondingUnit(static_cast<unsigned>(code));
  VelSys::QuantityManager::Instance()->SetUnit(quantity, unit, GetUnitPrecision(unit));
}

} // namespace

Uni16String DescribeActionListReadFailure(ActionListReadFailure failure, long line)
{
  Uni16String reason = VelSys::Localization::GetString(ReasonKey(failure), kTable);
  std::size_t bound = 0;
  switch (failure) {
  case ActionListReadFailure::kNestedTooDeep: bound = Xml::DocumentReader::kMaxDepth; break;
  case ActionListReadFailure::kEntityTooLong:
    bound = Xml::DocumentReader::kMaxEntityText / Xml::DocumentReader::kEntityExpansionLimit;
    break;
  case ActionListReadFailure::kTooManyExpansions: bound = Xml::DocumentReader::kEntityExpansionLimit; break;
  default: break;
  }
  if (bound > 0)
    VelSys::ReplaceAllSubstrings(reason, u"__COUNT__", VelSys::Uni16StringFromUTF8(std::to_string(bound)));
  if (failure == ActionListReadFailure::kDamaged && line > 0) {
    Uni16String where = VelSys::Localization::GetString("OPEN FAILED AT LINE __LINE__", kTable);
    VelSys::ReplaceAllSubstrings(where, u"__LINE__", VelSys::Uni16StringFromUTF8(std::to_string(line)));
    reason += u" " + where;
  }
  return reason;
}

Uni16String DescribeUnreadEntities(const std::string& externalSubset, const std::vector<std::string>& entities)
{
  Uni16String names;
  if (!externalSubset.empty()) {
    names = VelSys::Localization::GetString("UNREAD DOCUMENT TYPE __NAME__", kTable);
    VelSys::ReplaceAllSubstrings(names, u"__NAME__", VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(externalSubset)));
  }
  for (const std::string& entity : entities)
    names += (names.empty() ? u"" : u", ") + VelSys::Uni16StringFromUTF8(VelSys::MaskUrlPasswordInValue(entity));
  return names;
}

const VelSys::Unit& GetCorrespondingUnit(unsigned code)
{
  switch (code) {
  case VelGen::kUnitInch: return VelSys::GetInchUnit();
  case VelGen::kUnitMillimetre: return VelSys::GetMillimeterUnit();
  case VelGen::kUnitCentimetre: return VelSys::GetCentimeterUnit();
  case VelGen::kUnitMil: return VelSys::GetMilUnit();
  case VelGen::kUnitPicaPoint: return VelSys::GetPicaPointUnit();
  case VelGen::kUnitPoint: return VelSys::GetPointUnit();
  case VelGen::kUnitQ: return VelSys::GetQUnit();
  case VelGen::kUnitBai: return VelSys::GetBaiUnit();
  default: return VelSys::GetMillimeterUnit();
  }
}

int GetUnitPrecision(const VelSys::Unit& unit)
{
  if (unit == VelSys::GetInchUnit())
    return 4;
  if (unit == VelSys::GetCentimeterUnit())
    return 3;
  if (unit == VelSys::GetMilUnit() || unit == VelSys::GetQUnit())
    return 1;
  if (unit == VelGen::GetPagoraDistanceUnit() || unit == VelSys::GetPicaPointUnit())
    return 0;
  return 2;
}

void PagoraProcessorUIInitialize()
{
  Xml::Message::InstallMessageHandler(&VelSys::debug);
  ProcessorActionLibInitialize();
}

void ProcessorSetupWindowRegisterMimeTypes()
{
  VelUI::RegisterMimeType(ProcessorSetupUI::ActivityTreeMimeData::sMimeType);
  VelUI::RegisterMimeType(ProcessorSetupWindow::WorkflowStepMimeData::sMimeType);
}

void ProcessorSetupModuleInitialize()
{
  ProcessorSetupWindowRegisterMimeTypes();
  TemplateEditorInit();
  ContainerServerUpdate();
  // The start-up's check may still run: the lists are read again once it logs on.
  ServerLists::Follow();
  PagoraProcessorUIInitialize();
  SetQuantityUnit(VelSys::GetLengthQuantityName(), VelGen::getuni());
  SetQuantityUnit("FontSize", VelGen::gettexuni());
  // One editor for the life of the process; the widget kit never owns it.
  static MyActionListEditor editor;
  Halix::SetActionListEditor(&editor);
  // Every path field of the activity panes browses the server with the container browser.
  HalixRemoteEditPath::msCreateRemoteFileBrowserHandler = &CreateBrowser;
}

void ProcessorSetupModulePrepareKinds()
{
  // Xerces-C starts here, after the first window: its start builds character tables that cost
  // about a tenth of start-up. The rule sheets hold it from here on, so that reading one does not
  // start and end it each time; a rule sheet read before this starts it for its own reading.
  RuleSheets::Initialize();
  ActionListFile::PrepareReading();
  ActionListFile::PrepareKinds(PagoraProcessor::RegisteredActivityOrder());
}

Halix::RemoteFileBrowserInterface* CreateBrowser(HalixRemoteEditPath*, unsigned int layer)
{
  return new ContainerBrowser(layer, 0);
}

ProcessorSetupWindow* CreateProcessorSetupWindow()
{
  SmartNamesInit();
  ColorInkBooksDBInit();
  return new ProcessorSetupWindow;
}

ProcessorSetupWindow* OpenProcessorSetupWindow(const VelSys::FileSpec& file)
{
  SmartNamesInit();
  ColorInkBooksDBInit();
  for (int index = VelUI::VelUIWindowList::GetNrWindows() - 1; index >= 0; --index) {
    auto* editor = dynamic_cast<ProcessorSetupWindow*>(VelUI::VelUIWindowList::GetWindow(static_cast<unsigned long>(index)));
    if (editor && editor->GetFileSpec() == file)
      return editor;
  }
  auto editor = std::make_unique<ProcessorSetupWindow>();
  ActionListReadResult read;
  bool loaded = false;
  {
    // Said in the alert below, before the window shows, rather than after it.
    ReadingMessages said;
    loaded = editor->LoadWorkflowSteps(file, &read);
    AddWindowMessages(*editor, said.Said(), read.leftOut);
  }
  if (!loaded) {
    // No window for a file that cannot be read: an empty one would pass for its content.
    editor.reset();
    ShowOpenFailedAlert(file, read);
    return nullptr;
  }
  ProcessorSetupWindow* opened = editor.release();
  if (!read.leftOut.IsEmpty())
    ShowLeftOutAlert(file, read.leftOut);
  return opened;
}
