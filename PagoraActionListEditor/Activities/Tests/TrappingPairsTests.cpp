// The trapping-pair model: the text forms of ranges, the separation and pair rules, the
// summary colours and the list operations.
#include "TrappingTestSupport.h"

#include "Activities/TrappingPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TrappingPairs;
using TrappingTest::Reports;

// Two different ends are written as from:to, where a whole percentage loses its decimals: 640 to
// 6400 gives "2.50:25". Equal ends give one number, always with two decimals, as "50.00" for
// 12800.
TEST(TrappingPairRange, WritesItsTextForms)
{
  struct Case {
    unsigned short from;
    unsigned short to;
    int result;
    const char* text;
  };
  // 1535 is 5.996 %, which rounds to 6.00 and is then shortened to "6", so rounding comes before
  // the decimals are dropped. Backwards ranges and tints above 25600 return 1.
  const Case cases[] = {
    {12800, 12800, 0, "50.00"},     {0, 0, 0, "0.00"},        {2560, 25600, 0, "10:100"},
    {0xFFFE, 0xFFFF, 0, "-"},       {3000, 2000, 1, ""},      {1535, 2560, 0, "6:10"},
    {2560, 12800, 0, "10:50"},      {640, 6400, 0, "2.50:25"}, {1293, 1536, 0, "5.05:6"},
    {25601, 25601, 1, ""},          {0, 25601, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + ":" + std::to_string(c.to));
    // Preset so that a refusal is seen to clear the text and not to leave the old one.
    std::string text = "old";
    EXPECT_EQ(PGColorRange(c.from, c.to).convertToString(text), c.result);
    EXPECT_EQ(text, c.text);
  }
}

