// A step of each kind, holding beside every value what lists made elsewhere hold (foreign
// attributes, an "Expression", value descriptions, nested parameters, comments) and beside its
// parameters a "Conditional", a comment, a parameter of no declared key and attributes of its
// own, edited in the editor window as an operator edits it: another field typed into, then
// File > Save. The saved step keeps every one of these; only the edited value changes.
#include "ProcessorSetupWindowTestSupport.h"
#include "StepDamageTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "KVF/KVFFramework.h"
#include "VelXml/OutStream.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace {

using namespace WindowTest;
using VelSys::FourCC;
namespace User = VelUI::QtTests::User;

// Where two elements' texts part, for a failure's message.
std::string Difference(const Xml::Element& saved, const Xml::Element& expected)
{
  Xml::StringOutStream one, other;
  saved.toStream(one);
  expected.toStream(other);
  const std::string& a = one.GetString();
  const std::string& b = other.GetString();
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  const std::size_t from = at > 200 ? at - 200 : 0;
  return "\nsaved:    ..." + a.substr(from, 400) + "\nexpected: ..." + b.substr(from, 400);
}

bool InsideOther(const QWidget* widget)
{
  for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QComboBox*>(up))
      return true;
  return false;
}

// The text fields an operator can type into on the pane, in the order of the widget tree.
std::vector<QLineEdit*> Fields(QWidget* pane)
{
  std::vector<QLineEdit*> fields;
  for (QLineEdit* edit : pane->findChildren<QLineEdit*>())
    if (edit->isVisibleTo(pane->window()) && edit->isEnabled() && !edit->isReadOnly() && !InsideOther(edit))
      fields.push_back(edit);
  return fields;
}

// Types another value into the field: one it takes.
QString TypeOther(QLineEdit* field)
{
  const QString before = field->text();
  for (bool down : {false, true}) {
    const QString typed = OtherText(before, down);
    EXPECT_TRUE(User::Retype(field, typed));
    // A refused text comes back as it was; a taken one shows as the field formats it.
    if (WaitUntil([&] { return field->text() != before; }))
      return typed;
  }
  return {};
}

class KeepsTest : public WindowFixture {};

TEST_F(KeepsTest, AnEditOfAnotherFieldKeepsWhatStandsBesideEachValueOfEachKind)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  const std::vector<unsigned> ids = EveryProgramKind();
  TempFolder folder;
  int edited = 0;
  for (unsigned id : ids) {
    StepKernel::Activity* kind = Kind(id);
    ASSERT_NE(kind, nullptr);
    const std::string name = KVFFramework::KeyTypeToString(id);
    // The step as the kind writes it on file, and the same with what stands beside.
    const VelSys::FileSpec file = folder.File(name + ".pal");
    WorkflowStepList steps;
    steps.push_back(std::make_unique<WorkflowStep>(kind, nullptr, true));
    ASSERT_TRUE(ActionListFile::Save(steps, file)) << name;
    const auto plain = ActionListFile::Load(file);
    ASSERT_TRUE(plain && plain->size() == 1u) << name;
    steps.push_back(std::make_unique<WorkflowStep>(kind, StepDamage::WithWhatStandsBeside(*(*plain)[0]->GetXml()), false));
    ASSERT_TRUE(ActionListFile::Save(steps, file)) << name;
    const auto asWritten = ActionListFile::Load(file);
    ASSERT_TRUE(asWritten && asWritten->size() == 2u) << name;

    auto* window = new ProcessorSetupWindow;
    ASSERT_TRUE(window->LoadWorkflowSteps(file)) << name;
    Show(window);
    ClickRow(window, 0);
    QWidget* pane = Widget(window->GetShownPane());
    const std::vector<QLineEdit*> fields = pane ? Fields(pane) : std::vector<QLineEdit*>();
    if (fields.empty()) {
      delete window;
      continue;
    }
    const QString typed = TypeOther(fields.front());
    ASSERT_FALSE(typed.isEmpty()) << name << ": the field takes no other value";
    ClickRow(window, 1);
    pane = Widget(window->GetShownPane());
    ASSERT_NE(pane, nullptr) << name;
    ASSERT_FALSE(Fields(pane).empty()) << name;
    ASSERT_TRUE(User::Retype(Fields(pane).front(), typed)) << name;
    // File > Save, which Ctrl+S runs (the menus are the program's: docs/menus-documents-desktop.md).
    ASSERT_TRUE(Command("save")) << name;
    EXPECT_TRUE(WaitUntil([&] { return !window->IsDirty(); })) << name << ": not saved";
    delete window;
    ++edited;

    const auto saved = ActionListFile::Load(file);
    ASSERT_TRUE(saved && saved->size() == 2u) << name;
    const Xml::Element& editedPlain = *(*saved)[0]->GetXml();
    EXPECT_FALSE(editedPlain.equals(*(*asWritten)[0]->GetXml())) << name << ": the edit is not in the file";
    // The damaged step is the edited plain one with the same parts beside it.
    std::unique_ptr<Xml::Element> expected = StepDamage::WithWhatStandsBeside(editedPlain);
    expected->setAttribute("UniqueID", StepDamage::Text(*(*saved)[1]->GetXml(), "UniqueID"));
    EXPECT_TRUE((*saved)[1]->GetXml()->equals(*expected)) << name << Difference(*(*saved)[1]->GetXml(), *expected);
  }
  EXPECT_GT(edited, 30);
  VelUI::SetModalHook(nullptr);
}

} // namespace
