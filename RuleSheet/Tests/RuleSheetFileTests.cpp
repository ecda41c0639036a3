/*
 * Checks that a rule sheet survives being written to XML and read back, and that the reader and
 * writer refuse what they cannot handle. Each test runs on a fixture that makes a private
 * temporary folder and removes it afterwards. Most data takes one of two paths: a sheet is set up,
 * written and compared as text, or XML text is put in a file, read into a sheet and checked
 * through its getters. Refused reads are expected to return false and leave the sheet as it was,
 * and refused writes to keep the previous file content.
 */
#include "RuleSheet/RuleSheet.h"
#include "RuleSheet/RuleSheetFile.h"
#include "VelSys/FileSpec.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <cerrno>
#include <cstring>

using namespace RuleSheets;
namespace fs = std::filesystem;

namespace {

// The helpers share one default file name, so a second write within a test replaces the first
// file. A test that needs several files at once must pass its own names.
class RuleSheetFile : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Runs before the test body, so that the body can use sheets and the file functions straight
    // away.
    Initialize();
    // The process id keeps parallel runs apart and the test name keeps tests of one process apart,
    // so no two share a folder.
    mFolder = fs::temp_directory_path() /
              ("RuleSheetFileTests-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run with the same process id may have left files here, and an old sheet.xml could
    // let a test pass wrongly.
    fs::remove_all(mFolder);
    fs::create_directories(mFolder);
  }
  void TearDown() override { fs::remove_all(mFolder); }

  // Only builds the path and touches nothing on disk, so it also serves for files that are yet to
  // be written or are meant to be absent.
  VelSys::FileSpec Spec(const std::string& name = "sheet.xml") const
  {
    return VelSys::FileSpec::FromPath((mFolder / name).string());
  }
  VelSys::FileSpec WriteText(const std::string& text, const std::string& name = "sheet.xml") const
  {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the path is handed to a reader.
    std::ofstream(mFolder / name, std::ios::binary) << text;
    return Spec(name);
  }
  std::string ReadText(const std::string& name = "sheet.xml") const
  {
    // Binary mode keeps line ends as they are, since tests compare the bytes exactly.
    std::ifstream stream(mFolder / name, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }
  std::string Written(const RuleSheet& sheet)
  {
    // A failed write is recorded but does not stop the test; the text returned is then whatever
    // the file held before.
    EXPECT_TRUE(WriteRuleSheetToFile(Spec(), sheet));
    return ReadText();
  }
  // A file of the given version attribute and parameters, read into a new sheet.
  bool ReadDocument(const std::string& body, RuleSheet& sheet, const std::string& root = "RuleSheet")
  {
    // The root name goes into both the opening and the closing tag, so a test can change it and
    // the document stays well formed. The version is fixed at 1.0.
    return ReadRuleSheetFromFile(
        WriteText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"1.0\">" + body + "</" + root + ">"),
        sheet);
  }

  fs::path mFolder;
};

// The defaults are the values the writer can leave out: density 0 and not pure give neither a
// MinimalDensity nor a Pure element for the spot ink tested below.
Ink MakeInk(Ink::Type type, const Uni16String& name = u"*", double density = 0, bool pure = false,
            Ink::ProcessInkType process = Ink::ProcessInkType::Any)
{
  Ink ink;
  ink.SetType(type);
  ink.SetSpotName(name);
  ink.SetDensity(density);
  ink.SetPure(pure);
  ink.SetProcessInkType(process);
  return ink;
}

} // namespace

TEST_F(RuleSheetFile, NewSheetWritesItsParametersInOrderAndNoRules)
{
  // Pins the whole output byte for byte, including blank lines, element order and number format.
  // It also records the defaults that later tests rely on, such as a trap distance of 0.2 and a
  // minimum ink difference of 0.1.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
      "<RuleSheet version=\"1.0\">\n\n"
      "  <TicketName>Default</TicketName>\n\n"
      "  <Parameters>\n"
      "    <TrapDistance>0.2</TrapDistance>\n"
      "    <MinimumInkDifference>0.1</MinimumInkDifference>\n"
      "    <PullbackMode>Allow</PullbackMode>\n"
      "    <ImageTrapColor>Original</ImageTrapColor>\n"
      "    <ImageTrapping>Automatic</ImageTrapping>\n"
      "    <TrapColorIntensity>1</TrapColorIntensity>\n"
      "    <TruncateTraps>OnCenter</TruncateTraps>\n"
      "    <EndCaps>Tangential</EndCaps>\n"
      "    <NonCompetingMode>Rules</NonCompetingMode>\n"
      "    <TrapInksToInkSequence>OpaqueOnly</TrapInksToInkSequence>\n"
      "    <TrapCorners>Rounded</TrapCorners>\n"
      "    <ColorPairHandling>Different</ColorPairHandling>\n"
      "  </Parameters>\n\n"
      "</RuleSheet>\n";
  EXPECT_EQ(Written(RuleSheet()), expected);
}

