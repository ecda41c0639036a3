// Every dialog and sheet that the activity panes open, nested ones included, found as an operator
// finds them: every button of every pane and dialog pressed (a disabled button of a pane once
// the box or popup item it waits for is chosen) and the first row of each list of a dialog double-clicked
// (added first when the list is empty). In each: opened and cancelled, it
// marks nothing; each of its controls operated and the dialog answered with OK (the dialogs it
// was reached through too) marks the step changed, and the saved step differs from the one saved
// before; all its controls operated and Cancel leaves the step as it was. A button that opens
// nothing marks its step exactly when the saved step differs. Each operation has a step of its
// own, so one lost change shows as one step. And in each: OK given while a field holds a text
// it refuses keeps the dialog up, says why and gives the field the focus back. And each opened
// on a list read from a file whose step holds what no control of it lists and answered with OK
// at once marks nothing and leaves the file as it was.
#include "EveryDialogWalk.h"

#include "KVF/KVFFramework.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace EveryDialog;

// Every list of a dialog whose rows are typed into, named by the dialog's title, its page and the
// list's place on it (among the lists shown with the dialog's boxes ticked, when only that shows
// it). The other lists (root folders, font folders, trapping pairs) have no cell typed into: "+"
// leaves the focus alone.
const std::vector<TypedLists::TypedListCase>& TypedListCases()
{
  static const std::vector<TypedLists::TypedListCase> cases = {
    {"Document opening 0.1", "/Vol/Two", "smbtwo", "/Vol/Two", "smbtwo"},             // folder mapping
    {"Separations 0.0", "Spot 9", "Cyan", "Spot 9", "Cyan"},                          // separation mappings
    {"Separations 0.1", "Spot 8", nullptr, "Spot 8", nullptr},                        // excluded separations
    {"Exclude or remap separations 0.0", "Spot 9", "Cyan", "Spot 9", "Cyan"},         // PDF mappings
    {"Exclude or remap separations 0.1", "Spot 8", nullptr, "Spot 8", nullptr},       // PDF exclusions
    {"Include only these separations 0.0", "Spot 7", nullptr, "Spot 7", nullptr},     // PDF inclusions
    {"Trapping Separations 0.0", "Spot 6", "25", "Spot 6", "6400"},                   // name, from range
  };
  return cases;
}

// A list parameter of a kind given items that no control of its dialog lists: records the
// dialog cannot show, fields whose values its controls do not carry, fields of other keys.
struct SeededList {
  std::string kind;
  std::string key;
  std::string items; // as the list's children are stored
};

std::string Field(const std::string& key, const std::string& name, const std::string& type, const std::string& value)
{
  const std::string named = name.empty() ? std::string() : " Name=\"" + name + "\"";
  return "<Preference Key=\"" + key + "\"" + named + " Type=\"" + type + "\"><Value>" + value + "</Value></Preference>";
}

// The `item`-th record of the preflight controls, with `more` fields after its own.
std::string Control(int item, int id, int level, const std::string& value, const std::string& text,
                    const std::string& more = {})
{
  return "<Preference Key=\"" + std::to_string(item) + "\" Type=\"Record\">" +
         Field("Crfi", "Filter", "Integer", std::to_string(id)) + Field("Crle", "Level", "Integer", std::to_string(level)) +
         Field("Crva", "Value", "Real", value) + Field("Crst", "String", "Text", text) + more + "</Preference>";
}

// A record of the fields given, each a key and a text or (a number) an integer.
std::string Record(int item, const std::vector<std::pair<std::string, std::string>>& fields)
{
  std::string record = "<Preference Key=\"" + std::to_string(item) + "\" Type=\"Record\">";
  for (const auto& [key, value] : fields) {
    const bool number = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
    record += Field(key, "", number ? "Integer" : "Text", value);
  }
  return record + "</Preference>";
}

// A separation of a trapping pair as the kind writes it, `more` fields after its own.
std::string PairSeparation(int item, const std::string& name, const std::string& cyan,
                           std::vector<std::pair<std::string, std::string>> more = {})
{
  std::vector<std::pair<std::string, std::string>> fields = {{"TPSN", name}, {"TPCc", cyan}};
  for (const char* key : {"TPCm", "TPCy", "TPCk", "TPFb", "TPFe", "TPTb", "TPTe", "TPMi"})
    fields.emplace_back(key, "0");
  fields.insert(fields.end(), more.begin(), more.end());
  return Record(item, fields);
}

const std::pair<std::string, std::string> kOtherKey{"Zzzz", "kept"};

// Each list given to every kind named (any kind for "*") whose new step stores it empty.
const std::vector<SeededList>& SeededLists()
{
  static const std::vector<SeededList> seeds = {
    // The preflight controls: a control the catalogue does not know, a level no item lists, a
    // value and a name on a control that carries neither, and a field of another key.
    {"PSIN", "CRUS",
     Control(1, 3261, 1, "0", "") + Control(2, 99999, 0, "0", "") + Control(3, 3303, 977, "0", "") +
       Control(4, 3223, 0, "5", "extra", Field(kOtherKey.first, "", "Text", kOtherKey.second))},
    // Folder mappings, a row with a field of another key.
    {"*", "Pmap", Record(1, {{"Pcli", "/Vol/One"}, {"Pser", "smbone"}, kOtherKey})},
    // Excluded and included separations, names, with a record among them.
    {"*", "PSOE", Field("1", "", "UnicodeText", "Spot 8") + Record(2, {kOtherKey})},
    {"*", "InSL", Field("1", "", "UnicodeText", "Spot 7") + Record(2, {kOtherKey})},
    // A trapping pair whose first separation holds a value beyond its field and a field of
    // another key.
    {"Trap", "TrPa",
     "<Preference Key=\"1\" Type=\"List\">" + PairSeparation(1, "Cyan", "68096", {kOtherKey}) +
       PairSeparation(2, "Magenta", "0") + "</Preference>"},
  };
  return seeds;
}

