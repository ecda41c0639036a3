/*
 * Drives the bindings pane through its add, edit and remove paths and compares the resulting list
 * with expected rows. The fixture supplies three bindings and a type lookup based on file
 * extensions, so results do not depend on the system's own file types. A test opens a dialog
 * through the pane, finds it in the global window list by type and modal keyword, and answers it
 * by calling Yes or Cancel directly. Where the new binding collides with another row, a second
 * window, the alert, has to be answered too.
 */
#include "BindingsPane.h"
#include "ExtrasTestSupport.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Core/VelUIWindowList.h"
#include "VelSys/FourCharCode.h"

#include <map>

using namespace VelUI;
using namespace VelUI::FileToApplicationBinding;
using namespace VelUIExtrasTest;

namespace {

Uni16String U(const std::string& text) { return VelSys::Uni16StringFromUTF8(text); }

// Rows reads the fixture's own vector, the one handed to the pane, so the expectations hold only
// if the pane writes its changes through to it.
class BindingsPaneTest : public ExtrasTest {
protected:
  BindingsPaneTest()
  {
    // The type follows from the extension alone, so sample files such as sheet.csv need not be
    // written here. An extension missing from the map gives an empty string, which stands for an
    // unknown type.
    SetMimeTypeProvider([](const VelSys::FileSpec& file) {
      static const std::map<std::string, std::string> types = {{"pdf", "application/pdf"}, {"tif", "image/tiff"}, {"csv", "text/csv"}};
      const auto found = types.find(file.GetExtension());
      return found == types.end() ? std::string() : found->second;
    });
    for (const char* name : {"A", "B", "C", "D"})
      WriteFile(folder / name, "app");
    bindings = {PropertiesToApplication("application/pdf", U("pdf"), App("A")),
                PropertiesToApplication("image/tiff", U("tif"), App("B")),
                PropertiesToApplication("text/plain", U("txt"), App("C"))};
    window = std::make_unique<VelUIWindow>(0x100, VelSys::FourCC("Bind"), nullptr);
    pane = new BindingsPane(window->GetWindowPane(), 0u, bindings);
  }
  ~BindingsPaneTest() override
  {
    // The window goes first, while the bindings and the type provider are still in place.
    window.reset();
    SetMimeTypeProvider(nullptr);
  }

  VelSys::FileSpec App(const char* name) const { return VelSys::FileSpec::FromPath(folder / name); }

  // Walks the window list until GetWindow returns null and gives the last match, or null without
  // one. A window matches while it is visible and its answer is still kAnswerCancel, which keeps
  // windows confirmed earlier in a test out of the result.
  template <class Window>
  Window* Shown(unsigned int keyword) const
  {
    Window* found = nullptr;
    for (unsigned long i = 0; VelUIWindow* w = VelUIWindowList::GetWindow(i); ++i)
      if (auto* typed = dynamic_cast<Window*>(w))
        if (typed->GetModalModeKeyword() == keyword && typed->GetAnswer() == kAnswerCancel && typed->IsVisible())
          found = typed;
    return found;
  }

  // Opens the dialog for `row` (-1: Add), picks a sample file and an application, confirms.
  void EditAndConfirm(int row, const char* sample, const char* application)
  {
    if (row < 0)
      pane->BeginAdd();
    else
      pane->BeginEdit(row);
    // The modal keyword tells the two uses of the same dialog class apart: 'AMEA' for adding,
    // 'EMEA' for editing.
    auto* dialog = Shown<PropertiesToApplicationWindow>(VelSys::FourCC(row < 0 ? "AMEA" : "EMEA"));
    // A failed ASSERT leaves just this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(dialog);
    dialog->SetSampleFile(VelSys::FileSpec::FromPath(folder / sample));
    dialog->SetApplicationFile(App(application));
    ASSERT_TRUE(dialog->GetYesButton()->IsEnabled());
    dialog->Yes();
  }
  // Flattens each binding to "extension type application", for example "pdf application/pdf A".
  std::vector<std::string> Rows() const
  {
    std::vector<std::string> rows;
    for (const auto& b : bindings)
      rows.push_back(VelSys::UTF8FromUni16String(b.GetFileExtension()) + " " + b.GetMimeType() + " " +
                     b.GetApplicationAsPWSFileSpec().GetNameUTF8());
    return rows;
  }

  TemporaryFolder folder;
  std::vector<PropertiesToApplication> bindings;
  std::unique_ptr<VelUIWindow> window;
  BindingsPane* pane = nullptr;
};

using Expected = std::vector<std::string>;

} // namespace