TEST_F(RuleSheetFile, FlagsAndAttributesFollowTheirParameters)
{
  RuleSheet sheet;
  sheet.SetReverseTrapping(true);
  sheet.SetReverseTrapDirection(RuleSheet::ReverseTrapDirection::IntoBoth);
  sheet.SetCorners(Corners::Mitered);
  sheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Small);
  // Numbers are written with six significant digits: 0.00001 comes out as 1e-05, and the 1234567
  // below as 1.23457e+06.
  sheet.SetSmallObjectSize(0.00001);
  sheet.SetCloseSmallGaps(true);
  sheet.SetDontPullbackVariable(false);
  sheet.SetHasBlackTruncation(true);
  sheet.SetBlackTruncation(Truncation::OnEdge);
  sheet.SetHasSpotDistance(true);
  sheet.SetSpotDistance(1234567);
  const std::string text = Written(sheet);
  // With reverse trapping on, these three parameters are left out altogether, although a new sheet
  // writes them.
  EXPECT_EQ(text.find("MinimumInkDifference"), std::string::npos);
  EXPECT_EQ(text.find("PullbackMode"), std::string::npos);
  EXPECT_EQ(text.find("ImageTrapColor"), std::string::npos);
  // Matching several lines as one string proves that the elements are neighbours in this order,
  // which separate searches would not.
  EXPECT_NE(text.find("<TrapDistance>0.2</TrapDistance>\n    <ReverseTrapping/>\n"
                      "    <ReverseTrapDirection>IntoBoth</ReverseTrapDirection>\n    <ImageTrapping>"),
            std::string::npos)
      << text;
  // The miter limit was never set, so 4 is the default. It appears because the corners are
  // mitered; a new sheet with rounded corners has no such attribute.
  EXPECT_NE(text.find("<TrapCorners MiterLimit=\"4\">Mitered</TrapCorners>"), std::string::npos);
  EXPECT_NE(text.find("<ColorPairHandling Size=\"1e-05\">Small</ColorPairHandling>"), std::string::npos);
  EXPECT_NE(text.find("<CloseSmallGaps Size=\"0.01\"/>\n    <SpotDistance>1.23457e+06</SpotDistance>\n"
                      "    <AlsoPullbackVariable/>\n    <BlackTruncation>OnEdge</BlackTruncation>"),
            std::string::npos)
      << text;
  // The black distance was never switched on, so its element must be missing, unlike the spot
  // distance above.
  EXPECT_EQ(text.find("BlackDistance"), std::string::npos);
}

TEST_F(RuleSheetFile, RulesWriteOnlyTheFieldsOfTheirInksAndExceptions)
{
  RuleSheet sheet;
  Rule rule;
  rule.SetFromInk(MakeInk(Ink::Type::ProcessInk, u"*", 0.5, true, Ink::ProcessInkType::Black));
  rule.SetToInk(MakeInk(Ink::Type::SpotInk, u"Pantone 185"));
  // An empty range leaves the rule without exceptions. It must be written as an empty element,
  // because the reader takes a missing Exceptions element as one default exception.
  std::vector<Exception> none;
  rule.AssignExceptions(none.begin(), none.end());
  sheet.AddRule(rule);
  const std::string text = Written(sheet);
  // The name of a process ink is not written; its ProcessInkType says which ink it is. Density and
  // Pure appear because they differ from 0 and false.
  EXPECT_NE(text.find("<FromInk>\n        <Type>ProcessInk</Type>\n        <ProcessInkType>Black</ProcessInkType>\n"
                      "        <MinimalDensity>0.5</MinimalDensity>\n        <Pure/>\n      </FromInk>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<ToInk>\n        <Type>SpotInk</Type>\n        <Name>Pantone 185</Name>\n      </ToInk>\n"
                      "      <Exceptions/>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("version=\"1.0\""), std::string::npos);
}

