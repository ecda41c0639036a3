/*
 * Runs the toolkit's Qt dialogs (file browser, edit path, colour picker, preferences window) much
 * as a user would and checks what the toolkit's objects hold afterwards. A call that opens a modal
 * dialog blocks, so a test first sets a modal hook, which receives the dialog while it is up,
 * inspects or operates it and has to see it ended. Findings go into locals captured by reference
 * and are checked once the call returns. The fixture supplies a folder with known files, and
 * helper objects answer the question box a save dialog raises.
 */
#include "QtTestSupport.h"
#include "VelUI/Controls/VelUIColorPicker.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneEditPath.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Controls/VelUIPreferencesWindow.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Qt/VelUIDialogsQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Qt/VelUIPreferencesWindowQt.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FileType.h"
#include "VelSys/FourCharCode.h"
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace VelUI;
using namespace VelUI::QtTests;
using VelSys::FourCC;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextType = 0x71747874; // ".txt", registered below
constexpr uint32_t kSheetType = 0x71637376; // ".csv"

// Gives each test a folder holding three entries: "sub", "notes.txt" and "table.csv". Tests wait
// for that many rows as the sign that a listing is read, so another entry here means checking
// those counts too.
class DialogsQtTest : public QtFixture {
protected:
  // The two file types are registered before a test builds a filter from their identifiers. The
  // process id in the folder's name keeps test processes running at the same time out of each
  // other's files.
  void SetUp() override
  {
    QtFixture::SetUp();
    VelUIDialogImpFactoryQt::Install();
    VelSys::RegisterFileType(VelSys::FileType(kTextType, "Text", {"txt"}));
    VelSys::RegisterFileType(VelSys::FileType(kSheetType, "Sheet", {"csv"}));
    folder = fs::temp_directory_path() / ("velui-qtbrowser-" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(folder / "table.csv") << "x";
  }
  // The base fixture is torn down before the folder goes. The overload taking an error code is
  // used so that a failed removal does not throw out of the teardown.
  void TearDown() override
  {
    QtFixture::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // An empty name gives the folder itself, with a trailing separator; tests use that both as a
  // directory and as the root of the file model.
  QString Path(const char* name) const { return QString::fromStdString((folder / name).string()); }
  VelSys::FileSpec Spec(const char* name) const { return VelSys::FileSpec::FromPath((folder / name).string()); }
  // An edit path across a window of its own, shown; the test deletes the window.
  VelUIPaneEditPath* ShowEditPath(VelUIWindow*& window)
  {
    window = new VelUIWindow(0x1101, FourCC("path"), nullptr);
    GetWindowImpQt(window)->SetWindowRectangle({100, 100, 200, 500});
    auto* path = new VelUIPaneEditPath(window->GetWindowPane(), FourCC("path"));
    path->SetLocalBounds({10, 10, 40, 380});
    return path;
  }
  void Show(VelUIWindow* window)
  {
    window->Show(nullptr);
    EXPECT_TRUE(WaitUntil([&] { return GetWindowImpQt(window)->IsVisible(); }));
  }

  // Set in SetUp and the base of Path and Spec, so neither helper may be used before SetUp has
  // run.
  fs::path folder;
};

// Rejects a file dialog still up when a hook ends, whatever failed: a test never waits for a person.
struct RejectWhenLeft {
  // Not owned; the dialog must outlive this guard, which holds when the guard is a local of the
  // hook that was given the dialog.
  QFileDialog* dialog;
  // Runs on every way out of the hook, including the early return of a failed ASSERT. The
  // visibility test matters because rejecting a dialog that was already accepted would overwrite
  // its result.
  ~RejectWhenLeft()
  {
    if (dialog->isVisible())
      dialog->reject();
  }
};

// Answers the next question box with a click on `button` and keeps its text. The box runs its
// own loop inside the key press or click that raised it, so the answer comes from a timer.
class QuestionAnswer {
public:
  // Create it before the step that raises the question, since that step does not return until the
  // box is answered. `text` is held by reference and must outlive this object; it stays untouched
  // if no question comes.
  QuestionAnswer(QMessageBox::StandardButton button, QString& text)
  {
    QObject::connect(&mPoll, &QTimer::timeout, [this, button, &text] {
      // Until the question appears the active modal widget is the file dialog itself, so the cast
      // fails and the timer simply tries again 5 ms later.
      auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!question || !question->isVisible())
        return;
      // Stopped before the click, so that events handled during the click cannot make the poll
      // fire a second time. The text is likewise read first, while the box is certain to exist.
      mPoll.stop();
      text = question->text();
      EXPECT_TRUE(User::Click(question->button(button)));
    });
    mPoll.start(5);
  }

private:
  // A member, so destroying the answer object also ends the poll; the lambda can then no longer
  // run with a dangling `this` or `text`.
  QTimer mPoll;
};

} // namespace