// Puts the seed's items into its list in place of those a new step's saved list holds; false
// when the step stores no such list.
bool Seed(std::string& text, const SeededList& seed)
{
  const std::size_t at = text.find("<Preference Key=\"" + seed.key + "\"");
  if (at == std::string::npos)
    return false;
  const std::size_t end = text.find('>', at);
  if (end == std::string::npos || text.find("Type=\"List\"", at) > end)
    return false;
  if (text[end - 1] == '/') {
    text.replace(end - 1, 2, ">" + seed.items + "</Preference>");
    return true;
  }
  // The list's own end: its children's elements opened and closed on the way.
  int depth = 1;
  std::size_t from = end + 1;
  while (depth > 0) {
    const std::size_t open = text.find("<Preference ", from);
    const std::size_t close = text.find("</Preference>", from);
    if (close == std::string::npos)
      return false;
    if (open < close) {
      const std::size_t openEnd = text.find('>', open);
      if (text[openEnd - 1] != '/')
        ++depth;
      from = openEnd + 1;
    } else {
      --depth;
      from = close + 13;
    }
  }
  text.replace(end + 1, from - 13 - (end + 1), seed.items);
  return true;
}

bool Stored(const Xml::Element& step, const std::string& text)
{
  std::string texts = "\n";
  TypedLists::StoredTexts(step, texts);
  return texts.find("\n" + text + "\n") != std::string::npos;
}

// What the saved step of a row must be, compared with a new step's (or with the step of the row
// `baseline`: a step prepared for the walk as the row's step was, and left alone).
struct Expected {
  enum Kind { kUnchanged, kChanged, kChangedWhenMarked } kind;
  std::string where;
  bool marked = false;
  std::optional<std::size_t> baseline;
};

class EveryDialogTest : public WindowFixture {
protected:
  // For each kind of the program, in a window of its own on a new step of the kind: `atStart`,
  // `walk` for the path to each opener of the pane, and `atEnd` before the window closes.
  // With `images`, the pane's image buttons are openers too.
  void ForEveryKind(const std::function<void(const Path&)>& walk, const std::function<void()>& atStart = {},
                    const std::function<void()>& atEnd = {}, bool images = false)
  {
    VelUI::SetModalHook(&CancelEveryDialog);
    for (unsigned id : WalkedKinds()) {
      mKind = Kind(id);
      ASSERT_NE(mKind, nullptr) << id;
      mName = KVFFramework::KeyTypeToString(id);
      mWindow = new ProcessorSetupWindow;
      Show(mWindow);
      // Tall enough that no pane scrolls: every control can be clicked where it is.
      Widget(mWindow)->resize(1600, 2400);
      DeliverPostedEvents();
      mExpected.clear();
      mBaselines.clear();
      mUnpreparable.clear();
      if (QWidget* pane = Fresh()) {
        if (atStart)
          atStart();
        std::vector<Opener> openers = images ? ImageButtonOpeners(pane) : std::vector<Opener>();
        for (const Opener& opener : PaneOpeners(Widget(mWindow->GetShownPane())))
          openers.push_back(opener);
        for (const Opener& opener : openers)
          walk({opener});
        if (atEnd)
          atEnd();
      }
      delete mWindow;
      mWindow = nullptr;
      DeliverPostedEvents();
    }
    VelUI::SetModalHook(nullptr);
  }

  // Walks the panes and dialogs of every kind: each dialog operated, control by control.
  void WalkEveryDialog()
  {
    TempFolder folder;
    VelSys::FileSpec file;
    std::vector<std::unique_ptr<Xml::Element>> asNew;
    ForEveryKind([this](const Path& path) { WalkButton(path); },
                 [&] {
                   file = folder.File(mName + ".pal");
                   EXPECT_TRUE(mWindow->SaveWorkflowSteps(file)) << mName;
                   asNew = SavedSteps(file);
                   EXPECT_EQ(asNew.size(), 1u) << mName;
                   Expect(Expected::kUnchanged, mName + " shown");
                 },
                 [&] {
                   EXPECT_TRUE(mWindow->SaveWorkflowSteps(file)) << mName;
                   CheckSaved(SavedSteps(file), asNew);
                 });
  }

private:
  // Each saved step compared with what its row expects.
  void CheckSaved(const std::vector<std::unique_ptr<Xml::Element>>& saved,
                  const std::vector<std::unique_ptr<Xml::Element>>& asNew)
  {
    EXPECT_EQ(saved.size(), mExpected.size()) << mName;
    for (std::size_t row = 0; row < saved.size() && row < mExpected.size() && !asNew.empty(); ++row) {
      const Expected& expected = mExpected[row];
      const Xml::Element& before =
          expected.baseline && *expected.baseline < saved.size() ? *saved[*expected.baseline] : *asNew.front();
      const bool differs = !saved[row]->equals(before);
      if (expected.kind == Expected::kChanged)
        EXPECT_TRUE(differs) << expected.where << ": the saved step is as before";
      else if (expected.kind == Expected::kUnchanged)
        EXPECT_FALSE(differs) << expected.where << ": the saved step changed";
      else
        EXPECT_EQ(differs, expected.marked)
            << expected.where << (expected.marked ? ": marked changed, saved as before" : ": changed, not marked");
    }
  }

  // Every opener of the pane: the buttons of each page; on a page where a button waits for a
  // box or popup, the buttons that each box ticked or popup operated enables, on a step of its own.
  std::vector<Opener> PaneOpeners(QWidget* pane)
  {
    std::vector<Opener> openers;
    for (int page = 0; page < PageCount(pane); ++page) {
      EXPECT_TRUE(ShowPage(pane, page)) << mName;
      const std::vector<QAbstractButton*> enabled = PushButtons(pane);
      for (std::size_t button = 0; button < enabled.size(); ++button)
        openers.push_back({Opener::kButton, page, button});
      const QList<QPushButton*> all = pane->findChildren<QPushButton*>();
      if (std::none_of(all.begin(), all.end(), [pane](QPushButton* button) {
            return button->window() == pane->window() && button->isVisibleTo(pane->window()) && !button->isEnabled();
          }))
        continue;
      const std::size_t enablers = Enablers(pane).size();
      for (std::size_t control = 0; control < enablers; ++control) {
        QWidget* operated = Fresh();
        EXPECT_TRUE(ShowPage(operated, page)) << mName;
        const std::vector<QAbstractButton*> before = PushButtons(operated);
        PrepareOn(operated, {Opener::kButtonAfterControl, page, 0, control});
        const std::vector<QAbstractButton*> after = PushButtons(operated);
        for (std::size_t button = 0; button < after.size(); ++button)
          if (std::find(before.begin(), before.end(), after[button]) == before.end())
            openers.push_back({Opener::kButtonAfterControl, page, button, control});
        Expect(Expected::kChangedWhenMarked,
               mName + " page " + std::to_string(page) + ": control " + std::to_string(control) + " operated",
               Marked());
      }
      // Back to the step shown first, unchanged.
      pane = ShowRow(mWindow, 0);
    }
    return openers;
  }