TEST_F(RuleSheetFile, LaterFeaturesMakeTheVersionOneOne)
{
  // A printing method ink is enough to raise the version from 1.0 to 1.1.
  RuleSheet method;
  Rule rule;
  rule.SetFromInk(MakeInk(Ink::Type::PrintingMethod, u"Flexo"));
  method.AddRule(rule);
  EXPECT_NE(Written(method).find("<RuleSheet version=\"1.1\">"), std::string::npos);

  RuleSheet scale;
  Exception exception;
  exception.SetType(Exception::Type::HorizontalScale);
  // Resets the rule to drop the printing method ink, so that only the horizontal scale exception
  // can raise the version here.
  rule = Rule();
  // The address of a single object and the one past it form a range of one exception.
  rule.AssignExceptions(&exception, &exception + 1);
  scale.AddRule(rule);
  EXPECT_NE(Written(scale).find("<RuleSheet version=\"1.1\">"), std::string::npos);
}

TEST_F(RuleSheetFile, AFullSheetReadsBackEqual)
{
  // Parameters are moved away from their defaults, so that one lost in writing or reading shows up
  // as a difference. The comparison is exact, so the numbers must fit in the six digits that the
  // writer keeps.
  RuleSheet sheet;
  // Mixes accented letters with & and angle brackets, to cover both the UTF-8 conversion and the
  // XML escaping.
  sheet.SetTicketName(u"Presse 3 \u00e9\u00e8 & <Offset>");
  sheet.SetTrapDistance(0.15);
  sheet.SetImageTrapDirection(RuleSheet::ImageTrapDirection::AlwaysToLinework);
  sheet.SetOpacity(0.75);
  sheet.SetImageTrapType(RuleSheet::ImageTrapType::Flat);
  sheet.SetTruncation(Truncation::OnEdge);
  sheet.SetCaps(Caps::Round);
  sheet.SetCorners(Corners::Mitered);
  sheet.SetMiterLimit(6);
  sheet.SetColorPairHandling(RuleSheet::ColorPairHandling::Small);
  sheet.SetSmallObjectSize(2.5);
  sheet.SetIgnoreTrapLayers(true);
  sheet.SetIgnoreBitmaps(true);
  sheet.SetCloseSmallGaps(true);
  sheet.SetSmallGapSize(0.02);
  // The setters have the same signature, so their member pointers fit in one list and one loop can
  // switch on the flags.
  for (auto setter : {&RuleSheet::SetHasBlackDistance, &RuleSheet::SetHasSpotDistance, &RuleSheet::SetHasImageDistance,
                      &RuleSheet::SetHasPullbackDistance, &RuleSheet::SetDontTrapImageToImage,
                      &RuleSheet::SetAlsoPullbackLightInks, &RuleSheet::SetHasBlackTruncation})
    (sheet.*setter)(true);
  sheet.SetBlackDistance(0.3);
  sheet.SetSpotDistance(0.4);
  sheet.SetImageDistance(0.5);
  sheet.SetPullbackDistance(0.6);
  sheet.SetPullbackMode(RuleSheet::PullbackMode::DontAllow);
  sheet.SetDontPullbackVariable(false);
  sheet.SetBlackTruncation(Truncation::OnEdge);
  sheet.SetNonCompetingMode(RuleSheet::NonCompetingMode::Dark);
  sheet.SetTrapInksToInkSequence(RuleSheet::InkSequenceMode::AllInks);

  std::vector<Exception> exceptions;
  for (int type = 0; type <= 12; ++type) {
    Exception e;
    e.SetType(static_cast<Exception::Type>(type));
    e.SetDecision(Exception::Decision::NotAllowed);
    e.SetTruncation(Truncation::OnEdge);
    e.SetCaps(Caps::Perpendicular);
    // Type 8 alone is mitered and keeps its default value. The other types get a value 0.25 above
    // their default, so a dropped value would be noticed.
    e.SetCorners(type == 8 ? Corners::Mitered : Corners::Beveled);
    e.SetPullbackFillingMode(PullbackFillingMode::Sharpen);
    e.SetDirectionMode(DirectionMode::Bidirectional);
    if (type != 8)
      e.SetValue(e.GetValue() + 0.25);
    exceptions.push_back(e);
  }
  for (int type = 0; type <= 8; ++type) {
    Rule rule;
    rule.SetFromInk(MakeInk(static_cast<Ink::Type>(type), u"Gr\u00fcn \u4e2d", 0.3, true, Ink::ProcessInkType::Magenta));
    rule.SetToInk(MakeInk(Ink::Type::SpotInk, u"Spot " + Uni16String(1, u'A' + type)));
    // Each rule takes fewer exceptions than the one before: type 0 gets all 13, type 8 gets the
    // first 5. Mixing up the lists of two rules would therefore break the comparison.
    rule.AssignExceptions(exceptions.begin(), exceptions.end() - type);
    sheet.AddRule(rule);
  }

  ASSERT_TRUE(WriteRuleSheetToFile(Spec(), sheet));
  RuleSheet read;
  ASSERT_TRUE(ReadRuleSheetFromFile(Spec(), read));
  EXPECT_EQ(read, sheet);
  // The name gets a check of its own, so the test does not depend on the equality operator
  // covering it.
  EXPECT_EQ(read.GetTicketName(), sheet.GetTicketName());

  // An untouched sheet must read back equal too, which covers the case without rules and with
  // optional parameters left out.
  RuleSheet fresh;
  ASSERT_TRUE(WriteRuleSheetToFile(Spec(), fresh));
  RuleSheet freshRead;
  ASSERT_TRUE(ReadRuleSheetFromFile(Spec(), freshRead));
  EXPECT_EQ(freshRead, fresh);
}