// Covers the whole way through an open: the caller's title and start folder reach the dialog, and
// the file accepted there comes back as the browser's selected spec.
TEST_F(DialogsQtTest, TheFileBrowserAnswersTheFileChosenInTheDialog)
{
  VelUIFileBrowser browser(FourCC("open"));
  // Starts as true so that the check after the call fails if the hook never ran.
  bool native = true;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // A failed ASSERT returns from the hook only, not from the test; the code after the dialog
    // call still runs, which is why it checks the results again.
    ASSERT_NE(dialog, nullptr);
    native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open a list"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(Path("")).absolutePath());
    dialog->selectFile(Path("notes.txt"));
    // QFileDialog makes accept protected while QDialog has it public; the call is virtual, so the
    // file dialog's own accept still runs.
    static_cast<QDialog*>(dialog)->accept(); // as the Open button does
  });
  browser.ShowDialogToChooseFileForOpen(u"Open a list", Spec("sub").GetParent(), nullptr, nullptr);
  EXPECT_FALSE(native);
  ASSERT_TRUE(browser.GetFinalUserAction());
  VelSys::FileSpec chosen;
  ASSERT_TRUE(browser.GetSelectedSpec(chosen, 0));
  EXPECT_EQ(chosen, Spec("notes.txt"));
  EXPECT_FALSE(browser.IsVisible());
}

TEST_F(DialogsQtTest, ACancelledFileDialogLeavesNoFiles)
{
  VelUIFileBrowser browser(FourCC("save"));
  // Counts the hook's runs: the checks for no user action and no files would also hold if no
  // dialog had ever come up.
  int shown = 0;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    ++shown;
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->reject();
  });
  browser.ShowDialogToChooseFileForSave(u"Save", Uni16String(u"list.pal"), application.get(), nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(browser.GetFinalUserAction());
  EXPECT_EQ(browser.GetNrOfSelectedSpecs(), 0u);
  // Cancelling must also take the application out of its modal mode, not just close the widget.
  EXPECT_FALSE(application->IsModalModeActive());
}

TEST_F(DialogsQtTest, TheCallersCustomPaneShowsInTheDialogAndTakesClicks)
{
  VelUIPersistentTristateModel keepNames;
  // The pane is expected only when a file is opened and the predicate agrees: open with true shows
  // it, open with false does not, and creating a folder does not even with true.
  struct Case {
    bool open;       // else creating a folder, which shows no custom pane
    bool predicate;  // the proxy's enable predicate
    bool shown;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    // The model outlives the loop's passes, so it is set to off each time; otherwise the click of
    // the first case would leave it on and spoil the later ones.
    keepNames.SetState(VelUITristateModel::kOff);
    VelUIFileBrowser browser(FourCC("open"));
    // Stays null unless the proxy's creating function is called, so it also shows that the pane is
    // not even built when it should not be seen.
    FileBrowserPane* parentSeen = nullptr;
    browser.SetCustomPaneProxy(VelUIPaneProxy(
        [&](VelUIPane* parent) {
          parentSeen = dynamic_cast<FileBrowserPane*>(parent);
          auto* box = new VelUIPaneCheckBox(parent, 0, u"Keep names");
          box->SetModel(&keepNames);
          return box;
        },
        [&] { return c.predicate; }));
    bool found = false;
    SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // The dialog is searched for all check boxes and filtered by label, so that one belonging to
      // the dialog itself is not mistaken for the custom pane.
      for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (box->text() != QStringLiteral("Keep names"))
          continue;
        found = true;
        EXPECT_TRUE(box->isVisibleTo(dialog));
        QTest::mouseClick(box, Qt::LeftButton);
      }
      dialog->reject();
    });
    if (c.open)
      browser.ShowDialogToChooseFileForOpen(u"Open", Spec("notes.txt"), nullptr, nullptr);
    else
      browser.ShowDialogToCreateFolder(u"New folder", Spec("sub"), nullptr, nullptr);
    EXPECT_EQ(found, c.shown) << c.open << c.predicate;
    EXPECT_EQ(parentSeen != nullptr, c.shown);
    if (parentSeen) {
      EXPECT_EQ(parentSeen->GetBrowser(), &browser);
    }
    // One click takes the model from off to on. If the widget changed without telling the
    // toolkit's pane, the model would still be off.
    EXPECT_EQ(keepNames.GetState() == VelUITristateModel::kOn, c.shown) << "the click reaches the toolkit's check box";
    ASSERT_TRUE(DeliverPostedEvents()); // the pane's window goes later
  }
}

// Calls the button's action directly on a window that was never shown, which isolates the
// browser's own dealings with a deleted caller from mouse handling. The next test goes through a
// real click.
TEST_F(DialogsQtTest, DeletingAnEditPathWhileItsBrowserIsUpLeavesTheBrowserNothingOfIt)
{
  auto* window = new VelUIWindow(0x1101, FourCC("path"), nullptr);
  auto* path = new VelUIPaneEditPath(window->GetWindowPane(), FourCC("path"));
  path->SetFilter(new FileFilter(std::string("txt")));
  // Deleting the edit path may destroy the dialog as well; the QPointer then turns null, where a
  // plain pointer would dangle.
  QPointer<QFileDialog> seen;
  SetModalHook([&](QWidget* modal) {
    seen = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(seen);
    // As a replaced activity pane goes: its deletion is posted and the dialog's loop runs it.
    path->DelayedDelete();
    // Runs the posted deletion while the dialog is still up, so the edit path is gone before the
    // browse action below returns.
    ASSERT_TRUE(DeliverPostedEvents());
    EXPECT_FALSE(seen && seen->isVisible()) << "the browser's panel ends with its caller";
  });
  // Blocks until the panel has ended. After it `path` points to a deleted pane and must not be
  // used; the window is still alive and is deleted separately.
  path->GetBrowseButton()->DoHitAction({0, 0});
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_FALSE(application->IsModalModeActive());
  delete window;
}