  // A new step of the kind, shown alone; the list counts as saved. Answers its pane.
  QWidget* Fresh()
  {
    mWindow->InsertWorkflowStep(mWindow->GetNumberOfWorkflowSteps(), mKind);
    DeliverPostedEvents();
    mWindow->SetDirty(false);
    mBaseline.reset();
    return Widget(mWindow->GetShownPane());
  }

  // A new step for the walk along `path`, with what its openers need done (a box ticked, a popup
  // item picked, a row added), then counting as saved; null when a list along it gives no row.
  // The rows of its walk are compared with a step prepared alike and left alone.
  QWidget* Fresh(const Path& path)
  {
    std::size_t prepared = 0;
    for (std::size_t at = 0; at < path.size(); ++at)
      if (NeedsPreparing(path[at]))
        prepared = at + 1;
    if (prepared == 0)
      return Fresh();
    const Path preparing(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(prepared));
    const std::string key = Where(preparing, {}, false);
    if (mUnpreparable.count(key))
      return nullptr;
    if (!mBaselines.count(key)) {
      const bool prepared = Prepare(preparing);
      mBaselines[key] = mExpected.size();
      Expect(Expected::kChangedWhenMarked, key + ": prepared", Marked());
      if (!prepared) {
        mUnpreparable.insert(key);
        return nullptr;
      }
    }
    Prepare(preparing);
    mWindow->SetDirty(false);
    mBaseline = mBaselines[key];
    return Widget(mWindow->GetShownPane());
  }

  // A new step on which each opener of `path` that needs it is prepared, in the pane or in the
  // dialog it lies in (reached for it and answered with OK). False when one cannot be.
  bool Prepare(const Path& path) { return PrepareAlong(mWindow, Fresh(), path); }

  // Does on the step shown in `window` (its pane `pane`) what each opener of `path` needs.
  bool PrepareAlong(ProcessorSetupWindow* window, QWidget* pane, const Path& path)
  {
    bool prepared = true;
    for (std::size_t at = 0; at < path.size() && prepared; ++at) {
      if (!NeedsPreparing(path[at]))
        continue;
      if (at == 0) {
        prepared = PrepareOn(pane, path[0]);
        continue;
      }
      bool reached = false;
      EXPECT_TRUE(Reach(
          pane, Path(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(at)), 0,
          [&](QWidget* dialog) {
            reached = true;
            prepared = PrepareOn(dialog, path[at]);
            EXPECT_TRUE(Answer(dialog, "OK"));
          },
          "OK"))
          << Where(path, reached ? "prepared" : "prepared: the dialog to prepare it in did not open");
      CloseDialogsOver(window);
    }
    return prepared;
  }

  // Cancels what the walk left open and gives the window the keyboard back.
  void CloseDialogsOverTheWindow() { CloseDialogsOver(mWindow); }
  static void CloseDialogsOver(ProcessorSetupWindow* window)
  {
    CloseDialogs();
    if (!Widget(window)->isActiveWindow())
      Activate(window);
  }

  void Expect(Expected::Kind kind, const std::string& where, bool marked = false)
  {
    mExpected.push_back({kind, where, marked, mBaseline});
  }

  std::string Where(const Path& path, const std::string& what = {}, bool titled = true) const
  {
    std::ostringstream where;
    where << mName;
    for (const Opener& opener : path) {
      where << " > page " << opener.page;
      if (opener.way == Opener::kButtonAfterControl)
        where << " control " << opener.control;
      where << (opener.way == Opener::kRow ? " list " : opener.way == Opener::kImageButton ? " image button " : " button ")
            << opener.index;
      if (opener.way == Opener::kRow)
        where << " row 0";
    }
    if (titled && !mTitle.empty())
      where << " (" << mTitle << ")";
    if (!what.empty())
      where << ": " << what;
    return where.str();
  }

  bool Marked() { return Marked(mWindow); }
  static bool Marked(ProcessorSetupWindow* window)
  {
    DeliverPostedEvents();
    return window->IsDirty();
  }

  // Uses the opener at the end of `path` on a step of its own; walks the dialog it opens.
  void WalkButton(const Path& path)
  {
    QWidget* pane = Fresh(path);
    if (!pane)
      return;
    struct Found {
      bool settings = false;
      bool cancellable = false;
      std::string title;
      std::vector<std::size_t> controls; // on each page
      std::vector<Opener> openers;
    } found;
    mTitle.clear();
    const bool came = Reach(
        pane, path, 0,
        [&](QWidget* dialog) {
          found.title = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          found.settings = IsSettingsDialog(dialog);
          found.cancellable = ButtonNamed(dialog, "Cancel") != nullptr;
          if (!found.settings)
            return;
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            found.controls.push_back(Controls(dialog).size());
          }
          found.openers = DialogOpeners(dialog);
          EXPECT_TRUE(Answer(dialog, found.cancellable ? "Cancel" : "OK"));
        },
        "Cancel");
    mTitle = found.title;
    if (!came) {
      // An opener that opens nothing acts on the step: marked exactly when it changed it.
      Expect(Expected::kChangedWhenMarked, Where(path, "pressed"), Marked());
      return;
    }
    if (!found.settings) {
      EXPECT_FALSE(Marked()) << Where(path, "opened and closed");
      Expect(Expected::kUnchanged, Where(path, "opened and closed"));
      return;
    }
    ++mDialogs;
    EXPECT_FALSE(Marked()) << Where(path, "opened and answered unchanged marks the step changed");
    Expect(Expected::kUnchanged, Where(path, "opened and answered unchanged"));

    // Each control, on a step of its own, answered with OK all the way.
    for (int page = 0; page < static_cast<int>(found.controls.size()); ++page)
      for (std::size_t index = 0; index < found.controls[static_cast<std::size_t>(page)]; ++index)
        OperateOne(path, page, index, found.controls[static_cast<std::size_t>(page)]);