TEST_F(RuleSheetFile, ReverseTrappingDropsTheMinimumInkDifference)
{
  RuleSheet sheet;
  sheet.SetReverseTrapping(true);
  // This value is lost on purpose: the writer omits it under reverse trapping, so the sheet read
  // back has the default 0.1 and not 0.3.
  sheet.SetMinimumInkDifference(0.3);
  ASSERT_TRUE(WriteRuleSheetToFile(Spec(), sheet));
  RuleSheet read;
  ASSERT_TRUE(ReadRuleSheetFromFile(Spec(), read));
  EXPECT_TRUE(read.GetReverseTrapping());
  EXPECT_EQ(read.GetMinimumInkDifference(), 0.1);
}

TEST_F(RuleSheetFile, AcceptsVersionsUpToOneOne)
{
  // A missing version is accepted, and so are those up to 1.1. The version is not compared as a
  // decimal number: 1.01 passes while 1.0100, equal as a decimal, is refused.
  struct Case {
    std::string attribute;
    bool accepted;
  } cases[] = {{"version=\"1.0\"", true},  {"version=\"1.1\"", true},  {"version=\"1.01\"", true},
               {"", true},                 {"version=\"0.9\"", true},  {"version=\"1.2\"", false},
               {"version=\"2.0\"", false}, {"version=\"1.0100\"", false},
               {"version=\"42949673.0\"", false}};
  for (const Case& c : cases) {
    RuleSheet sheet;
    const bool read = ReadRuleSheetFromFile(
        WriteText("<RuleSheet " + c.attribute + "><Parameters><TrapDistance>0.5</TrapDistance></Parameters></RuleSheet>"),
        sheet);
    EXPECT_EQ(read, c.accepted) << c.attribute;
    // The distance shows whether the content was taken in: 0.5 comes from the file, 0.2 is the
    // default that a refused file must leave.
    EXPECT_EQ(sheet.GetTrapDistance(), c.accepted ? 0.5 : 0.2) << c.attribute;
  }
}

