/*
 * Checks how cursors get their identifiers and how one is made current. InitCursors creates the
 * standard shapes and then the image cursors of a table; the manager keeps the platform halves by
 * identifier, and SetCursor looks one up and applies it. The tests put their images into the
 * resource cache beforehand, since a table row whose image cannot be found gets no identifier.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIResourceManager.h"

using namespace VelUI;
using namespace VelUITest;

namespace {

using CursorTest = ApplicationTest;

VelUICursorImpStandIn& Half(unsigned int id)
{
  // A dynamic_cast of null gives null, so an unused identifier and a half of another type both end
  // in the exception below.
  auto* half = dynamic_cast<VelUICursorImpStandIn*>(VelUICursorManager::Instance()->GetCursor(id));
  if (!half)
    throw std::logic_error("no stand-in cursor under that identifier");
  return *half;
}

// An image entered into the resource cache under the name, so that no file is needed.
void CacheImage(const char* name)
{
  VelUIResourceManager::Instance()->CacheImage(new VelUIDrawingImage(VelUIDrawingImage::kFormatARGB, 16, 16), name,
                                               "CursorTest");
}

} // namespace

TEST_F(CursorTest, StandardShapesAreMadeOnceAndSettingACursorShowsItUntilTheNextSuccessfulSet)
{
  VelUICursor::InitCursors(nullptr);
  VelUICursor::InitCursors(nullptr);
  for (unsigned int shape = 1; shape <= 17; ++shape)
    EXPECT_EQ(Half(shape).GetShape(), shape);
  EXPECT_EQ(VelUICursorManager::Instance()->GetCursor(0), nullptr);

  EXPECT_FALSE(VelUICursor::SetCursor(0));
  ASSERT_TRUE(VelUICursor::SetCursor(5));
  // Taken as a base because only a minimum of 1 is expected; the later checks compare against it.
  const int shown = Half(5).GetApplyCount();
  EXPECT_GE(shown, 1);
  EXPECT_FALSE(VelUICursor::SetCursor(4000)); // nothing cached there
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 5u);
  VelUICursor::RefreshCursor(); // re-applies the cursor set before the failed one
  EXPECT_EQ(Half(5).GetApplyCount(), shown + 1);
  ASSERT_TRUE(VelUICursor::SetCursor(13));
  EXPECT_EQ(VelUICursor::GetCurrentCursorID(), 13u);
  EXPECT_EQ(Half(5).GetApplyCount(), shown + 1);

  // The manager keeps the half it holds and drops one offered under a used identifier.
  VelUICursorImp* kept = VelUICursorManager::Instance()->GetCursor(5);
  VelUICursorManager::Instance()->CacheCursor(new VelUICursorImpStandIn, 5);
  EXPECT_EQ(VelUICursorManager::Instance()->GetCursor(5), kept);
}

TEST_F(CursorTest, ImageCursorsAreNumberedInTableOrderAcrossCallsAndRegisterEachImageOnce)
{
  CacheImage("Hand");
  CacheImage("Pen");
  const VelUICursorTableInfo first[] = {{"Hand", "CursorTest", 3, 4},
                                        {"Missing", "CursorTest", 1, 1},
                                        {"Hand", "CursorTest", 5, 5},
                                        {nullptr, nullptr, 0, 0}};
  VelUICursor::InitCursors(first);
  const unsigned int handID = VelUICursor::GetCursorIDFromResource("Hand", "CursorTest");
  // The standard shapes occupy 1 to 17, so 18 is the lowest identifier an image can get.
  EXPECT_GE(handID, 18u);
  // The answer for an unknown image is 1, which is also the identifier of a standard shape, so it
  // cannot serve as a test for failure.
  EXPECT_EQ(VelUICursor::GetCursorIDFromResource("Missing", "CursorTest"), 1u);
  EXPECT_FALSE(VelUICursor::SetCursor(handID + 1)); // the missing entry got no identifier
  EXPECT_EQ(Half(handID).GetImageName(), "Hand");
  EXPECT_EQ(Half(handID).GetImagePrefix(), "CursorTest");
  // The row's 3 and 4 come back as the point (4, 3), in reverse order. The 5, 5 of the repeated
  // row has no effect.
  EXPECT_EQ(Half(handID).GetHotSpot(), VelSys::TemplatePoint<int>(4, 3));

  const VelUICursorTableInfo second[] = {{"Pen", "CursorTest", 0, 0}, {"Hand", "CursorTest", 0, 0}, {nullptr, nullptr, 0, 0}};
  VelUICursor::InitCursors(second);
  // Numbering continues from the first call: if Hand had 18, Pen gets 19, and the repeated Hand
  // keeps 18.
  EXPECT_EQ(VelUICursor::GetCursorIDFromResource("Pen", "CursorTest"), handID + 1);
  EXPECT_EQ(VelUICursor::GetCursorIDFromResource("Hand", "CursorTest"), handID);
  EXPECT_TRUE(VelUICursor::SetCursor(handID + 1));
  EXPECT_EQ(Half(handID + 1).GetApplyCount(), 1);
}