// The result tells three outcomes apart: 0 for a range that was read, 1 for a text that starts
// with a number but goes wrong after the colon, and 2 for one that does not start as a range at
// all. On 1 and 2 the range keeps its values.
TEST(TrappingPairRange, ReadsItsTextForms)
{
  struct Case {
    const char* text;
    int result;
    unsigned short from;
    unsigned short to;
  };
  // A minus sign as the first character after blanks means don't care whatever follows, so "-12"
  // is no negative tint. A single number is cut to 25600, but the bounds of a pair are not: 10:150
  // gives 38400. 10:300 would be 76800, whose low 16 bits are 11264 or 44 %; it is held at 0xFFFD,
  // just below the don't care codes. A vertical tab does not count as a blank.
  const Case cases[] = {
    {"  -", 0, 0xFFFE, 0xFFFF},
    {"-12", 0, 0xFFFE, 0xFFFF},
    {"-0", 0, 0xFFFE, 0xFFFF},
    {"- ", 0, 0xFFFE, 0xFFFF},
    {"25.5", 0, 6528, 6528},
    {"0", 0, 0, 0},
    {"30", 0, 7680, 7680},
    {"150", 0, 25600, 25600},
    {" \t\n\r\f40", 0, 10240, 10240},
    {"20:10", 0, 5120, 2560},
    {"10:150", 0, 2560, 38400},
    {" 0 : 50.5 ", 0, 0, 12928},
    // Bounds beyond 16 bits must not wrap into a valid range.
    {"10:300", 0, 2560, 0xFFFD},
    {"1e30:1e30", 0, 0xFFFD, 0xFFFD},
    {"\v-", 2, 1, 2},
    {"", 2, 1, 2},
    {"abc", 2, 1, 2},
    {"10:x", 1, 1, 2},
    {"10:20:30", 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Neither 1 nor 2 results from a text that is read here, so finding them afterwards proves
    // that the range was left alone.
    PGColorRange range(static_cast<unsigned short>(1), static_cast<unsigned short>(2));
    EXPECT_EQ(range.convertToRange(c.text), c.result);
    EXPECT_EQ(range.from, c.from);
    EXPECT_EQ(range.to, c.to);
  }
  PGColorRange wrapped;
  // Reading succeeds although the bound is far above 100 %. A caller has to ask isValid() as well,
  // also for backwards ranges such as 20:10.
  wrapped.convertToRange("10:300");
  EXPECT_FALSE(wrapped.isValid());
}

TEST(TrappingPairRange, KnowsValidRangesAndMembers)
{
  // Don't care is valid although both of its codes lie above 25600, and it contains the full tint.
  EXPECT_TRUE(cDontCareRange.isValid());
  EXPECT_TRUE(cDontCareRange.inRange(25600));
  EXPECT_TRUE(PGColorRange(0.0, 100.0).isValid());
  // The constructor from percentages clamps: -5 becomes 0 and 150 becomes 25600. The one from
  // tints stores what it gets, as the next lines need.
  EXPECT_EQ(PGColorRange(-5.0, 150.0), PGColorRange(static_cast<unsigned short>(0), kFullTint));
  EXPECT_FALSE(PGColorRange(static_cast<unsigned short>(20), static_cast<unsigned short>(10)).isValid());
  // Only the exact pair 0xFFFE, 0xFFFF is don't care; one of the codes used twice is just a range
  // out of bounds.
  EXPECT_FALSE(PGColorRange(static_cast<unsigned short>(0xFFFE), static_cast<unsigned short>(0xFFFE)).isValid());
  const PGColorRange range(static_cast<unsigned short>(100), static_cast<unsigned short>(200));
  // Both ends belong to the range.
  EXPECT_TRUE(range.inRange(100));
  EXPECT_TRUE(range.inRange(200));
  EXPECT_FALSE(range.inRange(201));
}

TEST(TrappingPairColor, ClampsOnlyThroughSetCMYK)
{
  PGCMYKColor color(static_cast<unsigned short>(30000), 0, 0, 0);
  EXPECT_FALSE(color.isValid());
  // Parts above 25600 are cut to 25600, here the first and the last; 25600 and 1 stay as they are.
  color.setCMYK(30000, 25600, 1, 65535);
  EXPECT_EQ(color, PGCMYKColor(static_cast<unsigned short>(25600), 25600, 1, 25600));
  EXPECT_EQ(PGCMYKColor(50.0, 0.0, 0.0, 100.0), PGCMYKColor(static_cast<unsigned short>(12800), 0, 0, 25600));
  // Percentages beyond 16 bits do not wrap into valid tints (300 % is not 44 %): they stay
  // out of range, and a setter refuses them.
  const PGCMYKColor wide(300.0, -10.0, 1e300, std::nan(""));
  // 300 % would be 76800, whose low 16 bits are the valid tint 11264. Too large, negative and NaN
  // values all become 0xFFFF instead, so isValid() can tell them from real tints.
  EXPECT_EQ(wide, PGCMYKColor(static_cast<unsigned short>(0xFFFF), 0xFFFF, 0xFFFF, 0xFFFF));
  EXPECT_FALSE(wide.isValid());
  // 150 % is 38400, which fits into 16 bits but is above 25600.
  EXPECT_FALSE(PGCMYKColor(150.0, 0.0, 0.0, 0.0).isValid());
  TrappingPairSeparation separation("Cyan");
  // The refused colour leaves the separation with the colour it was created with.
  EXPECT_EQ(separation.setColor(PGCMYKColor(300.0, 0.0, 0.0, 0.0)), 1);
  EXPECT_EQ(separation.getColor(), PGCMYKColor());
}

// Calls each setter with a value it must refuse, then compares the separation with a copy taken
// before. Valid values afterwards show that the refusals left it usable.
TEST(TrappingPairSeparation, RefusesBadValuesAndKeepsItself)
{
  Reports reports;
  TrappingPairSeparation separation("Cyan");
  const TrappingPairSeparation before = separation;
  // Starts above its end, which makes the range invalid although both tints are below 25600.
  const PGColorRange backwards(static_cast<unsigned short>(3000), static_cast<unsigned short>(2000));
  EXPECT_EQ(separation.setColor(PGCMYKColor(static_cast<unsigned short>(25601), 0, 0, 0)), 1);
  EXPECT_EQ(separation.setName(""), 1);
  EXPECT_EQ(separation.setFrom(backwards), 1);
  EXPECT_EQ(separation.setTo(backwards), 1);
  // One above the exclude code is refused, while the code itself is accepted below.
  EXPECT_EQ(separation.setMix(kMixExclude + 1), 1);
  EXPECT_EQ(separation, before);
  // The messages come in the order of the calls. The empty name is missing here because it goes to
  // the user and not to the debug list.
  EXPECT_EQ(reports.debug,
            (std::vector<std::string>{"invalid color", "invalid from range", "invalid to range", "invalid mix value"}));
  EXPECT_EQ(reports.user, std::vector<std::string>{"invalid separation name"});

  EXPECT_EQ(separation.setMix(kMixExclude), 0);
  EXPECT_EQ(separation.setFrom(PGColorRange(10.0, 20.0)), 0);
  EXPECT_TRUE(separation.isValid());
  // An excluded mix or a set range each say something about the separation, so it is no longer
  // don't care.
  EXPECT_FALSE(separation.isDontCare());
  // Resetting clears the ranges and the mix but keeps the name.
  separation.reset();
  EXPECT_TRUE(separation.isDontCare());
  EXPECT_EQ(separation.getMix(), kMixDontCare);
  EXPECT_EQ(separation.getName(), "Cyan");
}

// Adding compares names without regard to case, in the short form and in the full one. Renaming
// makes no such comparison, so a pair can end up with two names that adding would have refused.
TEST(TrappingPair, NamesAreUniqueIgnoringCaseOnlyWhenAdding)
{
  Reports reports;
  TrappingPair pair;
  EXPECT_EQ(pair.addSeparation("cyan"), 0);
  EXPECT_EQ(pair.addSeparation("Cyan"), 1);
  EXPECT_EQ(pair.addSeparation(PGCMYKColor(), "CYAN", cDontCareRange, cDontCareRange, kMixDontCare), 1);
  // From here on the name Black is free and one value is bad in each call, so it is the value that
  // gets refused: the mix, the colour, the from range, and a negative mix.
  EXPECT_EQ(pair.addSeparation(PGCMYKColor(), "Black", cDontCareRange, cDontCareRange, kMixExclude + 1), 1);
  EXPECT_EQ(pair.addSeparation(PGCMYKColor(static_cast<unsigned short>(25601), 0, 0, 0), "Black", cDontCareRange,
                               cDontCareRange, 0),
            1);
  EXPECT_EQ(pair.addSeparation(PGCMYKColor(), "Black", PGColorRange(static_cast<unsigned short>(9), 1),
                               cDontCareRange, 0),
            1);
  EXPECT_EQ(pair.addSeparation(PGCMYKColor(), "Black", cDontCareRange, cDontCareRange, -1), 1);
  EXPECT_EQ(pair.countSeparations(), 1u);
  // The refused additions leave no debug message, unlike the setters of a separation; the result
  // is what tells the caller.
  EXPECT_TRUE(reports.debug.empty());
  EXPECT_EQ(pair.addSeparation("Magenta"), 0);
  // Magenta becomes CYAN beside the existing cyan and is accepted.
  EXPECT_EQ(pair.setNameAt(1, "CYAN"), 0);
  EXPECT_EQ(pair.getNameAt(1), "CYAN");
}

TEST(TrappingPair, IndexOutOfRangeIsRefused)
{
  Reports reports;
  TrappingPair pair;
  pair.addSeparation("Cyan");
  // The sevens are markers: getters that fail must leave the caller's variables as they were.
  PGCMYKColor color(static_cast<unsigned short>(7), 7, 7, 7);
  PGColorRange range(static_cast<unsigned short>(7), static_cast<unsigned short>(7));
  unsigned short mix = 7;
  // The pair has one separation, so 1 is the first index past the end.
  EXPECT_EQ(pair.getColorAt(1, color), 1);
  EXPECT_EQ(pair.getFromAt(1, range), 1);
  EXPECT_EQ(pair.getToAt(1, range), 1);
  EXPECT_EQ(pair.getMixAt(1, mix), 1);
  EXPECT_EQ(color, PGCMYKColor(static_cast<unsigned short>(7), 7, 7, 7));
  EXPECT_EQ(range, PGColorRange(static_cast<unsigned short>(7), static_cast<unsigned short>(7)));
  EXPECT_EQ(mix, 7);
  // The getter for names returns its value directly, so an empty string stands for the failure.
  EXPECT_EQ(pair.getNameAt(1), "");
  EXPECT_FALSE(pair.separationIsValid(1));
  EXPECT_FALSE(pair.separationIsDontCare(1));
  EXPECT_EQ(pair.setColorAt(1, 0, 0, 0, 0), 1);
  EXPECT_EQ(pair.setNameAt(1, "x"), 1);
  EXPECT_EQ(pair.setFromAt(1, cDontCareRange), 1);
  EXPECT_EQ(pair.setToAt(1, cDontCareRange), 1);
  EXPECT_EQ(pair.setMixAt(1, 0), 1);
  EXPECT_EQ(pair.deleteSeparation(1), 1);
  // Thirteen calls were made with the bad index and five messages came of them, all with the same
  // text; the others report through their result alone.
  EXPECT_EQ(reports.debug, std::vector<std::string>(5, "invalid index in trap separation list"));
  // A colour argument is taken as its low 16 bits: 65536 + 100 is 100.
  EXPECT_EQ(pair.setColorAt(0, 65636, 0, 0, 0), 0);
  EXPECT_EQ(pair.getColorAt(0, color), 0);
  EXPECT_EQ(color.cyan, 100);
}

TEST(TrappingPair, DeletingMovesLaterSeparationsUp)
{
  TrappingPair pair;
  for (const char* name : {"Cyan", "Magenta", "Yellow"})
    pair.addSeparation(name);
  // Removing the first separation shifts the others down by one, so an index kept from before the
  // call then names a different separation.
  EXPECT_EQ(pair.deleteSeparation(0), 0);
  EXPECT_EQ(pair.countSeparations(), 2u);
  EXPECT_EQ(pair.getNameAt(0), "Magenta");
  EXPECT_EQ(pair.getNameAt(1), "Yellow");
}

// A summary colour adds up the colours of the separations, each weighted by its mix or by its
// range. Don't care adds nothing, an excluded mix overrides the sum, and the sum is capped at the
// full tint.
TEST(TrappingPair, SummaryColours)
{
  const PGCMYKColor cyan(static_cast<unsigned short>(25600), 0, 0, 0);
  const PGCMYKColor black(static_cast<unsigned short>(0), 0, 0, 25600);
  const PGColorRange lowHalf(static_cast<unsigned short>(0), static_cast<unsigned short>(12800));

  TrappingPair mixes;
  mixes.addSeparation(cyan, "Cyan", cDontCareRange, cDontCareRange, 12800);
  mixes.addSeparation(black, "Black", cDontCareRange, cDontCareRange, 25600);
  // Cyan at a mix of 50 % gives 25600 x 0.5 = 12800, and black at 100 % stays 25600.
  EXPECT_EQ(mixes.getMixColor(), PGCMYKColor(static_cast<unsigned short>(12800), 0, 0, 25600));
  EXPECT_EQ(mixes.getFromColor(), PGCMYKColor());

  TrappingPair excluded;
  excluded.addSeparation(cyan, "Cyan", cDontCareRange, cDontCareRange, kMixDontCare);
  EXPECT_EQ(excluded.getMixColor(), PGCMYKColor());
  excluded.addSeparation(black, "Black", cDontCareRange, cDontCareRange, kMixExclude);
  // Added after the excluded separation, to show that a normal mix does not lift the exclusion.
  excluded.addSeparation(cyan, "Spot", cDontCareRange, cDontCareRange, 100);
  EXPECT_EQ(excluded.getMixColor(), cExcludeColor);

  TrappingPair from;
  from.addSeparation(cyan, "Cyan", lowHalf, cDontCareRange, kMixDontCare);
  // A range counts with its middle: 0 to 12800 gives 6400, a quarter of the full cyan.
  EXPECT_EQ(from.getFromColor(), PGCMYKColor(static_cast<unsigned short>(6400), 0, 0, 0));
  from.addSeparation(cyan, "Cyan 2", lowHalf, lowHalf, kMixDontCare);
  // Two separations of 6400 add up to 12800. In the to colour only the second has a range, so that
  // stays at 6400.
  EXPECT_EQ(from.getFromColor(), PGCMYKColor(static_cast<unsigned short>(12800), 0, 0, 0));
  EXPECT_EQ(from.getToColor(), PGCMYKColor(static_cast<unsigned short>(6400), 0, 0, 0));
  const PGColorRange full(static_cast<unsigned short>(25600), static_cast<unsigned short>(25600));
  from.addSeparation(cyan, "Cyan 3", full, cDontCareRange, kMixDontCare);
  // 12800 + 25600 would be 38400; the result stops at 25600.
  EXPECT_EQ(from.getFromColor().cyan, 25600);
}

TEST(TrappingPairList, DefaultEntryCopiesTheFirstPairReset)
{
  TrappingPairList list;
  // An empty list has no first pair to copy, so the new entry has no separations.
  list.addDefaultEntry();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at(0).getPair().countSeparations(), 0u);

  TrappingPair first;
  first.addSeparation(PGCMYKColor(100.0, 0.0, 0.0, 0.0), "Cyan", PGColorRange(0.0, 50.0), cDontCareRange, 12800);
  first.addSeparation("Black");
  first.setColorAt(1, 0, 0, 0, 25600);
  TrappingPairList pairs;
  pairs.addEntry(first);
  pairs.addDefaultEntry();
  ASSERT_EQ(pairs.size(), 2u);
  const TrappingPair& added = pairs.at(1).getPair();
  ASSERT_EQ(added.countSeparations(), 2u);
  EXPECT_EQ(added.getNameAt(0), "Cyan");
  // Names and colours come from the first pair, while the ranges and the mix start as don't care.
  EXPECT_EQ(added.getSeparations()[0].getColor(), first.getSeparations()[0].getColor());
  EXPECT_TRUE(added.separationIsDontCare(0));
  EXPECT_TRUE(added.separationIsDontCare(1));
  EXPECT_EQ(added.getSeparations()[0].getMix(), kMixDontCare);
  EXPECT_EQ(added.getSeparations()[1].getColor().black, 25600);
  // The reset is done on a copy; the first pair keeps its ranges and its mix.
  EXPECT_EQ(pairs.at(0).getPair(), first);
}