TEST_F(RuleSheetFile, AnyParseErrorLeavesTheSheetUntouched)
{
  RuleSheet written;
  written.SetTrapDistance(0.9);
  written.AddRule(Rule());
  const std::string whole = Written(written);
  // In the case with a second root element, the parameters are complete before the error comes.
  // Applying values while parsing would change the sheet, so the reader must know the whole
  // document is well formed first.
  const std::string broken[] = {
      whole.substr(0, whole.find("</Parameters>")),             // truncated
      whole.substr(0, whole.size() / 2),                         // truncated mid-element
      "",                                                        // empty
      "<RuleSheet version=\"1.0\"><TicketName>x</TicketName>",   // unclosed root
      "<RuleSheet><Parameters><TrapDistance>0.5</TrapDistance></Parameters></RuleSheet><Extra/>",
      "not xml at all",
  };
  for (const std::string& text : broken) {
    RuleSheet sheet;
    int calls = 0;
    // Counts the change notifications: restoring the old values after a partial read would still
    // be seen here.
    sheet.SetTicketChangedNotificationFunction([&] { ++calls; });
    EXPECT_FALSE(ReadRuleSheetFromFile(WriteText(text), sheet)) << text;
    EXPECT_EQ(sheet, RuleSheet());
    EXPECT_EQ(sheet.GetTicketName(), u"Default");
    EXPECT_EQ(calls, 0);
  }
  // A file that is not there and an empty file spec are also plain failures, reported by the
  // return value.
  RuleSheet sheet;
  EXPECT_FALSE(ReadRuleSheetFromFile(Spec("missing.xml"), sheet));
  EXPECT_FALSE(ReadRuleSheetFromFile(VelSys::FileSpec(), sheet));
}

TEST_F(RuleSheetFile, RefusesExternalEntities)
{
  // The content is a valid distance that differs from the default 0.2, so resolving the entity
  // would show in the sheet.
  std::ofstream(mFolder / "secret.txt") << "0.7";
  RuleSheet sheet;
  // An external entity is not resolved: the read fails rather than take in the other file.
  const std::string entity = "<?xml version=\"1.0\"?>\n<!DOCTYPE RuleSheet [<!ENTITY s SYSTEM \"" +
                             (mFolder / "secret.txt").string() +
                             "\">]>\n<RuleSheet><Parameters><TrapDistance>&s;</TrapDistance></Parameters></RuleSheet>";
  const bool read = ReadRuleSheetFromFile(WriteText(entity), sheet);
  EXPECT_NE(sheet.GetTrapDistance(), 0.7);
  EXPECT_FALSE(read);
}

// Unlike an external entity, a mere reference to an external document type does not fail the read.
// The path is one that should not exist, and the parameters still arrive.
TEST_F(RuleSheetFile, DoesNotLoadAnExternalDocumentType)
{
  RuleSheet withType;
  EXPECT_TRUE(ReadRuleSheetFromFile(
      WriteText("<?xml version=\"1.0\"?>\n<!DOCTYPE RuleSheet SYSTEM \"/nonexistent/rulesheet.dtd\">\n"
                "<RuleSheet><Parameters><TrapDistance>0.5</TrapDistance></Parameters></RuleSheet>"),
      withType));
  EXPECT_EQ(withType.GetTrapDistance(), 0.5);
}