    // Every control, then Cancel all the way: the step stays as it was.
    if (!found.cancellable) {
      WalkDeeper(path, found.openers);
      mTitle = found.title;
      return;
    }
    ASSERT_NE(Fresh(path), nullptr);
    const std::string cancelled = Where(path, "every control operated, then Cancel");
    EXPECT_TRUE(Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          for (int page = 0; page < PageCount(dialog); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            const std::size_t count = Controls(dialog).size();
            for (std::size_t index = 0; index < count; ++index) {
              const std::vector<QWidget*> controls = Controls(dialog);
              if (index < controls.size())
                Operate(controls[index], Qt::Key_Tab);
            }
          }
          EXPECT_TRUE(Answer(dialog, "Cancel"));
        },
        "Cancel"))
        << cancelled;
    CloseDialogs();
    EXPECT_FALSE(Marked()) << cancelled;
    Expect(Expected::kUnchanged, cancelled);

    WalkDeeper(path, found.openers);
    mTitle = found.title;
  }

  // Hands `walk` the path to each of the openers, when dialogs may go deeper.
  static void WalkDeeper(const Path& path, const std::vector<Opener>& openers,
                         const std::function<void(const Path&)>& walk)
  {
    if (path.size() >= kDeepest)
      return;
    for (const Opener& opener : openers) {
      Path deeper = path;
      deeper.push_back(opener);
      walk(deeper);
    }
  }
  void WalkDeeper(const Path& path, const std::vector<Opener>& openers)
  {
    WalkDeeper(path, openers, [this](const Path& deeper) { WalkButton(deeper); });
  }

  void OperateOne(const Path& path, int page, std::size_t index, std::size_t count)
  {
    ASSERT_NE(Fresh(path), nullptr);
    std::ostringstream what;
    what << "page " << page << " control " << index;
    std::string failed = "not reached";
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          if (!ShowPage(dialog, page)) {
            failed = "its page does not show";
            return;
          }
          const std::vector<QWidget*> controls = Controls(dialog);
          if (controls.size() != count) {
            failed = "a new step's dialog shows other controls";
            return;
          }
          what << " (" << Describe(controls[index]) << ")";
          // Tab, not Return: Return would answer the dialog.
          failed = Operate(controls[index], Qt::Key_Tab);
          if (failed.empty()) {
            EXPECT_TRUE(Answer(dialog, "OK")) << what.str();
          }
        },
        "OK");
    CloseDialogsOverTheWindow();
    const std::string where = Where(path, what.str());
    if (failed == kNothingToOperate) {
      Expect(Expected::kChangedWhenMarked, where, Marked());
      return;
    }
    ++mOperated;
    if (!failed.empty()) {
      ADD_FAILURE() << where << ": " << failed;
      Expect(Expected::kChangedWhenMarked, where, Marked());
      return;
    }
    EXPECT_TRUE(WaitUntil([this] { return mWindow->IsDirty(); })) << where << ": the step is not marked changed";
    Expect(Expected::kChanged, where);
  }

public:
  // Walks the dialogs of every kind for fields that refuse a text.
  void WalkEveryRefusal()
  {
    ForEveryKind([this](const Path& path) { RefusalsAt(path); });
  }