TEST_F(DialogsQtTest, AClickOnBrowseSurvivesTheEditPathDeletedWhileItsBrowserIsUp)
{
  // The release that pressed Browse is still on the stack when the panel returns: neither the
  // button nor the window's walk through its panes may touch the deleted edit path.
  VelUIWindow* window = nullptr;
  VelUIPaneEditPath* path = ShowEditPath(window);
  // A second pane in the same window gives the window something to go on to after the edit path
  // has vanished, and something to click at the end.
  auto* sibling = new VelUIPaneCheckBox(window->GetWindowPane(), FourCC("next"), u"Next");
  sibling->SetLocalBounds({50, 10, 70, 200});
  Show(window);
  // Tracks the button's widget, so the test can see after the click that it was really destroyed
  // and not just hidden.
  QPointer<QWidget> browse = GetPaneImpQt(*path->GetBrowseButton())->GetWidget();
  ASSERT_TRUE(browse);
  int shown = 0;
  SetModalHook([&](QWidget* modal) {
    ++shown;
    ASSERT_TRUE(qobject_cast<QFileDialog*>(modal));
    path->DelayedDelete();
    ASSERT_TRUE(DeliverPostedEvents());
  });
  // The press and release run the browse action, the dialog and the deletion before this returns;
  // the widget being clicked disappears during its own click.
  ASSERT_TRUE(User::Click(browse));
  ASSERT_TRUE(DeliverPostedEvents());
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(browse) << "the edit path went with its button";
  EXPECT_FALSE(application->IsModalModeActive());
  // The window still answers clicks.
  QWidget* box = GetPaneImpQt(*sibling)->GetWidget();
  ASSERT_TRUE(User::Click(box, QPoint(8, box->height() / 2)));
  EXPECT_TRUE(sibling->IsSelected());
  delete window;
}

// Looks at pixels as well as text, because the placeholder is painted without ever becoming the
// label's text, which must stay empty while no path is chosen.
TEST_F(DialogsQtTest, AnEmptyEditPathShowsAFramedFieldWithAPlaceholderNamingWhatIsChosen)
{
  VelUIWindow* window = nullptr;
  VelUIPaneEditPath* path = ShowEditPath(window);
  Show(window);
  auto* label = qobject_cast<QLabel*>(GetPaneImpQt(*path->GetPathPane()->GetStaticText())->GetWidget());
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->frameWidth(), 0);
  EXPECT_GT(label->width(), 200) << "the field spans the room left of its buttons";
  EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height()) << "the frame leaves the text its line";

  // Ink inside the frame: the placeholder while empty, the path once chosen.
  auto inked = [&] {
    // Counts the pixels within the frame whose lightness differs from the background by more than
    // 40 of 255. With a background of 255, a pixel of 214 counts and one of 215 does not, so faint
    // smoothing at the edges of letters is left out.
    const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor background = label->palette().color(label->backgroundRole());
    int count = 0;
    const QRect inside = label->contentsRect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        count += std::abs(shot.pixelColor(x, y).lightness() - background.lightness()) > 40 ? 1 : 0;
    return count;
  };
  EXPECT_TRUE(label->text().isEmpty()) << "the placeholder is no path";
  const int placeholder = inked();
  EXPECT_GT(placeholder, 20);
  // Changing the type alone must repaint the field with another placeholder, which shows as a
  // different pixel count. The wait gives the repaint time, and the check after it supplies the
  // failure message.
  path->SetPathType(VelUIPaneStaticPath::kTypeFolder);
  EXPECT_TRUE(WaitUntil([&] { return inked() != placeholder; }));
  EXPECT_NE(inked(), placeholder) << "a folder field names a folder";
  path->SetPath(Spec("sub"));
  // A folder's path is shown with a slash at its end, though the spec was made without one.
  EXPECT_TRUE(WaitUntil([&] { return label->text() == Path("sub") + "/"; }));
  EXPECT_EQ(label->text(), Path("sub") + "/");
  EXPECT_GT(inked(), 20);
  delete window;
}

