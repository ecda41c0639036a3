#include "ValueModelTestSupport.h"
#include "VelUI/Models/VelUIBoolModel.h"
#include "VelUI/Models/VelUITimeModel.h"
#include "VelUI/Models/VelUITristateModel.h"
#include "VelUI/Models/VelUIURLModel.h"
#include "VelSys/Locale.h"

#include <gtest/gtest.h>

using namespace VelUI;
using VelUITest::MessageRecorder;

TEST(VelUIPersistentValueModels, NotifyOnlyRealChanges)
{
  VelUIPersistentBoolModel flag(false);
  VelUIPersistentTristateModel state(VelUITristateModel::kMixed);
  VelUIPersistentTimeModel time(VelSys::Time(100));
  VelUIPersistentURLModel url(VelSys::FileSpecURL("file:///tmp/a.pal"));
  MessageRecorder recorder;
  recorder.Listen(flag);
  recorder.Listen(state);
  recorder.Listen(time);
  recorder.Listen(url);

  flag.SetBool(false);
  state.SetState(VelUITristateModel::kMixed);
  time.SetTime(VelSys::Time(100));
  url.SetURL(VelSys::FileSpecURL("file:///tmp/a.pal"));
  EXPECT_TRUE(recorder.lines.empty());

  flag.SetBool(true);
  state.SetState(VelUITristateModel::kOn);
  time.SetTime(VelSys::Time(101));
  url.SetURL(VelSys::FileSpecURL("file:///tmp/b.pal"));
  EXPECT_EQ(recorder.lines.size(), 4u);
  EXPECT_EQ(recorder.Count("modc"), 4);
  EXPECT_TRUE(flag.GetBool());
  EXPECT_EQ(state.GetState(), VelUITristateModel::kOn);
  EXPECT_EQ(time.GetTime(), VelSys::Time(101));
  EXPECT_EQ(url.GetURL(), VelSys::FileSpecURL("file:///tmp/b.pal"));
}

TEST(VelUIBoolModelTristateConvertor, ShowsABoolModelAndIgnoresMixed)
{
  VelUIPersistentBoolModel model(true);
  VelUIBoolModelTristateConvertor convertor;
  EXPECT_EQ(convertor.GetState(model), VelUITristateModel::kOn);
  convertor.SetState(model, VelUITristateModel::kMixed);
  EXPECT_TRUE(model.GetBool());
  convertor.SetState(model, VelUITristateModel::kOff);
  EXPECT_FALSE(model.GetBool());
  EXPECT_EQ(convertor.GetState(model), VelUITristateModel::kOff);
  convertor.SetState(model, VelUITristateModel::kOn);
  EXPECT_TRUE(model.GetBool());
}

TEST(VelUIValueModelComparators, OrderMixedOffOnAndFalseTrue)
{
  VelUIPersistentTristateModel mixed(VelUITristateModel::kMixed), off(VelUITristateModel::kOff),
      on(VelUITristateModel::kOn);
  VelUITristateModelComparator tristate;
  EXPECT_TRUE(tristate.Less(mixed, off));
  EXPECT_TRUE(tristate.Less(off, on));
  EXPECT_FALSE(tristate.Less(on, mixed));
  EXPECT_FALSE(tristate.Less(off, off));

  VelUIPersistentBoolModel no(false), alsoNo(false), yes(true);
  VelUIBoolModelComparator boolean;
  EXPECT_TRUE(boolean.Less(no, yes));
  EXPECT_FALSE(boolean.Less(yes, no));
  EXPECT_FALSE(boolean.Less(no, alsoNo));
  EXPECT_FALSE(boolean.Less(alsoNo, no));

  VelUIPersistentTimeModel early(VelSys::Time(5)), late(VelSys::Time(6));
  VelUITimeModelComparator times;
  EXPECT_TRUE(times.Less(early, late));
  EXPECT_FALSE(times.Less(late, early));
}

TEST(VelUIValueConvertors, DefaultsReadAndWriteTheModelAndBasesAreReadOnly)
{
  VelUIPersistentTristateModel state(VelUITristateModel::kOff);
  VelUIDefaultTristateConvertor tristate;
  tristate.SetState(state, VelUITristateModel::kMixed);
  EXPECT_EQ(tristate.GetState(state), VelUITristateModel::kMixed);

  VelUIPersistentURLModel url;
  VelUIDefaultURLConvertor urls;
  urls.SetURL(url, VelSys::FileSpecURL("file:///tmp/c.pal"));
  EXPECT_EQ(urls.GetURL(url).GetURLString(), VelSys::FileSpecURL("file:///tmp/c.pal").GetURLString());

  // A convertor that only reads: the base setter leaves the model alone.
  class ReadOnly : public VelUIBoolConvertor {
  public:
    bool GetBool(const VelUIModel&) const override { return true; }
  };
  VelUIPersistentBoolModel flag(false);
  ReadOnly readOnly;
  readOnly.SetBool(flag, true);
  EXPECT_FALSE(flag.GetBool());
}

TEST(VelUITimeModelPlatformFormatter, WritesTheLocaleText)
{
  VelUIPersistentTimeModel time(VelSys::Time(86400 * 180)); // the end of June 1970
  const Uni16String text = VelUITimeModelPlatformFormatter().GetString(time);
  EXPECT_NE(text.find(u"1970-06"), Uni16String::npos);
}
