/*
 * Checks single property objects on their own, without an activity around them. The first test
 * attaches a MessageCounter to each model through its Broadcaster base and runs two closures, one
 * that sets the present value again and one that changes it. The other tests call the properties
 * directly and look at starting bounds, copies, defaults and, for files, the way through XML.
 */
#include "StepKernelTestSupport.h"

#include "VelSys/Broadcaster.h"

#include <gtest/gtest.h>

#include <functional>

using namespace StepKernelTest;

namespace {

struct MessageCounter : VelSys::Listener {
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    // Counts this one message code only, so other messages a model may send do not disturb the
    // result.
    if (message == FourCC("modc"))
      ++changes;
    return true;
  }
  int changes = 0;
};

} // namespace

TEST(Properties, ModelPropertiesAnnounceOnlyRealChanges)
{
  StepKernel::IntegerProperty integer;
  StepKernel::DoubleProperty real;
  StepKernel::BooleanProperty boolean;
  StepKernel::StringDataEntry entry;
  StepKernel::StringProperty text;
  StepKernel::Uni16StringProperty text16;
  StepKernel::FileProperty file;
  StepKernel::Template pattern("a", false, false);

  // The Broadcaster reference lets one loop listen to models of unrelated types, and the closures
  // capture the same objects by reference, so they act on the model being listened to.
  struct Case {
    const char* what;
    VelSys::Broadcaster& model;
    std::function<void()> same;
    std::function<void()> change;
  };
  // For the double, going from 0.0 to -0.0 has to count as a change although the two are equal
  // under ==, so a plain comparison of values is not enough to decide.
  const Case cases[] = {
    {"integer", integer, [&] { integer.SetValue(0); }, [&] { integer.SetValue(4); }},
    {"double", real, [&] { real.SetValue(0.0); }, [&] { real.SetValue(-0.0); }},
    {"boolean", boolean, [&] { boolean.SetValue(false); }, [&] { boolean.SetValue(true); }},
    {"string entry", entry, [&] { entry.SetString(u""); }, [&] { entry.SetString(u"x"); }},
    {"string", text, [&] { text.SetValue(""); }, [&] { text.SetValue("x"); }},
    {"16-bit string", text16, [&] { text16.SetValue(u""); }, [&] { text16.SetValue(u"x"); }},
    {"file", file, [&] { file.Reset(); }, [&] { file.SetURL(VelSys::FileSpecURL("file:///tmp/", false)); }},
    {"template", pattern, [&] { pattern.SetTemplateName("a"); }, [&] { pattern.SetTemplateName("b"); }},
  };
  for (const Case& c : cases) {
    MessageCounter counter;
    c.model.AddListener(&counter);
    // Has to run before the change: it sets the value the model was built with, which would be a
    // real change afterwards.
    c.same();
    EXPECT_EQ(counter.changes, 0) << c.what;
    c.change();
    EXPECT_EQ(counter.changes, 1) << c.what;
  }
}

TEST(Properties, NumericPropertiesStartWithTheFrameworkBounds)
{
  const StepKernel::IntegerProperty integer;
  EXPECT_EQ(integer.mValue, 0);
  EXPECT_EQ(integer.mMinimum, -1000000000);
  EXPECT_EQ(integer.mMaximum, 1000000000);
  EXPECT_EQ(integer.mFactor, 1);
  EXPECT_FALSE(integer.mPercent);
  const StepKernel::DoubleProperty real;
  EXPECT_EQ(real.mMinimum, -1000000000.0);
  EXPECT_EQ(real.mMaximum, 1000000000.0);
}

TEST(FileProperty, CopiesCompareEqualAndThePseudoFolderKeepsItsText)
{
  // This text is neither a path nor a URL with a scheme, yet it has to count as valid and come
  // back unaltered.
  StepKernel::FileProperty fonts(VelSys::FileSpecURL("PS default fonts", true));
  EXPECT_TRUE(fonts.GetURL().IsValid());
  EXPECT_EQ(fonts.GetGenericPath(), "PS default fonts");
  // Copied before the reset, so the inequality below shows that the copy does not follow its
  // source.
  const StepKernel::FileProperty copy(fonts);
  EXPECT_EQ(copy, fonts);
  fonts.Reset();
  EXPECT_NE(copy, fonts);
  EXPECT_TRUE(fonts.IsEmpty());

  // Each folder written into its own element reads back equal, as the folder lists store them.
  const char* urls[] = {"PS default fonts", "file:///Library/Fonts/", "smb://server/share/A%20B/", "/opt/fonts"};
  for (const char* text : urls) {
    const StepKernel::FileProperty written(VelSys::FileSpecURL(text, true));
    Xml::Element element("Preference");
    // The key is set by the caller, as for a row in a list; SaveToXml itself supplies the "File"
    // type.
    element.setAttribute("Key", "1");
    written.SaveToXml(element, nullptr);
    EXPECT_EQ(element.getAttributeValue("Type")->toString(), "File");
    StepKernel::FileProperty read;
    read.ReadFromXml(*ThroughText(element));
    EXPECT_EQ(read, written) << text;
    EXPECT_EQ(read.GetFullPath(), written.GetFullPath()) << text;
  }
}

TEST(Template, SetupDefaultGoesBackToThePatternAndNoFolder)
{
  StepKernel::Template pattern("%name%.pdf", false, false);
  // Name and folder are both changed first, so a SetupDefault that did nothing, or restored only
  // one of them, would fail. The name goes back to the constructor's pattern, not to an empty
  // text.
  pattern.SetTemplateName("other");
  pattern.GetFolder().SetURL(VelSys::FileSpecURL("file:///tmp/", false));
  pattern.SetupDefault();
  EXPECT_EQ(pattern.GetTemplateName(), "%name%.pdf");
  EXPECT_TRUE(pattern.GetFolder().IsEmpty());

  StepKernel::NameTemplate name("%name%", false);
  EXPECT_TRUE(name.IsNameOnly());
  // The label is given as narrow text and handed back as 16-bit text.
  name.SetNameLabel(std::string("FILE NAME"));
  EXPECT_EQ(name.GetNameLabel(), u"FILE NAME");
}
