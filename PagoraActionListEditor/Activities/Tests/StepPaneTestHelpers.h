#pragma once
// Small helpers of the step pane tests: stored steps with chosen values, and what the Qt
// widgets of a shown pane show.
#include "ActivityPaneTestSupport.h"

#include "Framework/Tests/FrameworkTestSupport.h"
#include "GeometryActivityTestSupport.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "StepKernel/ParameterXML.h"
#include "VelUI/Controls/VelUIPaneButton.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace StepPaneTest {

using ActivityPaneTest::WidgetOf;

inline Uni16String U(const char* text) { return VelSys::Uni16StringFromUTF8(text); }

// A stored step of the kind: its defaults with some values replaced, as another editor may
// have written them.
inline std::unique_ptr<Xml::Element> StepWith(const char* id, const std::map<std::string, std::string>& values)
{
  auto step = GeometryTest::NewStep(id);
  auto stored = FrameworkTest::StoredStep(*step);
  for (std::size_t i = 0; i < stored->getChildElementCount(); ++i) {
    Xml::Element& parameter = *stored->getChildElement(i);
    const Xml::DataHolder* key = parameter.getAttributeValue("Key");
    if (key != nullptr && values.count(key->toString()) > 0)
      StepKernel::SetStoredValueText(parameter, values.at(key->toString()));
  }
  return stored;
}

inline bool Enabled(const VelUI::VelUIPane* pane) { return WidgetOf(pane)->isEnabled(); }

inline std::string Shown(const VelUI::VelUIPane* field)
{
  QWidget* widget = WidgetOf(field);
  auto* edit = qobject_cast<QLineEdit*>(widget);
  if (edit == nullptr)
    edit = widget->findChild<QLineEdit*>();
  return edit != nullptr ? edit->text().toStdString() : "<no field>";
}

inline std::string Current(const VelUI::VelUIPane* popup)
{
  return qobject_cast<QComboBox*>(WidgetOf(popup))->currentText().toStdString();
}

inline std::vector<std::string> Items(const VelUI::VelUIPane* popup)
{
  auto* box = qobject_cast<QComboBox*>(WidgetOf(popup));
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i)
    items.push_back(box->itemText(i).toStdString());
  return items;
}

inline bool Checked(const VelUI::VelUIPane* checkBox) { return WidgetOf(checkBox)->property("checked").toBool(); }

// Saves a picture of a top-level widget (a dialog or an alert) as <name>.png in the folder
// VEL_TEST_PICTURES names, if any.
inline void PictureOf(QWidget* top, const char* name)
{
  const char* folder = std::getenv("VEL_TEST_PICTURES");
  if (folder == nullptr || *folder == '\0' || top == nullptr)
    return;
  QDir().mkpath(QString::fromUtf8(folder));
  top->window()->grab().save(QDir(QString::fromUtf8(folder)).filePath(QString(name) + ".png"));
}

class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const char* value) : mName(name)
  {
    if (const char* old = std::getenv(name))
      mOld = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment()
  {
    if (mOld)
      setenv(mName, mOld->c_str(), 1);
    else
      unsetenv(mName);
  }

private:
  const char* mName;
  std::optional<std::string> mOld;
};

// A pane host with what every step pane test asks of the shown step.
class StepPane : public ActivityPaneTest::PaneHost {
protected:
  HalixCheckBox* Box(const char* title)
  {
    HalixCheckBox* box = ActivityPaneTest::PaneWithText<HalixCheckBox>(pane, title);
    EXPECT_NE(box, nullptr) << title;
    return box;
  }
  VelUI::VelUIPaneButton* Button(const char* title)
  {
    VelUI::VelUIPaneButton* button = ActivityPaneTest::PaneWithText<VelUI::VelUIPaneButton>(pane, title);
    EXPECT_NE(button, nullptr) << title;
    return button;
  }
  // Shown and committed without an edit, the step is stored as it was and nothing is dirty.
  void ExpectCommitChangesNothing()
  {
    std::string before, after;
    FrameworkTest::StoredStep(*activity, &before);
    Commit();
    FrameworkTest::StoredStep(*activity, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(activity->IsActivityDirty());
  }
  std::string Stored(const char* key) { return ActivityPaneTest::StoredValue(*FrameworkTest::StoredStep(*activity), key); }
};

} // namespace StepPaneTest