TEST_F(DialogsQtTest, TheFileDialogListsOnlyFilesOfTheChosenType)
{
  VelUIFileBrowser browser(FourCC("open"));
  // The hook goes on using this pointer after the filter is handed over, so the test relies on the
  // browser consulting this same object while the dialog is up.
  auto* filter = new FileFilter(kTextType);
  filter->AddFileType(kSheetType);
  browser.SetFilter(filter, true);
  QStringList filters;
  // Reading a name the hook never stored gives false, so an aborted hook fails the checks for
  // "notes.txt" and "sub".
  std::map<std::string, bool> shown;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    // The source model knows every file on disk, while the proxy decides which of them are listed;
    // the test needs both, to ask about a file that may be hidden.
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
    ASSERT_NE(proxy, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(files, nullptr);
    const QModelIndex top = files->index(Path(""));
    // QFileSystemModel reads folders in the background, so the three entries have to arrive before
    // their rows can be mapped.
    WaitUntil([&] { return files->rowCount(top) >= 3; });
    // "Text" is the third entry: all readable documents, then each type, then all documents.
    filter->SelectFileType(kTextType);
    // The proxy remembers which rows it accepted. Without this it would go on answering for the
    // type selected before.
    proxy->invalidate();
    // A row the proxy filters out maps to an invalid index. Folders must stay listed whatever the
    // type, or the user could not move through them.
    for (const char* name : {"notes.txt", "table.csv", "sub"})
      shown[name] = proxy->mapFromSource(files->index(Path(name))).isValid();
    dialog->reject();
  });
  browser.ShowDialogToChooseFileForOpen(u"Open", Spec("notes.txt"), nullptr, nullptr);
  // With two types the open list has six titles, two of them "-" separators, which leaves four
  // name filters.
  EXPECT_EQ(filters.size(), 4); // the separators are left out
  EXPECT_TRUE(shown["notes.txt"]);
  EXPECT_FALSE(shown["table.csv"]);
  EXPECT_TRUE(shown["sub"]);
}

// Calls the browser half's static helpers directly, without a dialog. A single type gets no "All
// readable documents" entry, and a save list holds only the types, with neither separators nor
// "All documents".
TEST_F(DialogsQtTest, TheTypeListAndTheSaveNameFollowTheFilter)
{
  FileFilter one(kTextType);
  EXPECT_EQ(VelUIFileBrowserImpQt::TypeTitles(&one, VelUIFileBrowserImp::kTypeOpen),
            (QStringList{"Text", "-", "All documents"}));
  EXPECT_EQ(VelUIFileBrowserImpQt::TypeTitles(&one, VelUIFileBrowserImp::kTypeSave), (QStringList{"Text"}));
  FileFilter two(kTextType);
  two.AddFileType(kSheetType);
  EXPECT_EQ(VelUIFileBrowserImpQt::TypeTitles(&two, VelUIFileBrowserImp::kTypeOpen),
            (QStringList{"All readable documents", "-", "Text", "Sheet", "-", "All documents"}));
  EXPECT_EQ(VelUIFileBrowserImpQt::TypeTitles(&two, VelUIFileBrowserImp::kTypeSave), (QStringList{"Text", "Sheet"}));

  // The index counts the titles with their separators. In the open list of two types 0 is all
  // readable documents, 3 is "Sheet" after the "-" at 1 and "Text" at 2, and 5 is all documents;
  // in the save list, which has no separators, "Sheet" is 1.
  struct Select {
    int type, index;
    uint32_t selected;
  };
  for (const Select& c : {Select{VelUIFileBrowserImp::kTypeOpen, 0, 0xFFFFFFFF}, Select{VelUIFileBrowserImp::kTypeOpen, 3, kSheetType},
                          Select{VelUIFileBrowserImp::kTypeOpen, 5, 0}, Select{VelUIFileBrowserImp::kTypeSave, 1, kSheetType}}) {
    VelUIFileBrowserImpQt::SelectTypeAt(&two, c.type, c.index);
    EXPECT_EQ(two.GetSelectedFileTypeIdentifier(), c.selected);
  }

  // The last selection above leaves "Sheet" chosen in `two`, yet the expected names end in ".txt",
  // the extension of the filter's first type. A foreign ending such as ".v2" does not count as an
  // extension, so "report.v2" becomes "report.v2.txt" unless preserving is off.
  struct Name {
    const char16_t* typed;
    bool preserve;
    const char16_t* saved;
  };
  for (const Name& c : {Name{u"report", true, u"report.txt"}, Name{u"report.txt", true, u"report.txt"},
                        Name{u"report.v2", true, u"report.v2.txt"}, Name{u"report.v2", false, u"report.v2"}}) {
    EXPECT_EQ(VelUIFileBrowserImpQt::SaveName(c.typed, &two, c.preserve), Uni16String(c.saved));
  }
}