private:
  // The fields of a dialog's page that take typing: line edits and editable combo boxes.
  static std::vector<QWidget*> TypedFields(QWidget* dialog)
  {
    std::vector<QWidget*> fields;
    for (QWidget* control : Controls(dialog)) {
      auto* combo = qobject_cast<QComboBox*>(control);
      if (qobject_cast<QLineEdit*>(control) || (combo && combo->isEditable()))
        fields.push_back(control);
    }
    return fields;
  }

  // Ticks the boxes of the dialog's page, so that the fields they govern take typing too.
  static void TickEveryBox(QWidget* dialog)
  {
    for (QWidget* control : Controls(dialog)) {
      if (auto* box = qobject_cast<QCheckBox*>(control); box && !box->isChecked()) {
        EXPECT_EQ(Operate(box), "") << Describe(box);
      }
    }
  }

  static QLineEdit* EditOf(QWidget* field)
  {
    auto* combo = qobject_cast<QComboBox*>(field);
    return combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(field);
  }

  // The dialog's lines that say something.
  static QString Said(QWidget* dialog)
  {
    QString said;
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->window() == dialog && label->isVisible())
        said += label->text() + QLatin1Char('\n');
    return said;
  }

  // A field found refusing "abc": on its page, among the fields shown with the boxes ticked or not.
  struct RefusingField {
    int page;
    bool ticked;
    std::size_t index;
    std::string where;
  };

  // Opens the dialog at the end of `path` on a step of its own and finds its fields that refuse
  // "abc"; checks each in the dialog opened afresh, where its refusal is the first (the line that
  // says why is not there yet), then the dialogs it opens.
  void RefusalsAt(const Path& path)
  {
    std::vector<Opener> deeper;
    std::vector<RefusingField> refusing;
    if (!Fresh(path))
      return;
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          mTitle = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          if (!IsSettingsDialog(dialog))
            return;
          deeper = DialogOpeners(dialog);
          const QPointer<QWidget> guarded(dialog);
          for (int page = 0; page < PageCount(dialog) && guarded && guarded->isVisible(); ++page) {
            EXPECT_TRUE(ShowPage(dialog, page));
            // The fields as a new step shows them, then those its boxes enable.
            std::set<QWidget*> probed;
            for (const bool ticked : {false, true}) {
              if (ticked && guarded && guarded->isVisible())
                TickEveryBox(dialog);
              for (std::size_t index = 0; guarded && guarded->isVisible(); ++index) {
                const std::vector<QWidget*> fields = TypedFields(dialog);
                if (index >= fields.size())
                  break;
                if (probed.insert(fields[index]).second && Refuses(fields[index]))
                  refusing.push_back({page, ticked, index,
                                      Where(path, "page " + std::to_string(page) + " field " + std::to_string(index) +
                                                      " (" + Describe(fields[index]) + ")")});
              }
            }
          }
        },
        "Cancel");
    CloseDialogsOverTheWindow();
    for (const RefusingField& target : refusing) {
      ++mRefusing;
      ASSERT_NE(Fresh(path), nullptr);
      const bool reached = Reach(
          Widget(mWindow->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            ASSERT_TRUE(ShowPage(dialog, target.page)) << target.where;
            if (target.ticked)
              TickEveryBox(dialog);
            const std::vector<QWidget*> fields = TypedFields(dialog);
            ASSERT_LT(target.index, fields.size()) << target.where;
            CheckRefusal(dialog, fields[target.index], target.where);
          },
          "Cancel");
      EXPECT_TRUE(reached) << target.where;
      CloseDialogsOverTheWindow();
    }
    WalkDeeper(path, deeper, [this](const Path& next) { RefusalsAt(next); });
  }

  // A field that shows a number and has "abc" as typed, but not after Tab, refuses it.
  static bool Refuses(QWidget* field)
  {
    QLineEdit* edit = EditOf(field);
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    if (!number.match(edit->text()).hasMatch())
      return false; // a name, a path: no number to refuse
    const QString typed = QStringLiteral("abc");
    EXPECT_TRUE(User::Retype(field, typed, Qt::Key_unknown)) << Describe(field);
    if (edit->text() != typed)
      return false; // the keystrokes themselves are refused as they are typed
    EXPECT_TRUE(User::Press(Qt::Key_Tab)) << Describe(field);
    DeliverPostedEvents();
    return edit->text() != typed;
  }

  // OK given by a click as an operator gives it (the button held down a moment, so that what the
  // press does has happened before the release) and by Return in the field must keep the
  // dialog, say why and give the field the keyboard again with its text selected: the next key
  // typed replaces it.
  void CheckRefusal(QWidget* dialog, QWidget* field, const std::string& where)
  {
    QLineEdit* edit = EditOf(field);
    const QString typed = QStringLiteral("abc");
    const QPointer<QWidget> guarded(dialog);
    for (const bool byReturn : {false, true}) {
      const std::string how = where + (byReturn ? ", Return" : ", OK clicked");
      ASSERT_TRUE(User::Retype(field, typed, Qt::Key_unknown)) << how;
      const auto answered = byReturn ? User::Press(Qt::Key_Return) : User::HeldClick(ButtonNamed(dialog, "OK"));
      ASSERT_TRUE(answered) << how;
      DeliverPostedEvents();
      if (!guarded || !guarded->isVisible()) {
        ADD_FAILURE() << how << ": the dialog closed, the typing dropped without a word";
        return;
      }
      EXPECT_TRUE(WaitUntil([&] { return Said(dialog).contains(QStringLiteral("Not a number: abc.")); }))
          << how << ": says " << Said(dialog).toStdString();
      if (!Said(dialog).contains(QStringLiteral("OK was stopped"))) {
        ADD_FAILURE() << how << ": says " << Said(dialog).toStdString();
        return;
      }
      EXPECT_TRUE(WaitUntil([field] { return User::IsFocusIn(field); }))
          << how << ": the focus is in " << Describe(QApplication::focusWidget());
      DeliverPostedEvents();
      ASSERT_TRUE(User::Type(QStringLiteral("7"))) << how;
      DeliverPostedEvents();
      EXPECT_EQ(edit->text().toStdString(), "7") << how << ": the focus is in " << Describe(QApplication::focusWidget());
      // The typing taken back: the dialog is answered as it was.
      ASSERT_TRUE(User::Press(Qt::Key_Escape)) << how;
    }
  }

public:
  // Walks the dialogs of every kind for lists typed into, the typed rows saved in `folder`.
  void WalkEveryList(const TempFolder& folder)
  {
    ForEveryKind([this](const Path& path) { ListsAt(path); }, [&] { mListFile = folder.File(mName + ".pal"); });
  }
  int mLists = 0;
  std::set<std::string> mListsMet;

private:
  // The typed lists shown on a dialog's page, then those that ticking its boxes shows too.
  struct ListPlace {
    int page;
    bool ticked;
    std::size_t index;
  };

  static std::vector<Halix::DynamicListPane*> ListsShown(QWidget* dialog, const ListPlace& place)
  {
    if (!ShowPage(dialog, place.page))
      return {};
    if (place.ticked)
      TickEveryBox(dialog);
    return AddableLists(dialog);
  }

  // Opens the dialog at the end of `path` and finds its typed lists; types into each in the
  // dialog opened afresh on a step of its own: "+", the new row's first cell, Tab, its second,
  // Return, OK all the way; the saved step holds both. Then the dialogs it opens.
  // The lists of the settings dialog at the end of `path` (opened on a step of its own and
  // cancelled), and its openers in `deeper`; false when it gives no step.
  bool FindLists(const Path& path, std::vector<ListPlace>& lists, std::vector<Opener>& deeper)
  {
    if (!Fresh(path))
      return false;
    Reach(
        Widget(mWindow->GetShownPane()), path, 0,
        [&](QWidget* dialog) {
          mTitle = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
          if (!IsSettingsDialog(dialog))
            return;
          deeper = DialogOpeners(dialog);
          for (int page = 0; page < PageCount(dialog); ++page) {
            std::set<Halix::DynamicListPane*> met;
            for (const bool ticked : {false, true}) {
              const std::vector<Halix::DynamicListPane*> shown = ListsShown(dialog, {page, ticked, 0});
              for (std::size_t list = 0; list < shown.size(); ++list)
                if (met.insert(shown[list]).second)
                  lists.push_back({page, ticked, list});
            }
          }
        },
        "Cancel");
    CloseDialogsOverTheWindow();
    return true;
  }

  void ListsAt(const Path& path)
  {
    std::vector<Opener> deeper;
    std::vector<ListPlace> lists;
    if (!FindLists(path, lists, deeper))
      return;
    for (const ListPlace& place : lists) {
      const std::string name = mTitle + " " + std::to_string(place.page) + "." + std::to_string(place.index);
      SCOPED_TRACE(Where(path, name));
      const auto found = std::find_if(TypedListCases().begin(), TypedListCases().end(),
                                      [&](const TypedLists::TypedListCase& c) { return name == c.list; });
      const bool inTable = found != TypedListCases().end();
      if (inTable)
        mListsMet.insert(name);
      ASSERT_NE(Fresh(path), nullptr);
      bool typed = false;
      const bool reached = Reach(
          Widget(mWindow->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            const std::vector<Halix::DynamicListPane*> shown = ListsShown(dialog, place);
            ASSERT_LT(place.index, shown.size());
            TypedLists::TypeNewRow(*shown[place.index], inTable ? &*found : nullptr, typed);
            if (typed) {
              EXPECT_TRUE(Answer(dialog, "OK"));
            }
          },
          "OK");
      EXPECT_TRUE(reached);
      CloseDialogsOverTheWindow();
      if (!typed)
        continue;
      ++mLists;
      ASSERT_TRUE(mWindow->SaveWorkflowSteps(mListFile));
      const auto saved = SavedSteps(mListFile);
      ASSERT_FALSE(saved.empty());
      for (const char* text : {found->firstStored, found->secondStored}) {
        if (text) {
          EXPECT_TRUE(Stored(*saved.back(), text)) << text << " is not in the saved step";
        }
      }
    }
    WalkDeeper(path, deeper, [this](const Path& next) { ListsAt(next); });
  }

  VelSys::FileSpec mListFile;