TEST_F(RuleSheetFile, BoundsEntityExpansion)
{
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE RuleSheet [<!ENTITY a0 \"lol\">";
  // Each entity refers ten times to the one before, so a9 stands for 10^9 copies of a0, about
  // three billion characters from a very short file.
  for (int i = 1; i < 10; ++i)
    laughs += "<!ENTITY a" + std::to_string(i) + " \"" + std::string() +
              [&] {
                std::string r;
                for (int k = 0; k < 10; ++k)
                  r += "&a" + std::to_string(i - 1) + ";";
                return r;
              }() +
              "\">";
  laughs += "]>\n<RuleSheet><TicketName>&a9;</TicketName></RuleSheet>";
  RuleSheet bomb;
  EXPECT_FALSE(ReadRuleSheetFromFile(WriteText(laughs), bomb));
  EXPECT_EQ(bomb.GetTicketName(), u"Default");
}

TEST_F(RuleSheetFile, ReadsTolerantlyWithTheFallbacksOfEachWord)
{
  RuleSheet sheet;
  // The root is called Anything and there are unknown elements on both levels; neither stops the
  // read.
  ASSERT_TRUE(ReadDocument("<TicketName>Mine</TicketName><Unknown>1</Unknown><Parameters>"
                           "<TruncateTraps>onedge</TruncateTraps><NonCompetingMode>Sometimes</NonCompetingMode>"
                           "<TrapCorners>Mitered</TrapCorners><CloseSmallGaps/><EndCaps>Round</EndCaps>"
                           "<TrapDistance>0.3mm</TrapDistance><MinimumInkDifference>none</MinimumInkDifference>"
                           "<ColorPairHandling Size=\"3\">Same</ColorPairHandling>"
                           "<TrapInksToInkSequence>AllInks</TrapInksToInkSequence><Bogus/></Parameters>",
                           sheet, "Anything"));
  EXPECT_EQ(sheet.GetTicketName(), u"Mine");
  // Words are matched with their case: onedge is not OnEdge, so the fallback OnCenter applies.
  EXPECT_EQ(sheet.GetTruncation(), Truncation::OnCenter);
  // The fallback for an unknown word need not be the default of a new sheet, which is Rules here.
  EXPECT_EQ(sheet.GetNonCompetingMode(), RuleSheet::NonCompetingMode::None);
  EXPECT_EQ(sheet.GetCorners(), Corners::Mitered);
  // An element without its attribute gives 0, not the default limit of 4. The gap size below does
  // the same, giving 0 where the default is 0.01.
  EXPECT_EQ(sheet.GetMiterLimit(), 0.0);
  EXPECT_TRUE(sheet.GetCloseSmallGaps());
  EXPECT_EQ(sheet.GetSmallGapSize(), 0.0);
  EXPECT_EQ(sheet.GetCaps(), Caps::Round);
  // A number is read as far as it goes, so 0.3mm gives 0.3, while text without a leading number
  // gives 0.
  EXPECT_EQ(sheet.GetTrapDistance(), 0.3);
  EXPECT_EQ(sheet.GetMinimumInkDifference(), 0.0);
  EXPECT_EQ(sheet.GetColorPairHandling(), RuleSheet::ColorPairHandling::Same);
  // The Size of 3 is ignored because the handling is Same and not Small.
  EXPECT_EQ(sheet.GetSmallObjectSize(), 1.0);
  EXPECT_EQ(sheet.GetTrapInksToInkSequence(), RuleSheet::InkSequenceMode::AllInks);
}

TEST_F(RuleSheetFile, ReadsRulesInksAndExceptionsTolerantly)
{
  RuleSheet sheet;
  ASSERT_TRUE(ReadDocument(
      "<Rules><Other/>"
      "<Rule><FromInk><Type>Letterpress</Type><Name>Flexo</Name></FromInk>"
      "<ToInk><Type>SpotInk</Type><MinimalDensity>0.4</MinimalDensity></ToInk></Rule>"
      "<Rule><FromInk><Type>ProcessInk</Type><Name>Magenta</Name></FromInk>"
      "<ToInk><Type>ProcessInk</Type><Name>Cyan</Name><ProcessInkType>Yellow</ProcessInkType></ToInk>"
      "<Exceptions/></Rule>"
      "<Rule><FromInk><Type>Image</Type><Name>ignored</Name></FromInk><Exceptions>"
      "<Trapping>Maybe</Trapping><Nonsense>1</Nonsense><TrapCorners>Mitered</TrapCorners>"
      "<TrapCorners MiterLimit=\"9\">Rounded</TrapCorners><PullBackDistance>0.7</PullBackDistance>"
      "<DirectionMode>normal</DirectionMode></Exceptions></Rule>"
      "</Rules>",
      sheet));
  std::vector<Rule> rules(sheet.RulesBegin(), sheet.RulesEnd());
  // Stops the test on a wrong count, since the checks below index the vector. The Other element
  // must not have become a rule.
  ASSERT_EQ(rules.size(), 3u);

  EXPECT_EQ(rules[0].GetFromInk().GetType(), Ink::Type::PrintingMethod);
  EXPECT_EQ(rules[0].GetFromInk().GetPrintingMethod(), u"Flexo");
  // A spot ink without a Name element gets an empty name, not the star that other inks keep.
  EXPECT_EQ(rules[0].GetToInk().GetSpotName(), u"");
  EXPECT_EQ(rules[0].GetToInk().GetDensity(), 0.4);
  // A missing Exceptions element gives one default exception, whereas the empty element of the
  // next rule gives none.
  ASSERT_EQ(rules[0].ExceptionsEnd() - rules[0].ExceptionsBegin(), 1);
  EXPECT_EQ(*rules[0].ExceptionsBegin(), Exception());

  // Without a ProcessInkType element the name decides, here Magenta. In the other ink the element
  // says Yellow and wins over the name Cyan.
  EXPECT_EQ(rules[1].GetFromInk().GetProcessInkType(), Ink::ProcessInkType::Magenta);
  EXPECT_EQ(rules[1].GetToInk().GetProcessInkType(), Ink::ProcessInkType::Yellow);
  EXPECT_EQ(rules[1].ExceptionsBegin(), rules[1].ExceptionsEnd());

  // An image ink takes no name from the file, so the star stays.
  EXPECT_EQ(rules[2].GetFromInk().GetSpotName(), u"*");
  std::vector<Exception> e(rules[2].ExceptionsBegin(), rules[2].ExceptionsEnd());
  // Six elements were given and Nonsense was skipped. The rest keep their order, and the two
  // TrapCorners elements stay separate exceptions.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].GetDecision(), Exception::Decision::NotAllowed);
  EXPECT_EQ(e[1].GetCorners(), Corners::Mitered);
  // Mitered corners without a limit get the value 0. The limit of 9 on the rounded corners below
  // is ignored and the value stays 4.
  EXPECT_EQ(e[1].GetValue(), 0.0);
  EXPECT_EQ(e[2].GetCorners(), Corners::Rounded);
  EXPECT_EQ(e[2].GetValue(), 4.0);
  EXPECT_EQ(e[3].GetType(), Exception::Type::PullBackDistance);
  EXPECT_EQ(e[3].GetValue(), 0.7);
  EXPECT_EQ(e[4].GetDirectionMode(), DirectionMode::Bidirectional);
}

TEST_F(RuleSheetFile, ReadingCallsTheCallbackForEachChangeAndEachRule)
{
  RuleSheet sheet;
  // Added before the callback is set, so it is not counted. It shows later that reading appends to
  // the rules already there.
  sheet.AddRule(Rule());
  int calls = 0;
  sheet.SetTicketChangedNotificationFunction([&] { ++calls; });
  ASSERT_TRUE(ReadDocument("<Parameters><TrapDistance>0.2</TrapDistance><TrapColorIntensity>0.5</TrapColorIntensity>"
                           "<IgnoreBitmaps/></Parameters><Rules><Rule/><Rule/></Rules>",
                           sheet));
  // The distance of 0.2 equals the current value and causes no call. The intensity, the bitmap
  // flag and the two rules make four.
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(sheet.RulesEnd() - sheet.RulesBegin(), 3);
}

TEST_F(RuleSheetFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
  RuleSheet sheet;
  EXPECT_FALSE(WriteRuleSheetToFile(VelSys::FileSpec(), sheet));
  EXPECT_FALSE(WriteRuleSheetToFile(VelSys::FileSpec::FromPath((mFolder / "no" / "such" / "x.xml").string()), sheet));

  WriteText("old content");
  // The old file itself stays writable; only creating or renaming entries in the folder is
  // forbidden. The expected failure thus means that the writer does not overwrite the file in
  // place.
  fs::permissions(mFolder, fs::perms::owner_read | fs::perms::owner_exec);
  const bool written = WriteRuleSheetToFile(Spec(), sheet);
  // Restored before the checks, because the fixture could not empty the folder otherwise.
  fs::permissions(mFolder, fs::perms::owner_all);
  // Permission bits do not hold back the superuser, so for that user the outcome is not checked.
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(), "old content");
  }
}