// A save dialog finishes the typed name with the type's extension before it accepts, so its
// question about replacing a file names the file that would be written.
TEST_F(DialogsQtTest, ASaveDialogAsksBeforeTheFinishedNameReplacesAFile)
{
  // Makes "table.csv" a useful case: the name as typed exists too, but the question has to be
  // about "table.csv.txt", the finished name.
  std::ofstream(folder / "table.csv.txt") << "x";
  struct Case {
    const char* typed;
    bool preserve;     // off: the caller asks about the name it finishes itself
    const char* asked; // the file the replace question names, or none
    bool replace;      // the answer
    const char* saved; // none: the dialog stays up after No and the user cancels it
  };
  // "fresh" is finished to "fresh.txt", which does not exist, so nothing is asked. "notes" without
  // preserving stays "notes", which does not exist either, although "notes.txt" does.
  const Case cases[] = {
      {"notes", true, "notes.txt", false, nullptr},
      {"notes", true, "notes.txt", true, "notes.txt"},
      {"table.csv", true, "table.csv.txt", false, nullptr},
      {"table.csv", true, "table.csv.txt", true, "table.csv.txt"},
      {"fresh", true, nullptr, false, "fresh.txt"},
      {"notes", false, nullptr, false, "notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.preserve ? "" : ", extension not preserved") + (c.replace ? ", Yes" : ""));
    VelUIFileBrowser browser(FourCC("save"));
    auto* filter = new FileFilter(kTextType);
    filter->AddFileType(kSheetType);
    browser.SetFilter(filter, true);
    browser.SetPreserveSaveFileExtension(c.preserve);
    QString asked;
    bool upAfterNo = false;
    SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      // This is the object name Qt gives the name field of its own file dialog; a native dialog
      // has no such child.
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(field, nullptr);
      const RejectWhenLeft closer{dialog};
      // Declared after the closer and so destroyed before it: the poll has ended by the time a
      // dialog still up is rejected.
      const QuestionAnswer answer(c.replace ? QMessageBox::Yes : QMessageBox::Cancel, asked);
      // Any question is raised and answered within this call, so when it returns the dialog has
      // either been accepted or been kept up by Cancel.
      ASSERT_TRUE(User::Retype(field, QString::fromUtf8(c.typed)));
      if (c.saved)
        return;
      upAfterNo = dialog->isVisible();
      // The window manager gives the dialog back its activation as the question goes.
      ASSERT_TRUE(User::ActivateWindowOf(dialog));
      ASSERT_TRUE(User::Press(Qt::Key_Escape));
    });
    browser.ShowDialogToChooseFileForSave(u"Save", Spec("untitled.txt"), nullptr, nullptr);
    // The hook refers to locals of this pass of the loop, so it is cleared before they go out of
    // scope.
    SetModalHook(nullptr);

    // The space after the name makes the match exact at its end: a question about "table.csv.txt"
    // would not pass for one about "table.csv".
    if (c.asked) {
      EXPECT_TRUE(asked.startsWith(QString::fromUtf8(c.asked) + QStringLiteral(" "))) << asked.toStdString();
    } else {
      EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
    }
    if (!c.saved) {
      EXPECT_TRUE(upAfterNo) << "No leaves the dialog up";
      EXPECT_FALSE(browser.GetFinalUserAction());
      continue;
    }
    ASSERT_EQ(browser.GetNrOfSelectedSpecs(), 1u);
    VelSys::FileSpec chosen;
    ASSERT_TRUE(browser.GetSelectedSpec(chosen, 0));
    EXPECT_EQ(chosen, Spec(c.saved));
  }
}

// Saving over a file asks with Replace and Cancel, Cancel the default: Return and Escape keep the
// file and leave the dialog up; the answers carry Alt mnemonics, and Alt+R replaces.
TEST_F(DialogsQtTest, TheReplaceQuestionDefaultsToCancelAndItsAnswersTakeAltMnemonics)
{
  // The key is pressed in the question box, not in the dialog. Only Alt+R may end with a saved
  // file; the other two have to lead back to the dialog.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool replaces;
  };
  for (const Case& c : {Case{Qt::Key_Return, Qt::NoModifier, false}, Case{Qt::Key_Escape, Qt::NoModifier, false},
                        Case{Qt::Key_R, Qt::AltModifier, true}}) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    VelUIFileBrowser browser(FourCC("save"));
    // Preserving the extension is not switched on explicitly, yet "notes" must come back as
    // "notes.txt", so this also relies on that being the browser's default.
    browser.SetFilter(new FileFilter(kTextType), true);
    bool upAfter = false;
    // Set up before the dialog opens, so that it is already in place when typing the name raises
    // the question.
    KeyForNextQuestion question(QKeyCombination(c.modifiers, c.key));
    SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(field, nullptr);
      const RejectWhenLeft closer{dialog};
      ASSERT_TRUE(User::Retype(field, QStringLiteral("notes")));
      // Makes sure the key went to the question before the dialog's state is read; otherwise a
      // dialog that is up because nothing has happened yet would pass as one that stayed up.
      ASSERT_TRUE(WaitUntil([&] { return question.Answered(); }));
      if (c.replaces)
        return;
      upAfter = dialog->isVisible();
      ASSERT_TRUE(User::ActivateWindowOf(dialog));
      ASSERT_TRUE(User::Press(Qt::Key_Escape));
    });
    browser.ShowDialogToChooseFileForSave(u"Save", Spec("untitled.txt"), nullptr, nullptr);
    SetModalHook(nullptr);

    // If no question appeared, the remaining checks would have nothing to compare, so its
    // appearance is checked first, then the helper's own report of trouble.
    EXPECT_TRUE(question.asked);
    EXPECT_EQ(question.fault, "");
    EXPECT_EQ(question.answers, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Replace")}));
    EXPECT_EQ(question.byDefault, QStringLiteral("&Cancel"));
    EXPECT_EQ(question.byEscape, QStringLiteral("&Cancel"));
    if (!c.replaces) {
      EXPECT_TRUE(upAfter) << "the dialog stays up";
      EXPECT_FALSE(browser.GetFinalUserAction());
      continue;
    }
    VelSys::FileSpec chosen;
    ASSERT_TRUE(browser.GetFinalUserAction() && browser.GetSelectedSpec(chosen, 0));
    EXPECT_EQ(chosen, Spec("notes.txt"));
  }
}

