// A list whose step holds a value finer than its field shows, read in the editor window and saved;
// the field's shown text typed back over it and Tab, at once or after another value and Tab: the
// window stays unchanged and a save writes the value read, for every kind of number field (angles,
// scales, percentages, resolutions shown in another unit).
#include "EveryControlWalk.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using namespace EveryControl;

// The text of the value of parameter `key` in a saved list; empty when it holds none.
std::string ValueOf(const std::string& list, const std::string& key)
{
  const QRegularExpression value(QStringLiteral("Key=\"%1\"[^>]*>\\s*<Value>([^<]*)</Value>")
                                     .arg(QRegularExpression::escape(QString::fromStdString(key))));
  const QRegularExpressionMatch match = value.match(QString::fromStdString(list));
  return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

// The list with the value of parameter `key` replaced by `text`.
std::string WithValue(const std::string& list, const std::string& key, const std::string& text)
{
  const QRegularExpression value(QStringLiteral("(Key=\"%1\"[^>]*>\\s*<Value>)[^<]*(</Value>)")
                                     .arg(QRegularExpression::escape(QString::fromStdString(key))));
  return QString::fromStdString(list)
      .replace(value, QStringLiteral("\\1%1\\2").arg(QString::fromStdString(text)))
      .toStdString();
}

// The one field of the shown pane, on whichever page, that shows `text`; its page is shown.
QLineEdit* FieldShowing(QWidget* pane, const QString& text)
{
  QLineEdit* found = nullptr;
  int foundOn = -1;
  for (int page = 0; page < PageCount(pane); ++page) {
    if (!ShowPage(pane, page))
      return nullptr;
    for (QLineEdit* edit : pane->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->text() == text) {
        if (found)
          return nullptr;
        found = edit;
        foundOn = page;
      }
  }
  if (found && !ShowPage(pane, foundOn))
    return nullptr;
  return found;
}

// The box of the shown pane, on whichever page, titled `title`; its page is shown.
QCheckBox* BoxTitled(QWidget* pane, const QString& title)
{
  for (int page = 0; page < PageCount(pane); ++page) {
    if (!ShowPage(pane, page))
      return nullptr;
    for (QCheckBox* box : pane->findChildren<QCheckBox*>())
      if (box->isVisible() && box->text().remove(u'&') == title)
        return box;
  }
  return nullptr;
}

class TypedBackTest : public WindowFixture {};

TEST_F(TypedBackTest, TheTextAFieldShowsForAFinerValueTypedBackKeepsTheValue)
{
  VelUI::SetModalHook(&CancelEveryDialog);
  struct Case {
    const char* what;
    const char* kind;
    const char* key;
    const char* stored; // as the list holds it
    const char* shown;  // as the field shows it
    std::vector<std::pair<const char*, const char*>> others; // so that no other field shows it
    std::vector<const char*> ticked;                         // the boxes that enable the field
  } const cases[] = {
      {"Transform, rotation (degrees over radians)", "Trnf", "Angl", "0.21547274495277827", "12.3457", {}, {}},
      {"Transform, vertical scale (percent over a factor)", "Trnf", "Scav", "0.123456789", "12.3457", {}, {}},
      {"Transform, horizontal scale shown as nothing but 0", "Trnf", "Scah", "1e-09", "0", {{"Angl", "1"}, {"Shea", "0.5"}}, {}},
      {"Transform, shear shown as 0", "Trnf", "Shea", "1.7453292519943295e-07", "0", {{"Angl", "1"}}, {}},
      {"PostScript Output, distortion (with %)", "PSOu", "Disv", "0.12345", "0.123%", {}, {}},
      {"Full Step and Repeat, distortion (a float, with %)", "SRFu", "VDis", "0.12345", "0.1235%", {}, {}},
      {"PDF Output, vertical distortion", "PDFo", "DstV", "0.12345", "0.123", {{"DstH", "0.5"}}, {}},
      {"Flatten, resolution per inch shown per cm", "FLAT", "FlRe", "150", "59.06", {{"FlUn", "1"}}, {}},
      {"Flatten, maximum resolution per inch shown per cm", "FLAT", "FlMR", "2400", "944.88", {{"FlUn", "1"}}, {}},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VelSys::FileSpec file = folder.File(std::string(c.kind) + ".pal");
    {
      ProcessorSetupWindow* writer = Open();
      Add(writer, {FourCC(c.kind)});
      ASSERT_TRUE(writer->SaveWorkflowSteps(file));
      delete writer;
      ASSERT_TRUE(DeliverPostedEvents());
    }
    const std::string written = ReadBytes(file);
    ASSERT_FALSE(ValueOf(written, c.key).empty());
    std::string list = WithValue(written, c.key, c.stored);
    for (const auto& [key, value] : c.others)
      list = WithValue(list, key, value);
    WriteBytes(file, list);

    // The shown text typed back at once, and after another value.
    for (const bool another : {false, true}) {
      SCOPED_TRACE(another ? "after another value" : "at once");
      WriteBytes(file, list);
      ProcessorSetupWindow* window = Open();
      ASSERT_TRUE(window->LoadWorkflowSteps(file));
      ASSERT_TRUE(window->SaveWorkflowSteps(file));
      const std::string read = ValueOf(ReadBytes(file), c.key);
      ASSERT_FALSE(read.empty());
      ClickRow(window, 0);
      QWidget* pane = Widget(window->GetShownPane());
      ASSERT_NE(pane, nullptr);
      for (const char* title : c.ticked) {
        QCheckBox* box = BoxTitled(pane, QString::fromUtf8(title));
        ASSERT_NE(box, nullptr) << title;
        ASSERT_EQ(Operate(box), "") << title;
      }
      QLineEdit* field = FieldShowing(pane, QString::fromUtf8(c.shown));
      ASSERT_NE(field, nullptr) << "no field shows " << c.shown;
      if (c.ticked.empty())
        ASSERT_FALSE(window->IsDirty());
      else
        window->SetDirty(false);

      if (another) {
        ASSERT_EQ(Operate(field, Qt::Key_Tab), "");
        ASSERT_TRUE(DeliverPostedEvents());
        ASSERT_TRUE(window->IsDirty());
      }
      ASSERT_TRUE(User::Retype(field, QString::fromUtf8(c.shown), Qt::Key_Tab));
      ASSERT_TRUE(DeliverPostedEvents());
      EXPECT_FALSE(window->IsDirty());
      EXPECT_FALSE(Widget(window)->isWindowModified());
      EXPECT_EQ(field->text().toStdString(), c.shown);

      // Saved, the step relabelled so that there is something to save, the file removed first so
      // that only the save writes what it holds.
      Step(window, 0)->SetLabel(u"typed back");
      std::filesystem::remove(file.GetPath());
      ASSERT_TRUE(Command("save"));
      EXPECT_FALSE(window->IsDirty());
      EXPECT_EQ(ValueOf(ReadBytes(file), c.key), read);
      delete window;
      ASSERT_TRUE(DeliverPostedEvents());
    }
  }
}

} // namespace