TEST_F(RuleSheetFile, ANameXmlCannotHoldIsAFailedWrite)
{
  WriteText("old content");
  // XML 1.0 has no way to hold the character U+0001, not even escaped. The other name ends in half
  // of a surrogate pair, which has no valid UTF-8 form.
  Uni16String control = u"a\u0001b";
  Uni16String loneSurrogate = u"ab";
  loneSurrogate[1] = 0xD800;
  for (const Uni16String& name : {control, loneSurrogate}) {
    RuleSheet sheet;
    sheet.SetTicketName(name);
    EXPECT_FALSE(WriteRuleSheetToFile(Spec(), sheet));
    // The old content must survive, so a write that fails over a name may not have emptied the
    // file first.
    EXPECT_EQ(ReadText(), "old content");
  }
}

TEST_F(RuleSheetFile, RefusesLongEntitiesAndCrowdedElementsBeforeBuildingThem)
{
  const std::string head = "<?xml version=\"1.0\"?>\n";
  // Builds a document whose ticket name refers to one entity the given number of times, so length
  // and number of references vary independently.
  const auto withEntity = [&](std::size_t length, int references) {
    std::string text = head + "<!DOCTYPE RuleSheet [<!ENTITY big \"" + std::string(length, 'x') +
                       "\">]>\n<RuleSheet><TicketName>";
    for (int i = 0; i < references; ++i)
      text += "&big;";
    return text + "</TicketName></RuleSheet>";
  };
  // The attributes get different names, as a repeated name would be a parse error and hide the
  // limit under test.
  const auto withAttributes = [&](int count) {
    std::string text = head + "<RuleSheet><Parameters><TrapDistance";
    for (int i = 0; i < count; ++i)
      text += " a" + std::to_string(i) + "=\"1\"";
    return text + ">0.5</TrapDistance></Parameters></RuleSheet>";
  };
  // The limits are tested from both sides. 16 MiB is 16777216 bytes, so the division gives 16777:
  // 1000 copies make 16777000 and fit, while 16778 would make 16778000. The longer entity is
  // refused even with a single reference.
  const struct {
    const char* what;
    std::string text;
    bool read;
  } cases[] = {
      // 1000 expansions of the longest entity stay within 16 MiB.
      {"the longest entity", withEntity((16 << 20) / 1000, 3), true},
      {"an entity just longer", withEntity((16 << 20) / 1000 + 1, 1), false},
      {"an entity of 1 MiB referenced 990 times", withEntity(1 << 20, 990), false},
      {"64 attributes", withAttributes(64), true},
      {"65 attributes", withAttributes(65), false},
      {"400000 attributes", withAttributes(400000), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RuleSheet sheet;
    // A copy made before the read, to compare with after a refusal.
    const RuleSheet untouched = sheet;
    EXPECT_EQ(ReadRuleSheetFromFile(WriteText(c.text), sheet), c.read);
    if (!c.read) {
      EXPECT_TRUE(sheet == untouched);
    }
  }
}

TEST_F(RuleSheetFile, ReadsOnlyRegularFilesWithinTheLimit)
{
  ASSERT_EQ(::mkfifo((mFolder / "fifo.xml").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", mFolder / "zero.xml");
  // Sparse: it claims more than the limit and takes no room.
  std::ofstream(mFolder / "huge.xml") << "<RuleSheet/>";
  // One byte over the limit. The file starts with a valid sheet, so the size is what sets it
  // apart.
  fs::resize_file(mFolder / "huge.xml", kMaxRuleSheetFileSize + 1);
  for (const char* name : {"fifo.xml", "zero.xml", "huge.xml"}) {
    SCOPED_TRACE(name);
    RuleSheet sheet;
    // A reader blocked on the fifo is set free after a while, so that the test fails, not hangs.
    std::atomic<bool> done{false};
    // Waits up to 50 times 100 milliseconds, about five seconds, and looks at the flag between the
    // waits so that a quick read is not held up.
    std::thread guard([&] {
      for (int i = 0; i < 50 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (done)
        return;
      ADD_FAILURE() << "the reader waits on the fifo";
      // Opening the write end wakes a reader blocked in open, and closing it gives that reader an
      // end of file. With O_NONBLOCK the open fails at once if there is no reader, so the guard
      // itself cannot hang.
      const int writer = ::open((mFolder / "fifo.xml").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0)
        ::close(writer);
    });
    // Must not become an ASSERT: that would return from the test with the thread still joinable,
    // and its destructor would end the program.
    EXPECT_FALSE(ReadRuleSheetFromFile(Spec(name), sheet));
    // Has to come before the join, or the guard would wait its full time and report a failure.
    done = true;
    guard.join();
  }
}

TEST_F(RuleSheetFile, AFailedWriteSaysWhy)
{
  RuleSheet sheet;
  std::string error;
  EXPECT_FALSE(WriteRuleSheetToFile(VelSys::FileSpec(), sheet, &error));
  EXPECT_EQ(error, "no file to save to");
  const std::string missing = (mFolder / "no" / "such" / "x.xml").string();
  EXPECT_FALSE(WriteRuleSheetToFile(VelSys::FileSpec::FromPath(missing), sheet, &error));
  // The message must name the path and give the system's reason. The reason is taken from strerror
  // because its wording depends on the platform.
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
  EXPECT_TRUE(WriteRuleSheetToFile(Spec(), sheet, &error));
  // The string still held the previous message, so a successful write must clear it.
  EXPECT_EQ(error, "");
}