// A file picked in the list is finished as a typed name is: after the second type is chosen
// (which gives the proposed name that type's extension), "table.csv" picked and saved is
// "table.csv.txt", and the question is about that file.
TEST_F(DialogsQtTest, ASaveDialogFinishesAFilePickedInTheListBeforeItAsks)
{
  std::ofstream(folder / "table.csv.txt") << "x";
  VelUIFileBrowser browser(FourCC("save"));
  auto* filter = new FileFilter(kTextType);
  filter->AddFileType(kSheetType);
  browser.SetFilter(filter, true);
  QString proposed;
  QString asked;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const RejectWhenLeft closer{dialog};
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The file list shows as a list or as a table of details, whichever the dialog shows.
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    // Both views exist inside Qt's dialog, but only the visible one can be clicked.
    if (auto* details = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView")); details && details->isVisible())
      list = details;
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_TRUE(types && field && list && buttons);
    // The click opens the list of types with "Text" current, so one step down reaches "Sheet" and
    // Return takes it.
    ASSERT_TRUE(User::Click(types));
    ASSERT_TRUE(User::Press(Qt::Key_Down));
    ASSERT_TRUE(User::Press(Qt::Key_Return));
    ASSERT_EQ(types->currentText(), QStringLiteral("Sheet"));
    // Read before a file is picked, because the click on the list below overwrites the field.
    proposed = field->text();

    QModelIndex table;
    // The folder is read in the background, so the search is repeated until the row is there. With
    // nothing found, value(0) gives an invalid index and the wait goes on.
    ASSERT_TRUE(WaitUntil([&] {
      const QModelIndexList found = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                                         QStringLiteral("table.csv"), 1, Qt::MatchExactly);
      table = found.value(0);
      return table.isValid();
    }));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the view
    // around it.
    ASSERT_TRUE(User::Click(list->viewport(), list->visualRect(table).center()));
    ASSERT_EQ(field->text(), QStringLiteral("table.csv"));
    // Has to exist before Save is clicked: the question box runs inside that click.
    const QuestionAnswer answer(QMessageBox::Yes, asked);
    ASSERT_TRUE(User::Click(buttons->button(QDialogButtonBox::Save)));
  });
  browser.ShowDialogToChooseFileForSave(u"Save", Spec("untitled.txt"), nullptr, nullptr);
  SetModalHook(nullptr);
  EXPECT_EQ(proposed, QStringLiteral("untitled.csv")) << "the name follows the chosen type";
  // The field held "table.csv" and "Sheet" was chosen, but the name is still finished with the
  // first type's ".txt", so both the question and the result name "table.csv.txt".
  EXPECT_TRUE(asked.startsWith(QStringLiteral("table.csv.txt "))) << asked.toStdString();
  VelSys::FileSpec chosen;
  ASSERT_TRUE(browser.GetSelectedSpec(chosen, 0));
  EXPECT_EQ(chosen, Spec("table.csv.txt"));
}

