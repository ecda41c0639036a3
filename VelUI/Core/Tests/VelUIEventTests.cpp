/*
 * Builds single event and parameter objects and reads back what they report, with no application
 * or window behind them. The cases cover the handled flag, the split between control and typing
 * keys, and who owns what an event carries: a post record owns its event, a pointer event only
 * borrows its address, and an open-files event takes the vector moved into it.
 */
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Core/VelUIOpenFilesEvent.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIPostEvent.h"
#include "VelSys/FourCharCode.h"
#include <gtest/gtest.h>

using namespace VelUI;
using VelSys::FourCC;

namespace {

// Counts its own destruction.
class CountedEvent : public VelUIEvent {
public:
  // Keeps a reference to the caller's counter, so the counter must outlive the event.
  CountedEvent(int& destroyed) : VelUIEvent(FourCC("deld")), mDestroyed(destroyed) {}
  ~CountedEvent() override { ++mDestroyed; }

private:
  int& mDestroyed;
};

} // namespace

TEST(VelUIEvent, StartsUnhandledAndStaysHandledOnceMarked)
{
  VelUIEvent event(FourCC("acta"));
  EXPECT_EQ(event.GetType(), FourCC("acta"));
  EXPECT_FALSE(event.IsHandled());
  event.Handled();
  event.Handled();
  EXPECT_TRUE(event.IsHandled());
}

TEST(VelUIKeyboardEvent, TellsControlKeysFromTypingKeys)
{
  struct Case {
    unsigned int key;
    bool control;
  };
  // The false cases 118, 120 and 122 lie between true ones, so a simple range check would not
  // pass.
  const Case cases[] = {{36, true},  {47, true},  {48, true},  {51, true},  {53, true},  {76, true},
                        {115, true}, {116, true}, {117, true}, {119, true}, {121, true}, {123, true},
                        {124, true}, {125, true}, {126, true}, {49, false}, {0, false},  {46, false},
                        {118, false}, {120, false}, {122, false}, {127, false}};
  for (const Case& c : cases) {
    VelUIKeyboardEvent event(FourCC("keyd"), c.key, 0, u'x', u"x");
    EXPECT_EQ(event.IsControlChar(), c.control) << "key " << c.key;
  }
}

TEST(VelUIKeyboardEvent, KeepsWhatItWasMadeWith)
{
  VelUIKeyboardEvent event(FourCC("keyu"), 12, 0x100 | 0x200, u'q', u"Q");
  EXPECT_EQ(event.GetType(), FourCC("keyu"));
  EXPECT_EQ(event.GetKey(), 12u);
  EXPECT_EQ(event.GetModifiers(), 0x300u);
  EXPECT_EQ(event.GetChar(), u'q');
  EXPECT_EQ(event.GetString(), Uni16String(u"Q"));
}

TEST(VelUIPostEvent, DeletingTheRecordDeletesTheEventItCarries)
{
  int destroyed = 0;
  int calls = 0;
  {
    // The inner scope ends the record's life while both counters stay readable.
    VelUIPostEvent record(std::make_unique<CountedEvent>(destroyed), [&](VelUIEvent& event) {
      ++calls;
      event.Handled();
    });
    EXPECT_EQ(record.GetType(), FourCC("pste"));
    // The test runs the handler itself; destroying the record does not, as calls stays at 1.
    record.GetHandler()(*record.GetEvent());
    EXPECT_TRUE(record.GetEvent()->IsHandled());
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(destroyed, 1);
}

TEST(VelUIPointerEvent, CarriesItsPointerWithoutOwningIt)
{
  int target = 5;
  VelUIPointerEvent<int> event(FourCC("foin"), &target);
  EXPECT_EQ(event.GetPointer(), &target);
  VelUIPointerEvent<int> none(FourCC("actw"), nullptr);
  EXPECT_EQ(none.GetPointer(), nullptr);
}

TEST(VelUIOpenFilesEvent, TakesOverTheFileList)
{
  std::vector<VelSys::FileSpec> files{VelSys::FileSpec::FromPath("/tmp/a.pal"), VelSys::FileSpec::FromPath("/tmp/b.pal")};
  VelUIOpenFilesEvent event(std::move(files));
  EXPECT_EQ(event.GetType(), FourCC("opnf"));
  // Stops the test here on a wrong size, since the next line indexes the second file.
  ASSERT_EQ(event.GetFiles().size(), 2u);
  EXPECT_EQ(event.GetFiles()[1].GetPath(), "/tmp/b.pal");
}

TEST(KeyboardActionParameters, WidensTheCharacterWithItsSign)
{
  KeyboardActionParameters plain(0, 0x100, 'a');
  EXPECT_EQ(plain.GetCharCode(), 'a');
  EXPECT_EQ(plain.GetModifiers(), 0x100u);
  // 0xE9 is 233, which a signed 8-bit char holds as 233 - 256 = -23; the expectation relies on
  // char being signed.
  KeyboardActionParameters high(0, 0, static_cast<char>(0xE9));
  EXPECT_EQ(high.GetCharCode(), -23);
}