TEST_F(BindingsPaneTest, AddingANewBindingAppendsIt)
{
  EditAndConfirm(-1, "sheet.csv", "D");
  // No existing row has the extension csv, so the binding is appended without a question.
  EXPECT_EQ(Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA")), nullptr);
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf A", "tif image/tiff B", "txt text/plain C", "csv text/csv D"}));
}

TEST_F(BindingsPaneTest, AnsweringNoOrAnUnknownTypeLeavesTheListAlone)
{
  EditAndConfirm(-1, "x.tif", "D");
  // The list must stay untouched while the alert is still waiting for its answer.
  EXPECT_EQ(Rows().size(), 3u) << "tif exists already";
  ASSERT_TRUE(Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA")));
  Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA"))->Cancel(); // "No"
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf A", "tif image/tiff B", "txt text/plain C"}));
  // Declining must also drop the pending edit, not just keep the rows.
  EXPECT_EQ(pane->GetEditedModel(), nullptr);

  // Same extension, unknown type: not a duplicate of anything, but it cannot be confirmed.
  pane->BeginAdd();
  auto* dialog = Shown<PropertiesToApplicationWindow>(VelSys::FourCC("AMEA"));
  ASSERT_TRUE(dialog);
  // With neither a sample nor an application chosen, the dialog cannot be confirmed.
  EXPECT_FALSE(dialog->GetYesButton()->IsEnabled());
  dialog->SetSampleFile(VelSys::FileSpec::FromPath(folder / "x.weird"));
  dialog->SetApplicationFile(App("D"));
  EXPECT_FALSE(dialog->IsMimeTypeKnown());
  EXPECT_FALSE(dialog->GetYesButton()->IsEnabled());
  dialog->Cancel();
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(BindingsPaneTest, AddingADuplicateAndAnsweringYesReplacesTheExistingRow)
{
  EditAndConfirm(-1, "y.pdf", "D");
  auto* alert = Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA"));
  ASSERT_TRUE(alert);
  EXPECT_NE(VelSys::UTF8FromUni16String(alert->GetMessage()).find("pdf"), std::string::npos);
  alert->Yes();
  // Row 0 keeps its place and changes its application from A to D; no fourth row appears.
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf D", "tif image/tiff B", "txt text/plain C"}));
}

TEST_F(BindingsPaneTest, EditingARowIntoAnotherReplacesThatOneAndRemovesTheEditedRow)
{
  // Row 2 is the txt binding. Turned into pdf it collides with row 0, so after Yes row 0 carries D
  // and row 2 is gone, leaving two rows.
  EditAndConfirm(2, "z.pdf", "D");
  auto* alert = Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA"));
  ASSERT_TRUE(alert);
  alert->Yes();
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf D", "tif image/tiff B"}));
}

TEST_F(BindingsPaneTest, EditingARowWithoutChangingItsKeyIsNoDuplicate)
{
  // Row 1 already has the key tif. The duplicate check has to leave the edited row out, or it
  // would collide with itself.
  EditAndConfirm(1, "w.tif", "D");
  EXPECT_EQ(Shown<VelUIAlertWindow>(VelSys::FourCC("RMEA")), nullptr);
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf A", "tif image/tiff D", "txt text/plain C"}));
}

TEST_F(BindingsPaneTest, RemoveFollowsTheSelection)
{
  EXPECT_FALSE(pane->GetRemoveButton()->IsEnabled());
  pane->GetListView()->GetSelection()->SetSelected(1, true);
  EXPECT_TRUE(pane->GetRemoveButton()->IsEnabled());
  // The hit is passed straight to the pane's listener method, so no mouse event is needed. Row 1,
  // the tif binding, must go.
  pane->ListenToMessageSelf(pane->GetRemoveButton(), VelSys::FourCC("phit"), nullptr);
  EXPECT_EQ(Rows(), (Expected{"pdf application/pdf A", "txt text/plain C"}));
}

TEST_F(BindingsPaneTest, FormattersAndComparatorsReadTheBinding)
{
  // The two orders are opposed on purpose of the check: by extension "tif" comes before "tiff", so
  // a is less, while by type "image/tif" comes before "image/tiff", so b is less. A comparator
  // reading the wrong field would fail.
  PropertiesToApplicationModel a(PropertiesToApplication("image/tiff", U("tif"), App("B")));
  PropertiesToApplicationModel b(PropertiesToApplication("image/tif", U("tiff"), App("A")));
  EXPECT_EQ(PropertiesToApplication_FileExtensionFormatter().GetString(a), U("tif"));
  EXPECT_EQ(PropertiesToApplication_MimeFormatter().GetString(a), U("image/tiff"));
  EXPECT_EQ(PropertiesToApplication_ApplicationFormatter().GetString(a), U("B"));
  PropertiesToApplication_FileExtensionComperator extension;
  EXPECT_TRUE(extension.Less(a, b)); // equal over the shorter: the shorter first
  EXPECT_FALSE(extension.Less(b, a));
  PropertiesToApplication_MimeComperator mime;
  EXPECT_TRUE(mime.Less(b, a));
  EXPECT_FALSE(mime.Less(a, b));
  PropertiesToApplication_ApplicationComperator application;
  EXPECT_TRUE(application.Less(b, a));
}

TEST_F(BindingsPaneTest, ADoubleClickWithAModifierOrBelowTheRowsOpensNothing)
{
  struct Case {
    double vertical;
    unsigned int modifiers;
    unsigned int clicks;
  };
  // In turn: a double click with a modifier, a double click far below the rows, and a single
  // click. The pane must return true for each and open no edit dialog.
  const Case cases[] = {{1, 0x100, 2}, {100000, 0, 2}, {1, 0, 1}};
  for (const Case& c : cases) {
    VelUIPane::BroadcastClickActionParameters click(
        VelUIPane::ClickActionParameters(VelSys::TemplatePoint<double>(c.vertical, 5), c.modifiers, c.clicks));
    EXPECT_TRUE(pane->ListenToMessageSelf(pane->GetListView(), VelSys::FourCC("pclc"), &click));
    EXPECT_EQ(Shown<PropertiesToApplicationWindow>(VelSys::FourCC("EMEA")), nullptr) << c.vertical;
    EXPECT_EQ(pane->GetEditedModel(), nullptr);
  }
}