namespace {

// The folder's rows the file list shows, once it has read them.
QAbstractItemView* ListedFiles(QFileDialog& dialog, int rows)
{
  // Takes the details table when it is visible and the plain list otherwise.
  auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (auto* details = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView")); details && details->isVisible())
    list = details;
  // `rows` is a minimum, not an exact count, so a folder with more entries also passes. Null means
  // the view is missing or the rows did not come in time; callers check for it before using the
  // view.
  if (!list || !WaitUntil([&] { return list->model()->rowCount(list->rootIndex()) >= rows; }))
    return nullptr;
  // The dialog hears of the listing after the list.
  return DeliverPostedEvents() ? list : nullptr;
}

} // namespace

// The proposed name is selected up to its extension, whether the file exists (the list then
// selects it once the folder is read, which put the name back unselected) or not: typing
// replaces the name and keeps the extension. A name the list puts into the field when the
// operator picks a file is selected the same way until they type.
TEST_F(DialogsQtTest, ASaveDialogSelectsTheProposedNameUpToItsExtensionUntilTyped)
{
  std::ofstream(folder / "plan.v1.txt") << "x";
  struct Case {
    const char* proposed;
    bool typed;          // a filter of text files, whose extension a save keeps
    const char* selected;
    const char* saved;   // after "v2" and Return
  };
  // In each case typing "v2" replaces just the selection. "plan.v1.txt" has "plan.v1" selected, so
  // "v2" plus the untouched ".txt" gives "v2.txt"; "README" is selected whole and leaves only
  // "v2".
  const Case cases[] = {
      {"notes.txt", true, "notes", "v2.txt"},          // an existing file
      {"untitled.txt", true, "untitled", "v2.txt"},    // a new one
      {"plan.v1.txt", true, "plan.v1", "v2.txt"},      // the last extension only
      {"README", false, "README", "v2"},               // no extension: the whole name
      {".profile", false, ".profile", "v2"},           // a leading dot is no extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    VelUIFileBrowser browser(FourCC("save"));
    if (c.typed) {
      browser.SetFilter(new FileFilter(kTextType), true);
      browser.SetPreserveSaveFileExtension(true);
    }
    QString shown, selected;
    SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      const RejectWhenLeft closer{dialog};
      // Waits for the listing because the list selects an existing file once the folder is read,
      // and that touches the name field. Reading the selection earlier would miss the effect.
      ASSERT_NE(ListedFiles(*dialog, 3), nullptr);
      auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(field, nullptr);
      ASSERT_TRUE(User::ActivateWindowOf(dialog));
      ASSERT_TRUE(User::IsFocusIn(field));
      // Text and selection are taken before typing, which destroys both.
      shown = field->text();
      selected = field->selectedText();
      ASSERT_TRUE(User::Type(QStringLiteral("v2")));
      ASSERT_TRUE(User::Press(Qt::Key_Return));
    });
    browser.ShowDialogToChooseFileForSave(u"Save", Spec(c.proposed), nullptr, nullptr);
    SetModalHook(nullptr);
    EXPECT_EQ(shown.toStdString(), c.proposed);
    EXPECT_EQ(selected.toStdString(), c.selected);
    VelSys::FileSpec chosen;
    ASSERT_TRUE(browser.GetSelectedSpec(chosen, 0));
    EXPECT_EQ(chosen, Spec(c.saved));
  }

  // A file picked in the list: its name is selected up to the extension when the operator
  // comes back to the field; once typed in, the field is left alone.
  VelUIFileBrowser browser(FourCC("save"));
  // This browser gets no filter, so no type finishes the name and the field shows just what the
  // list and the keys put there.
  QString selected, typed;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const RejectWhenLeft closer{dialog};
    QAbstractItemView* list = ListedFiles(*dialog, 3);
    ASSERT_NE(list, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    const QModelIndex plan = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                                  QStringLiteral("plan.v1.txt"), 1, Qt::MatchExactly).value(0);
    ASSERT_TRUE(plan.isValid());
    ASSERT_TRUE(User::Click(list->viewport(), list->visualRect(plan).center()));
    // Clicking the list moved the focus there; the way back goes by keyboard, since a mouse click
    // in the field would set the cursor and drop the selection under test.
    ASSERT_TRUE(User::TabTo(field));
    selected = field->selectedText();
    // Typing over the selected "plan.v1" gives "v3.txt". End then moves behind the extension, and
    // ".txt" makes it "v3.txt.txt"; if the field selected the name again after typing, the second
    // text would replace part of it.
    ASSERT_TRUE(User::Type(QStringLiteral("v3")));
    ASSERT_TRUE(User::Press(Qt::Key_End));
    ASSERT_TRUE(User::Type(QStringLiteral(".txt")));
    typed = field->text();
    ASSERT_TRUE(User::Press(Qt::Key_Escape));
  });
  browser.ShowDialogToChooseFileForSave(u"Save", Spec("untitled.txt"), nullptr, nullptr);
  SetModalHook(nullptr);
  EXPECT_EQ(selected.toStdString(), "plan.v1");
  EXPECT_EQ(typed.toStdString(), "v3.txt.txt") << "what is typed stays as typed";
}

// Each column of the file list shows its texts whole, the name, size, type and date of every
// row, and every column lies inside the list: the dialog opens as wide as they need. Qt sized
// the size, type and date columns for "128.88 GB", "mp3Folder" and a short date, and cut
// "110 bytes", a type's name and the date ("14 Dec…:58:36").
TEST_F(DialogsQtTest, TheFileListShowsEveryColumnWhole)
{
  // Supplies a long name and a size of 110 bytes, and the larger table below a longer number, so
  // the name and size columns have wide texts to fit. With the fixture's entries the folder then
  // holds the four rows awaited later.
  std::ofstream(folder / "a rather long name of a plain text document.txt") << std::string(110, 'x');
  std::ofstream(folder / "table.csv") << std::string(123456, 'x');
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    VelUIFileBrowser browser(FourCC("list"));
    // Gathers every text that does not fit instead of stopping at the first, so one failure
    // reports all columns and rows.
    std::vector<std::string> cut;
    int columns = 0;
    SetModalHook([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      const RejectWhenLeft closer{dialog};
      // The helper returns the details view only when it is visible; if the dialog shows the plain
      // list, the cast gives null and the test says so.
      auto* details = qobject_cast<QTreeView*>(ListedFiles(*dialog, 4));
      ASSERT_NE(details, nullptr) << "the dialog lists the files with their details";
      QHeaderView* header = details->header();
      const QFontMetrics metrics(details->font());
      QStyle* style = details->style();
      // Qt's common style insets an item's text by this much on each side, so the margin is taken
      // off twice when widths are compared.
      const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1;
      for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
          continue;
        ++columns;
        const QString title = details->model()->headerData(column, Qt::Horizontal).toString();
        // A column may be wide enough for its texts and still need scrolling; this catches one
        // whose right edge lies beyond the visible area.
        if (header->sectionViewportPosition(column) + header->sectionSize(column) > details->viewport()->width())
          cut.push_back(title.toStdString() + " reaches past the list's right edge");
        for (int row = 0; row < details->model()->rowCount(details->rootIndex()); ++row) {
          const QModelIndex index = details->model()->index(row, column, details->rootIndex());
          const QString text = index.data().toString();
          // Where the list draws the cell's text, as its delegate lays the cell out.
          QStyleOptionViewItem option;
          // The option has to describe the cell as it is drawn, icon included, because the style
          // takes the icon's room away from the text. Leaving the icon out would make the name
          // column seem wider than it is.
          option.initFrom(details->viewport());
          option.rect = details->visualRect(index);
          option.font = details->font();
          option.decorationSize = details->iconSize().isValid()
                                      ? details->iconSize()
                                      : QSize(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, details),
                                              style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, details));
          option.text = text;
          option.features = QStyleOptionViewItem::HasDisplay;
          if (!index.data(Qt::DecorationRole).isNull())
            option.features |= QStyleOptionViewItem::HasDecoration;
          option.icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
          const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, details);
          // With a text area of 100 pixels and a margin of 3, for example, 94 remain: a text of 94
          // fits and one of 95 is reported as cut.
          if (area.width() - 2 * margin < metrics.horizontalAdvance(text))
            cut.push_back(title.toStdString() + " \"" + text.toStdString() + "\" in " +
                          std::to_string(area.width() - 2 * margin) + " pixels");
        }
      }
      dialog->reject();
    });
    if (save)
      browser.ShowDialogToChooseFileForSave(u"Save", Spec("untitled.txt"), nullptr, nullptr);
    else
      browser.ShowDialogToChooseFileForOpen(u"Open", Spec("notes.txt"), nullptr, nullptr);
    SetModalHook(nullptr);
    // Name, size, type and date must all be visible, so a column cannot pass by being hidden. It
    // also fails if the hook returned before measuring.
    EXPECT_EQ(columns, 4);
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  }
}