public:
  // Walks the lists of every kind's pane and of every dialog it reaches with the keys that must
  // act on the list alone (KeysStayInTheList).
  void WalkEveryListsKeys(const TempFolder& folder)
  {
    // The pane's lists last: each shows a new step, and the walk holds the pane shown first.
    ForEveryKind([this](const Path& path) { KeysAt(path); }, [&] { mListFile = folder.File(mName + ".pal"); },
                 [this] { PaneKeys(); });
  }
  int mKeyLists = 0;
  int mTypedKeyLists = 0;

private:
  // The typing of a list walked, and what the keys after it must not store.
  static constexpr const char* kKept = "Kept";
  static constexpr const char* kNext = "Next";

  // Each list of the pane, on a step of its own.
  void PaneKeys()
  {
    QWidget* pane = Widget(mWindow->GetShownPane());
    std::vector<std::pair<int, std::size_t>> lists;
    for (int page = 0; page < PageCount(pane); ++page) {
      EXPECT_TRUE(ShowPage(pane, page)) << mName;
      for (std::size_t list = 0; list < AddableLists(pane).size(); ++list)
        lists.emplace_back(page, list);
    }
    for (const auto& [page, index] : lists) {
      const std::string where = mName + " pane page " + std::to_string(page) + " list " + std::to_string(index);
      SCOPED_TRACE(where);
      QWidget* fresh = Fresh();
      ASSERT_TRUE(ShowPage(fresh, page));
      const std::vector<Halix::DynamicListPane*> shown = AddableLists(fresh);
      ASSERT_LT(index, shown.size());
      if (KeysStayInTheList(*shown[index], true))
        ExpectKeptOnly();
    }
  }

  // Each list of the dialog at the end of `path`, in the dialog opened afresh on a step of its
  // own and answered with OK; then the dialogs it opens.
  void KeysAt(const Path& path)
  {
    std::vector<Opener> deeper;
    std::vector<ListPlace> lists;
    if (!FindLists(path, lists, deeper))
      return;
    for (const ListPlace& place : lists) {
      const std::string where = Where(path, mTitle + " list " + std::to_string(place.page) + "." + std::to_string(place.index));
      SCOPED_TRACE(where);
      ASSERT_NE(Fresh(path), nullptr);
      bool typed = false;
      const bool reached = Reach(
          Widget(mWindow->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            const std::vector<Halix::DynamicListPane*> shown = ListsShown(dialog, place);
            ASSERT_LT(place.index, shown.size());
            typed = KeysStayInTheList(*shown[place.index], false);
            EXPECT_TRUE(Answer(dialog, typed ? "OK" : "Cancel"));
          },
          "OK");
      EXPECT_TRUE(reached);
      CloseDialogsOverTheWindow();
      if (typed)
        ExpectKeptOnly();
    }
    WalkDeeper(path, deeper, [this](const Path& next) { KeysAt(next); });
  }

  // The step saved holds what was typed and committed, never what was typed after Tab.
  void ExpectKeptOnly()
  {
    ASSERT_TRUE(mWindow->SaveWorkflowSteps(mListFile));
    const auto saved = SavedSteps(mListFile);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(Stored(*saved.back(), kKept)) << "the row committed with Return lost its text";
    EXPECT_FALSE(Stored(*saved.back(), kNext)) << "the keys typed after Tab went into the list";
  }

  // The keys of a list that act on it alone, as an operator presses them: in the empty list F2
  // and a letter leave the keyboard in the list; "+" then Escape leaves no row (and, in a pane,
  // no mark); a row typed and committed with Return, then Tab into the list and Escape at once
  // keeps the window, the dialog and the row and marks nothing; Tab in, a text, Return, Tab and a
  // text leave the committed row as typed and the keyboard outside the list. `pane`: the list lies
  // in the editor window's pane, whose mark shows at once. Answers whether the list's new row
  // takes typing (only then are the later keys walked).
  bool KeysStayInTheList(Halix::DynamicListPane& list, bool pane)
  {
    namespace User = VelUI::QtTests::User;
    ++mKeyLists;
    QWidget* view = WidgetOfPane(list.GetListView());
    QWidget* add = WidgetOfPane(list.GetAddButton());
    const QPointer<QWidget> window = view->window();
    const QPointer<QWidget> editor = Widget(mWindow);
    const auto inList = [&] {
      QWidget* focus = QApplication::focusWidget();
      return focus && view && (focus == view || view->isAncestorOf(focus));
    };
    const auto stillThere = [&](const char* after) {
      EXPECT_TRUE(editor && editor->isVisible()) << after << " closed the editor window";
      EXPECT_TRUE(window && window->isVisible()) << after << " closed the list's window";
      return editor && editor->isVisible() && window && window->isVisible();
    };
    const auto unmarked = [&](const char* after) {
      if (pane) {
        EXPECT_FALSE(Marked()) << after << " marked the list changed";
      }
    };
    // Shift+Tab from "+" reaches the list before it.
    const auto tabIn = [&] {
      EXPECT_TRUE(User::TabTo(add));
      EXPECT_TRUE(User::TabTo(view, true));
    };
    // The cell open typed over and committed.
    const auto typeKept = [] {
      EXPECT_TRUE(User::Press(Qt::Key_A, Qt::ControlModifier));
      EXPECT_TRUE(User::Type(QString::fromLatin1(kKept)));
      EXPECT_TRUE(User::Press(Qt::Key_Return));
      DeliverPostedEvents();
    };
    const int rows = TypedLists::RowCount(list);
    if (rows == 0) {
      tabIn();
      for (const bool letter : {false, true}) {
        EXPECT_TRUE(letter ? User::Type(QStringLiteral("q")) : User::Press(Qt::Key_F2));
        DeliverPostedEvents();
        if (!stillThere(letter ? "a letter in the empty list" : "F2 in the empty list"))
          return false;
        EXPECT_TRUE(inList()) << (letter ? "a letter" : "F2") << " in the empty list moved the keyboard to "
                              << Describe(QApplication::focusWidget());
        EXPECT_EQ(TypedLists::RowCount(list), 0);
      }
      unmarked("F2 and a letter in the empty list");
    }
    EXPECT_TRUE(User::Click(add));
    DeliverPostedEvents();
    if (!window || !window->isVisible() || !TypingIn(list))
      return false; // a new row without a cell typed into ("+" leaves the keyboard alone)
    ++mTypedKeyLists;
    EXPECT_TRUE(User::Press(Qt::Key_Escape));
    DeliverPostedEvents();
    if (!stillThere("\"+\", Escape"))
      return false;
    EXPECT_EQ(TypedLists::RowCount(list), rows) << "\"+\", Escape kept the new row";
    unmarked("\"+\", Escape");

    // A row typed and committed.
    EXPECT_TRUE(User::Click(add));
    DeliverPostedEvents();
    if (!TypingIn(list)) {
      ADD_FAILURE() << "the second \"+\" opened no cell";
      return false;
    }
    typeKept();
    if (!stillThere("Return in the new row"))
      return false;
    if (pane)
      mWindow->SetDirty(false);

    // Tab in, Escape at once.
    tabIn();
    EXPECT_NE(TypingIn(list), nullptr) << "Shift+Tab into the list opened no cell";
    EXPECT_TRUE(User::Press(Qt::Key_Escape));
    DeliverPostedEvents();
    if (!stillThere("Tab into the list, Escape"))
      return false;
    EXPECT_EQ(TypedLists::RowCount(list), rows + 1) << "Tab into the list, Escape";
    EXPECT_TRUE(WaitUntil(inList)) << "after Escape the keyboard is in " << Describe(QApplication::focusWidget());
    unmarked("Tab into the list, Escape");

    // Tab in, the same text, Return, Tab, a text: the row keeps its text.
    tabIn();
    if (!TypingIn(list)) {
      ADD_FAILURE() << "Shift+Tab into the list opened no cell";
      return true;
    }
    typeKept();
    EXPECT_TRUE(User::Press(Qt::Key_Tab));
    DeliverPostedEvents();
    EXPECT_FALSE(inList()) << "Tab after Return left the keyboard in the list: "
                           << Describe(QApplication::focusWidget());
    EXPECT_TRUE(User::Type(QString::fromLatin1(kNext)));
    DeliverPostedEvents();
    stillThere("Tab after Return, a text");
    EXPECT_EQ(TypedLists::RowCount(list), rows + 1);
    return true;
  }

  StepKernel::Activity* mKind = nullptr;
  std::string mName;
  std::string mTitle;
  ProcessorSetupWindow* mWindow = nullptr;
  std::vector<Expected> mExpected; // one for each step of the window, in order
  std::map<std::string, std::size_t> mBaselines; // the row of each step prepared and left alone
  std::set<std::string> mUnpreparable;
  std::optional<std::size_t> mBaseline;          // the one the step walked now is compared with