// Replaces one entry and brings the others to the same set of separations. They are matched by
// name: one the other pair already had keeps its ranges and mix, a new one starts as don't care,
// and one that is gone from the edited pair is dropped. Order and colours follow the edited pair.
TEST(TrappingPairList, ModifyingAPairGivesEveryPairItsSeparations)
{
  Reports reports;
  const PGColorRange tenToTwenty(10.0, 20.0);
  TrappingPair old;
  // B is in both pairs and carries a range and a mix of 1 % that must survive; C is missing from
  // the edited pair and must go.
  old.addSeparation(PGCMYKColor(), "B", tenToTwenty, cDontCareRange, 256);
  old.addSeparation("C");
  TrappingPairList list;
  list.addEntry(old);
  list.addEntry(TrappingPair());

  TrappingPair edited;
  edited.addSeparation(PGCMYKColor(0.0, 100.0, 0.0, 0.0), "A", PGColorRange(0.0, 5.0), cDontCareRange, 0);
  edited.addSeparation(PGCMYKColor(0.0, 0.0, 100.0, 0.0), "B", cDontCareRange, cDontCareRange, kMixDontCare);
  EXPECT_EQ(list.modifyEntry(1, edited), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.at(1).getPair(), edited);
  const TrappingPair& first = list.at(0).getPair();
  // The old pair held B and C and now holds A and B.
  ASSERT_EQ(first.countSeparations(), 2u);
  EXPECT_EQ(first.getNameAt(0), "A");
  EXPECT_TRUE(first.separationIsDontCare(0));
  EXPECT_EQ(first.getSeparations()[0].getColor(), edited.getSeparations()[0].getColor());
  EXPECT_EQ(first.getNameAt(1), "B");
  EXPECT_EQ(first.getSeparations()[1].getFrom(), tenToTwenty);
  EXPECT_EQ(first.getSeparations()[1].getMix(), 256);
  EXPECT_EQ(first.getSeparations()[1].getColor(), edited.getSeparations()[1].getColor());

  // Index 2 is one past the last entry: the call returns 1 and leaves a debug message.
  EXPECT_EQ(list.modifyEntry(2, edited), 1);
  EXPECT_EQ(reports.debug, std::vector<std::string>{"trap definition entry lookup failed"});
}

TEST(TrappingPairList, CopiesAreDeepAndDeletingOutOfRangeDoesNothing)
{
  TrappingPair pair;
  pair.addSeparation("Cyan");
  TrappingPairList list;
  list.addEntry(pair);
  list.addEntry(TrappingPair());
  TrappingPairList copy;
  copy.setPairs(list);
  EXPECT_EQ(copy, list);
  // Renaming in the copy must not show in the source; shared separations would turn both names
  // into Black.
  copy.at(0).getPair().setNameAt(0, "Black");
  EXPECT_EQ(list.at(0).getPair().getNameAt(0), "Cyan");
  // Deleting past the end is ignored and not reported through a result, so the size is what shows
  // it.
  list.DeleteEntry(5);
  EXPECT_EQ(list.size(), 2u);
  list.DeleteEntry(0);
  ASSERT_EQ(list.size(), 1u);
  // The remaining entry is the empty pair that stood second.
  EXPECT_EQ(list.at(0).getPair().countSeparations(), 0u);
}

} // namespace