// The dialog starts with the picker's colour and is changed to red in both runs; only the way it
// ends differs. Cancel must leave the picker blue although the dialog already showed red.
TEST_F(DialogsQtTest, TheColourPickerReturnsTheColourOnlyOnOK)
{
  VelUIColorPicker picker(FourCC("colr"));
  picker.SetRgb(VelUIRGBColor(0.0f, 0.0f, 1.0f));
  // Captured by reference, so the one hook rejects on the first Pick and accepts on the second.
  bool accept = false;
  SetModalHook([&](QWidget* modal) {
    auto* dialog = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 255));
    dialog->setCurrentColor(QColor(255, 0, 0));
    if (accept)
      static_cast<QDialog*>(dialog)->accept();
    else
      dialog->reject();
  });
  EXPECT_FALSE(picker.Pick());
  EXPECT_EQ(picker.GetRgb().Blue(), 1.0f);
  EXPECT_EQ(picker.GetRgb().Red(), 0.0f);
  accept = true;
  picker.SetRgb(VelUIRGBColor(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(picker.Pick());
  EXPECT_EQ(picker.GetRgb().Red(), 1.0f);
  EXPECT_EQ(picker.GetRgb().Blue(), 0.0f);
  EXPECT_FALSE(application->IsModalModeActive());
}

TEST_F(DialogsQtTest, ThePreferencesBarSwitchesPagesAndSizesTheWindow)
{
  auto* window = new VelUIPreferencesWindow(0x300 | 4, FourCC("pref"), nullptr);
  VelUIPaneContaining* general = window->AppendTabPane(u"General", "", "");
  VelUIPaneContaining* colours = window->AppendTabPane(u"Colours", "", "");
  ASSERT_NE(general, nullptr);
  ASSERT_NE(colours, nullptr);
  // The two pages are equally wide but 120 and 260 high, so a change of the window's height can be
  // traced to the page shown.
  general->SetLayout(new VelUIAreaLayout(300, 120));
  colours->SetLayout(new VelUIAreaLayout(300, 260));
  window->SetActiveTab(0);
  window->Show(nullptr);
  auto* half = dynamic_cast<VelUIPreferencesWindowImpQt*>(window->GetPreferencesImp());
  ASSERT_NE(half, nullptr);
  QToolBar* bar = half->GetBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), QStringLiteral("com.vexo.velui.preferencesbar"));
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_TRUE(bar->actions()[0]->isChecked());
  // What the client area has beyond the first page's 120 is the bar. If the client were 160 high,
  // the bar would be 40 and the second page would have to give 300.
  const int barHeight = window->GetImp()->GetClientRectangle().GetHeight() - 120;
  EXPECT_GT(barHeight, 0);
  // Kept to check that the window grows downwards: its upper edge must not move when the page
  // changes.
  const int top = window->GetImp()->GetClientRectangle().top;

  // Triggering the action takes the same path as a click on the bar. Page, title, height and the
  // visibility of both panes must all follow.
  bar->actions()[1]->trigger();
  EXPECT_EQ(window->GetActiveTab(), 1);
  EXPECT_EQ(window->GetText(), u"Colours");
  EXPECT_EQ(window->GetImp()->GetClientRectangle().GetHeight(), barHeight + 260);
  EXPECT_EQ(window->GetImp()->GetClientRectangle().top, top);
  EXPECT_TRUE(colours->IsVisible());
  EXPECT_FALSE(general->IsVisible());

  // With the window's pane disabled the bar must not switch pages. Triggering a checkable action
  // alters its check mark by itself, so the mark has to be put back on the second page.
  window->GetWindowPane()->SetEnabled(false);
  bar->actions()[0]->trigger();
  EXPECT_EQ(window->GetActiveTab(), 1);
  EXPECT_TRUE(bar->actions()[1]->isChecked());

  window->SetYesButton(u"OK", true);
  window->Yes();
  // The answer is read before the posted events are delivered, and the window pointer is not used
  // after that.
  EXPECT_EQ(window->GetAnswer(), 0);
  EXPECT_TRUE(DeliverPostedEvents());
}