public:
  // Walks the dialogs of every kind on a list whose step holds what no control lists (the
  // kind's seeded lists), the list opened afresh from its file in `folder` for each dialog.
  void WalkOkAtOnce(const TempFolder& folder)
  {
    ForEveryKind([&](const Path& path) { OkAtOnceAt(path, folder, std::nullopt); },
                 [&] {
                   mSeeded = folder.File(mName + ".pal");
                   ASSERT_TRUE(mWindow->SaveWorkflowSteps(mSeeded)) << mName;
                   std::string text = ReadBytes(mSeeded);
                   for (const SeededList& seed : SeededLists()) {
                     if (seed.kind == "*" ? Seed(text, seed) : mName == seed.kind) {
                       EXPECT_TRUE(seed.kind == "*" || Seed(text, seed)) << mName << " stores no list " << seed.key;
                       mSeedsMet.insert(seed.kind + " " + seed.key);
                     }
                   }
                   WriteBytes(mSeeded, text);
                 },
                 {}, true);
  }
  int mAnswered = 0;
  std::set<std::string> mSeedsMet;

private:
  // Opens the seeded list in a window of its own, does what the openers of `path` need and saves
  // that; reaches the dialog at the end of `path` and answers it, and those it was reached
  // through, with OK at once: nothing is marked, and Save leaves the file as it was. Then the
  // dialogs it opens.
  // `adds`: whether the last opener is a button that adds what its dialog shows, when the dialog
  // it lies in told; else it is read from the pane.
  void OkAtOnceAt(const Path& path, const TempFolder& folder, std::optional<bool> adds)
  {
    const VelSys::FileSpec file = folder.File(mName + " opened.pal");
    WriteBytes(file, ReadBytes(mSeeded));
    auto* opened = new ProcessorSetupWindow;
    Show(opened);
    Widget(opened)->resize(1600, 2400);
    DeliverPostedEvents();
    std::vector<Opener> deeper;
    std::vector<bool> deeperAdds;
    bool settings = false;
    mTitle.clear();
    if (opened->LoadWorkflowSteps(file)) {
      QWidget* pane = ShowRow(opened, 0);
      const bool prepared = pane && PrepareAlong(opened, pane, path);
      if (prepared && Marked(opened)) {
        EXPECT_TRUE(opened->SaveWorkflowSteps(file)) << Where(path, "prepared");
      }
      if (prepared && !adds)
        adds = Adds(pane, path[0], false);
      const std::string before = ReadBytes(file);
      const bool came = prepared && Reach(
          Widget(opened->GetShownPane()), path, 0,
          [&](QWidget* dialog) {
            mTitle = dialog->windowTitle().remove(QStringLiteral("[*]")).toStdString();
            if (!IsSettingsDialog(dialog))
              return;
            settings = true;
            deeper = DialogOpeners(dialog);
            for (const Opener& opener : ImageButtonOpeners(dialog))
              deeper.push_back(opener);
            for (const Opener& opener : deeper)
              deeperAdds.push_back(Adds(dialog, opener, true));
            EXPECT_TRUE(Answer(dialog, "OK")) << Where(path);
          },
          "OK");
      CloseDialogsOver(opened);
      if (came && settings && !adds.value_or(false)) {
        ++mAnswered;
        const std::string where = Where(path, "answered with OK at once");
        EXPECT_FALSE(Marked(opened)) << where << ": the list is marked changed";
        // Save, as Ctrl+S gives it: enabled only when the list is changed.
        Command("save");
        const std::string after = ReadBytes(file);
        EXPECT_TRUE(after == before) << where << ": Save changes the file: " << FirstDifference(before, after);
      }
    } else {
      ADD_FAILURE() << mName << ": the seeded list does not open";
    }
    opened->SetDirty(false); // nothing to ask on closing
    delete opened;
    DeliverPostedEvents();
    for (std::size_t at = 0; at < deeper.size() && path.size() < kDeepest; ++at) {
      Path next = path;
      next.push_back(deeper[at]);
      OkAtOnceAt(next, folder, deeperAdds[at]);
    }
  }

  // Whether the opener is a button that adds what its dialog shows ("Add rule"): OK is the change
  // there. `inDialog`: `root` is a dialog, whose answering buttons are no openers.
  static bool Adds(QWidget* root, const Opener& opener, bool inDialog)
  {
    if (opener.way != Opener::kButton && opener.way != Opener::kButtonAfterControl)
      return false;
    ShowPage(root, opener.page);
    const std::vector<QAbstractButton*> buttons = inDialog ? InnerButtons(root) : PushButtons(root);
    return opener.index < buttons.size() &&
           buttons[opener.index]->text().remove('&').startsWith(QLatin1String("Add"), Qt::CaseInsensitive);
  }

  // Where two texts part, with some of each from there.
  static std::string FirstDifference(const std::string& one, const std::string& other)
  {
    std::size_t at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at])
      ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "at byte " + std::to_string(at) + ", was \"" + one.substr(from, 240) + "\", is \"" +
           other.substr(from, 240) + "\"";
  }

  VelSys::FileSpec mSeeded;

