#include "Private/Source/ActionListMenus.h"

#include "KVF/KVFFramework.h"
#include "PanelKitLib/ActionListEditor.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ActionListFolders.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/ActionListHost.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"
#include "StepKernel/Activity.h"
#include "VelSys/FileEnumeration.h"
#include "VelSys/FileIO.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIMenuItem.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/FileSpecOutStream.h"

#include <array>
#include <cstring>

using VelSys::FourCC;

namespace {

constexpr const char* kTable = "ProcessorSetupUI";
constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kShift = 0x200;

void AddItem(VelUI::VelUIMenu* menu, const char* key, const char* command, unsigned short character = 0,
             unsigned int modifiers = kCommand)
{
  auto* item = new VelUI::VelUIMenuItem(key, menu, nullptr);
  item->SetCommandID(FourCC(command));
  if (character)
    item->SetCommandKey(character, modifiers);
}

void ShowAlert(const Uni16String& message)
{
  auto* alert = new VelUI::VelUIAlertWindow(0x308, FourCC("Xerr"), FourCC("null"), nullptr);
  alert->SetYesButton(VelSys::Localization::GetString("OK"), true);
  alert->SetMessage(message);
  alert->SetIcon(VelUI::kIconStop);
  alert->Place(nullptr);
  VelUI::gApplication->DoShowModalWindow(alert, nullptr);
}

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

void ImportFile()
{
  const VelSys::FileSpec file = ChooseFile("XmlO/fibr/SELECT HXML FILE TO IMPORT", kTable, false, nullptr, VelSys::FileSpec());
  if (!file.IsValid())
    return;
  if (!IsImportableXmlFile(file)) {
    ShowAlert(VelSys::Localization::GetString("NOT A VALID HXML FILE", kTable));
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

Uni16String ConversionReport(const std::vector<ActionListConversionFailure>& failures)
{
  std::string lines;
  for (const ActionListConversionFailure& failure : failures)
    lines += "\n" + failure.file.GetPath() + ": " + failure.reason;
  Uni16String text = VelSys::Localization::GetString("CONVERT ACTIONLISTS FAILED", kTable);
  VelSys::ReplaceAllSubstrings(text, u"__FILES__", VelSys::Uni16StringFromUTF8(lines));
  return text;
}

void ConvertFolder()
{
  const VelSys::FileSpec folder = ChooseFile("XmlO/fibr/SELECT FOLDER WITH ACTIONLISTS", "", true,
                                             nullptr, ServerControl::Instance()->GetActionListFolder());
  if (!folder.IsValid())
    return;
  const std::vector<ActionListConversionFailure> failures = ConvertActionListFolder(folder);
  if (!failures.empty())
    ShowAlert(ConversionReport(failures));
}

// The steps of one file in the current form; steps of kinds not registered are dropped.
WorkflowStepList ConvertSteps(Xml::Element& root)
{
  WorkflowStepList steps;
  for (std::size_t index = 0; Xml::Element* element = root.getElement("pws.activity", index); ++index) {
    const auto* key = element->getAttributeValue("Key");
    StepKernel::Activity* prototype =
      key ? StepKernel::Activity::FindActivity(KVFFramework::StringToKeyType(key->toString())) : nullptr;
    if (!prototype)
      continue;
    auto step = std::make_unique<WorkflowStep>(prototype, nullptr, false);
    step->SetXml(element->clone());
    // The activity takes the stored values over its defaults and writes every parameter back.
    step->StartEditing();
    step->SaveXml();
    step->StopEditing();
    steps.push_back(std::move(step));
  }
  return steps;
}

} // namespace

bool IsImportableXmlFile(const VelSys::FileSpec& file)
{
  VelSys::FileIO input(file);
  if (!input.Open(1, 3, 1024, 2))
    return false;
  std::array<char, 100> buffer{};
  input.Read(buffer.data(), static_cast<int64_t>(buffer.size()));
  input.Close();
  return std::memcmp(buffer.data(), "<?xml version", 10) == 0;
}

std::vector<ActionListConversionFailure> ConvertActionListFolder(const VelSys::FileSpec& folder)
{
  std::vector<VelSys::FileSpec> files;
  VelSys::replaceFolderWithFiles(VelSys::FileEnumeration(folder, 0, Uni16String(u"*.pal")), files, false, true);
  std::vector<ActionListConversionFailure> failures;
  for (const VelSys::FileSpec& file : files) {
    Xml::DocumentReader reader;
    Xml::Element* root = reader.parse(Xml::FileSpecInStream(file)) && reader.getDocument()
                           ? reader.getDocument()->getRoot()
                           : nullptr;
    if (!root) {
      failures.push_back({file, "not readable as XML"});
      continue;
    }
    const WorkflowStepList steps = ConvertSteps(*root);
    const auto document = ActionListFile::MakeDocument(steps);
    // The stream replaces the file in one piece when it closes; any failure keeps the old one.
    Xml::FileSpecOutStream stream(file);
    if (stream.IsOpen())
      document->toStream(stream);
    if (!stream.IsOpen() || !stream.Close())
      failures.push_back({file, stream.GetError().empty() ? std::string("cannot be written") : stream.GetError()});
  }
  return failures;
}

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