public:
  int mDialogs = 0;
  int mOperated = 0;
  int mRefusing = 0;
};

// What a walk counts: `count` under `name`, and each of `met` once, named after `prefix`.
Tally TallyOf(const std::string& name, int count, const std::string& prefix, const std::set<std::string>& met)
{
  Tally own{{name, count}};
  for (const std::string& each : met)
    own[prefix + each] = 1;
  return own;
}

TEST_F(EveryDialogTest, EachControlOfEachDialogChangesItsStepOnOkOnlyAndReachesTheFile)
{
  WalkEveryDialog();
  // The walk found the dialogs: the PostScript and PDF settings, the marks, colour management,
  // the separations of both output kinds, the trapping pairs and the separations of a pair.
  if (auto totals = WalkTotals({{"dialogs", mDialogs}, {"operated", mOperated}})) {
    EXPECT_GT((*totals)["dialogs"], 40);
    EXPECT_GT((*totals)["operated"], 150);
  }
}

TEST_F(EveryDialogTest, OkWithATextAFieldRefusesKeepsTheDialogSaysWhyAndGivesTheFieldTheFocus)
{
  WalkEveryRefusal();
  // The flattening options of three kinds, the marks and the more PostScript settings.
  if (auto totals = WalkTotals({{"refusing", mRefusing}})) {
    EXPECT_GE((*totals)["refusing"], 20);
  }
}

// "+" under each typed list of each dialog opens the new row's first cell: what is typed lands
// there; Tab commits it and opens the next; Return ends the row; after OK the step holds both.
TEST_F(EveryDialogTest, EveryListsNewRowTakesTheTypingAndTabGoesOnToItsNextCell)
{
  TempFolder folder;
  WalkEveryList(folder);
  if (auto totals = WalkTotals(TallyOf("lists", mLists, "met ", mListsMet))) {
    EXPECT_GE((*totals)["lists"], static_cast<int>(TypedListCases().size()));
    for (const TypedLists::TypedListCase& c : TypedListCases())
      EXPECT_TRUE(totals->count("met " + std::string(c.list))) << c.list << " was not met";
  }
}

// Each dialog and sheet, opened on a list whose step holds what no control of it lists (a record
// it cannot show, a level no item lists, a value or a name its kind does not carry, a field of
// another key) and answered with OK at once, marks nothing, and Save leaves the file as it was,
// byte for byte.
TEST_F(EveryDialogTest, EveryDialogAnsweredWithOkAtOnceMarksNothingAndKeepsTheFileByteForByte)
{
  TempFolder folder;
  WalkOkAtOnce(folder);
  if (auto totals = WalkTotals(TallyOf("answered", mAnswered, "seeded ", mSeedsMet))) {
    EXPECT_GT((*totals)["answered"], 40);
    for (const SeededList& seed : SeededLists())
      EXPECT_TRUE(totals->count("seeded " + seed.kind + " " + seed.key))
          << seed.kind << " " << seed.key << " was not seeded";
  }
}

// The keys of every list of every pane and dialog act on the list alone: Escape in a cell never
// closes a window, Tab after Return moves on, "+" then Escape leaves no row, and a key with
// nothing to act on leaves the keyboard in the list.
TEST_F(EveryDialogTest, EveryListsKeysActOnTheListAlone)
{
  TempFolder folder;
  WalkEveryListsKeys(folder);
  if (auto totals = WalkTotals({{"lists", mKeyLists}, {"typed lists", mTypedKeyLists}})) {
    EXPECT_GE((*totals)["lists"], 30);
    EXPECT_GE((*totals)["typed lists"], 15);
  }
}

} // namespace
