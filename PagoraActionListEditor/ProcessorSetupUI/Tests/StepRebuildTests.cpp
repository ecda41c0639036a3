// A step rebuilt from its activity keeps what the activity does not write, and the comparison of
// a step as read with its rebuilt element names whatever else differs.
#include "ProcessorSetupTestSupport.h"
#include "StepDamageTestSupport.h"

#include "ProcessorSetupUI/Private/Source/StepCarryOver.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"

#include "VelXml/Comment.h"
#include "VelXml/OutStream.h"

#include <functional>
#include <map>

namespace {

using namespace ProcessorSetupTest;
using StepDamage::Damage;

std::string TextOf(const Xml::Element& element)
{
  Xml::StringOutStream out;
  element.toStream(out);
  return out.GetString();
}

// A row of a list as a pane keeps it: the item read at a place (from 1), its text replaced when
// one is given, or a copy of it; a new item (place 0) of the text.
struct ListRow {
  int32_t read = 0;
  const char* text = nullptr;
  bool copy = false;
};

// The list's items made the rows, each read item keeping its identity as a datum copied keeps it.
void EditRows(PWSList& list, const std::vector<ListRow>& rows)
{
  const PWSList before = list;
  list.Initialise();
  for (const ListRow& row : rows) {
    if (row.read == 0) {
      list.AppendItem(PWSDatum(std::string(row.text)));
      continue;
    }
    PWSDatum item = *before.GetItem(row.read);
    if (row.text) {
      const uint64_t id = item.GetItemId();
      item = PWSDatum(std::string(row.text));
      item.SetItemId(id);
    }
    if (row.copy)
      item.ForgetItemIds();
    list.AppendItem(item);
  }
}

class StepRebuildTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterTestActivities(); }

  // The element as showing the step and committing it without an edit leaves it.
  static std::unique_ptr<Xml::Element> Rebuilt(unsigned kind, const Xml::Element& element)
  {
    WorkflowStep step(Prototype(kind), element.clone(), false);
    step.StartEditing();
    step.SaveXml();
    return step.GetXml()->clone();
  }

  static std::vector<std::string> Words(const std::vector<StepChange>& changes)
  {
    std::vector<std::string> words;
    for (const StepChange& change : changes)
      words.push_back(VelSys::UTF8FromUni16String(DescribeStepChange(change)));
    return words;
  }
};

// Everything the kind does not write stays where it stood among what it writes; what it
// writes (values, names, types, public marks) is its own.
TEST_F(StepRebuildTest, KeepsWhatTheActivityDoesNotWriteInItsPlace)
{
  auto read = Parse(R"(<pws.activity Version="2.0" UniqueID="u" Label="L" Name="Plain" Key="tPln" LocalizedName="Eben" Odd="kept">)"
                    R"(<!--first-->)"
                    R"(<Preference Key="PlnB" Type="0" Expression="A + 1"><Value>21</Value><!--b--></Preference>)"
                    R"(<?app x?>)"
                    R"(<Preference Key="Gone" Type="0" Public="True"><Value>1</Value></Preference>)"
                    R"(<Preference Key="PlnA" Name="Old" Type="0" Public="True" Zf="1">)"
                    R"(<ValueDescription Key="5">five</ValueDescription><Value>5</Value>)"
                    R"(<Preference Key="Nest" Type="14"><Value>1</Value></Preference></Preference>)"
                    R"(<Preference Key="PlnA" Type="0"><Value>6</Value></Preference>)"
                    R"(<Conditional Parameter="PlnA" Value="5"/></pws.activity>)");
  const std::unique_ptr<Xml::Element> rebuilt = Rebuilt(PlainActivity::kID, *read);
  EXPECT_EQ(TextOf(*rebuilt),
            "<pws.activity Version=\"1.0\" UniqueID=\"u\" Label=\"L\" Name=\"Plain\" Key=\"tPln\" LocalizedName=\"Eben\" Odd=\"kept\">\n"
            "  <!--first-->\n"
            "  <Preference Key=\"PlnA\" Name=\"A\" Type=\"0\" Public=\"True\" Zf=\"1\">\n"
            "    <ValueDescription Key=\"5\">five</ValueDescription>\n"
            "    <Value>5</Value>\n"
            "    <Preference Key=\"Nest\" Type=\"14\">\n"
            "      <Value>1</Value>\n"
            "    </Preference>\n"
            "  </Preference>\n"
            "  <Preference Key=\"PlnB\" Name=\"B\" Type=\"0\" Expression=\"A + 1\">\n"
            "    <Value>21</Value>\n"
            "    <!--b-->\n"
            "  </Preference>\n"
            "  <?app x?>\n"
            "  <Preference Key=\"Gone\" Type=\"0\" Public=\"True\">\n"
            "    <Value>1</Value>\n"
            "  </Preference>\n"
            "  <Preference Key=\"PlnA\" Type=\"0\">\n"
            "    <Value>6</Value>\n"
            "  </Preference>\n"
            "  <Conditional Parameter=\"PlnA\" Value=\"5\"/>\n"
            "</pws.activity>");
  // Nothing of it is lost, and the rebuild of the rebuilt element gives it again.
  EXPECT_TRUE(CompareRebuiltStep(*read, *rebuilt, {{"Key", "tPln"}}).empty());
  EXPECT_TRUE(Rebuilt(PlainActivity::kID, *rebuilt)->equals(*rebuilt));
}

TEST_F(StepRebuildTest, WhatTheActivityWritesIsItsOwn)
{
  auto read = Parse(R"(<pws.activity UniqueID="u" Label="">)"
                    R"(<Preference Key="Int0" Name="Renamed" Type="0" Public="True" Expression="x"><Value>4</Value></Preference>)"
                    R"(<Preference Key="Tmpl" Type="Template" Public="True">)"
                    R"(<Preference Key="pnam" Name="TemplateName" Type="Text"><Value>%name%.pdf</Value></Preference>)"
                    R"(<Preference Key="pnam" Type="SubKey" Public="True"/></Preference>)"
                    R"(<Preference Key="Lst8" Type="List"><Preference Key="1" Type="Text" Zf="1"><Value>a</Value></Preference>)"
                    R"(<Preference Key="2" Type="Text"><Value>b</Value></Preference></Preference>)"
                    R"(</pws.activity>)");
  WorkflowStep step(Prototype(EveryTypeActivity::kID), read->clone(), false);
  step.StartEditing();
  auto& editing = static_cast<EveryTypeActivity&>(*step.GetActivity());
  editing.GetPublicParameterList().SetPublic(FourCC("Int0"), 0, false);
  editing.GetPublicParameterList().SetPublic(FourCC("Tmpl"), FourCC("pnam"), false);
  editing.mInteger = 8;
  editing.mList.Initialise();
  editing.mList.AppendItem(PWSDatum(std::string("c")));
  step.SaveXml();
  const Xml::Element& element = *step.GetXml();

  EXPECT_FALSE(element.hasAttribute("Label")) << "an empty label goes";
  const Xml::Element& integer = *element.getElement("Preference", 0);
  EXPECT_EQ(Attribute(&integer, "Name"), "Integer");
  EXPECT_EQ(Attribute(&integer, "Public"), "<none>") << "no longer public";
  EXPECT_EQ(Attribute(&integer, "Expression"), "x");
  EXPECT_EQ(integer.getElement("Value")->getCharData(), "8");
  EXPECT_EQ(integer.getElementCount("Value"), 1u);

  const Xml::Element* templ = StepDamage::Find(element, {{{"Tmpl", 0}}});
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(Attribute(templ, "Public"), "<none>");
  for (const Xml::Element& part : templ->elements("Preference"))
    EXPECT_NE(Attribute(&part, "Type"), "SubKey") << "the part is no longer public";

  // The list is written whole: its items are values, not kept beside them.
  const Xml::Element* list = StepDamage::Find(element, {{{"Lst8", 0}}});
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->getElementCount("Preference"), 1u);
  EXPECT_EQ(list->getElement("Preference")->getElement("Value")->getCharData(), "c");
  EXPECT_EQ(Attribute(list->getElement("Preference"), "Zf"), "<none>") << "what the removed items carried goes with them";
}

// What the rebuild does not decide anew stays as read, and what a list's item carries goes with
// the item, however the operator edited around it.
TEST_F(StepRebuildTest, KeepsWhatItDoesNotDecideAnew)
{
  using Edit = std::function<void(EveryTypeActivity&)>;
  const auto items = [](std::vector<ListRow> rows) {
    return [rows](EveryTypeActivity& editing) { EditRows(editing.mList, rows); };
  };
  const std::string a4 = R"(<Preference Key="1" Type="Text" LocalizedName="Vier"><!--four--><Value>A4</Value></Preference>)";
  const std::string a3 = R"(<Preference Key="2" Type="Text"><Value>A3</Value></Preference>)";
  const std::string list = "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">";
  struct Case {
    const char* what;
    std::string parameter; // the one parameter read
    Edit edit;
    const char* expected; // that parameter rebuilt
  };
  const Case cases[] = {
    {"a field's name the kind does not know",
     R"(<Preference Key="Lst8" Name="List" Type="List"><Preference Key="1" Type="Record">)"
     R"(<Preference Key="Pzzz" Name="Extra" Type="Text"><Value>z</Value></Preference></Preference></Preference>)",
     nullptr,
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Record\">\n"
     "    <Preference Key=\"Pzzz\" Type=\"Text\" Name=\"Extra\">\n      <Value>z</Value>\n    </Preference>\n"
     "  </Preference>\n</Preference>"},
    {"descriptions in another language",
     R"(<Preference Key="Pop9" Name="Choice" Type="9"><Value>20</Value><ValueDescription Key="10">Zehn</ValueDescription>)"
     R"(<ValueDescription Key="30">Dreissig</ValueDescription></Preference>)",
     nullptr,
     "<Preference Key=\"Pop9\" Name=\"Choice\" Type=\"9\">\n  <Value>20</Value>\n"
     "  <ValueDescription Key=\"10\">Zehn</ValueDescription>\n  <ValueDescription Key=\"20\">Twenty</ValueDescription>\n"
     "  <ValueDescription Key=\"30\">Dreissig</ValueDescription>\n</Preference>"},
    {"a comment inside a value", R"(<Preference Key="Int0" Name="Integer" Type="0"><Value>7<!--c--></Value></Preference>)",
     nullptr, "<Preference Key=\"Int0\" Name=\"Integer\" Type=\"0\">\n  <Value>7<!--c--></Value>\n</Preference>"},
    {"public as lower case, untouched", R"(<Preference Key="Int0" Name="Integer" Type="0" Public="true"><Value>7</Value></Preference>)",
     nullptr, "<Preference Key=\"Int0\" Name=\"Integer\" Type=\"0\" Public=\"true\">\n  <Value>7</Value>\n</Preference>"},
    {"public as upper case, another parameter made public",
     R"(<Preference Key="Int0" Name="Integer" Type="0" Public="TRUE"><Value>7</Value></Preference>)",
     [](EveryTypeActivity& editing) { editing.GetPublicParameterList().SetPublic(FourCC("Dbl2"), 0, true); },
     "<Preference Key=\"Int0\" Name=\"Integer\" Type=\"0\" Public=\"TRUE\">\n  <Value>7</Value>\n</Preference>"},
    {"public as lower case, made public by the operator",
     R"(<Preference Key="Int0" Name="Integer" Type="0" Public="true"><Value>7</Value></Preference>)",
     [](EveryTypeActivity& editing) { editing.GetPublicParameterList().SetPublic(FourCC("Int0"), 0, true); },
     "<Preference Key=\"Int0\" Name=\"Integer\" Type=\"0\" Public=\"True\">\n  <Value>7</Value>\n</Preference>"},
    {"a part made not public by the operator",
     R"(<Preference Key="Tmpl" Name="Template" Type="Template" Public="True">)"
     R"(<Preference Key="pnam" Name="TemplateName" Type="Text"><Value>%name%</Value></Preference>)"
     R"(<Preference Key="pnam" Type="SubKey" Public="True"/><Preference Key="FTPc" LocalizedName="Ordner" Type="SubKey" Public="True"/>)"
     R"(</Preference>)",
     [](EveryTypeActivity& editing) { editing.GetPublicParameterList().SetPublic(FourCC("Tmpl"), FourCC("FTPc"), false); },
     "<Preference Key=\"Tmpl\" Name=\"Template\" Type=\"Template\" Public=\"True\">\n"
     "  <Preference Key=\"pnam\" Name=\"TemplateName\" Type=\"Text\">\n    <Value>%name%</Value>\n  </Preference>\n"
     "  <Preference Key=\"FTPc\" Name=\"Folder\" Type=\"File\">\n    <Value/>\n  </Preference>\n"
     "  <Preference Key=\"FTPc\" LocalizedName=\"Ordner\" Type=\"SubKey\"/>\n"
     "  <Preference Key=\"pnam\" Type=\"SubKey\" Public=\"True\"/>\n</Preference>"},
    {"an item removed takes what it carries", list + a4 + a3 + "</Preference>", items({{2}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\">\n"
     "    <Value>A3</Value>\n  </Preference>\n</Preference>"},
    {"an item moved keeps what it carries", list + a4 + a3 + "</Preference>", items({{2}, {1}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\">\n"
     "    <Value>A3</Value>\n  </Preference>\n  <Preference Key=\"2\" Type=\"Text\" LocalizedName=\"Vier\">\n"
     "    <!--four-->\n    <Value>A4</Value>\n  </Preference>\n</Preference>"},
    {"an item edited in place keeps what it carries", list + a4 + a3 + "</Preference>", items({{1, "A5"}, {2}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\" LocalizedName=\"Vier\">\n"
     "    <!--four-->\n    <Value>A5</Value>\n  </Preference>\n  <Preference Key=\"2\" Type=\"Text\">\n"
     "    <Value>A3</Value>\n  </Preference>\n</Preference>"},
    {"an item added carries nothing, the others keep theirs", list + a4 + a3 + "</Preference>",
     items({{0, "A5"}, {1}, {2}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\">\n"
     "    <Value>A5</Value>\n  </Preference>\n  <Preference Key=\"2\" Type=\"Text\" LocalizedName=\"Vier\">\n"
     "    <!--four-->\n    <Value>A4</Value>\n  </Preference>\n  <Preference Key=\"3\" Type=\"Text\">\n"
     "    <Value>A3</Value>\n  </Preference>\n</Preference>"},
    {"an item removed and one added in one save: the new one carries nothing", list + a4 + a3 + "</Preference>",
     items({{2}, {0, "A5"}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\">\n"
     "    <Value>A3</Value>\n  </Preference>\n  <Preference Key=\"2\" Type=\"Text\">\n"
     "    <Value>A5</Value>\n  </Preference>\n</Preference>"},
    {"a copy of an item carries nothing", list + a4 + a3 + "</Preference>", items({{1}, {1, nullptr, true}, {2}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\" LocalizedName=\"Vier\">\n"
     "    <!--four-->\n    <Value>A4</Value>\n  </Preference>\n  <Preference Key=\"2\" Type=\"Text\">\n"
     "    <Value>A4</Value>\n  </Preference>\n"
     "  <Preference Key=\"3\" Type=\"Text\">\n    <Value>A3</Value>\n  </Preference>\n</Preference>"},
    {"of two alike items, the one removed takes its own",
     list + a4 + R"(<Preference Key="2" Type="Text" LocalizedName="Quatre"><Value>A4</Value></Preference>)" + "</Preference>",
     items({{2}}),
     "<Preference Key=\"Lst8\" Name=\"List\" Type=\"List\">\n  <Preference Key=\"1\" Type=\"Text\" LocalizedName=\"Quatre\">\n"
     "    <Value>A4</Value>\n  </Preference>\n</Preference>"},
  };
  for (const Case& c : cases) {
    auto read = Parse(R"(<pws.activity UniqueID="u">)" + c.parameter + "</pws.activity>");
    ASSERT_NE(read, nullptr) << c.what;
    const std::string key = Attribute(read->getElement("Preference"), "Key");
    WorkflowStep step(Prototype(EveryTypeActivity::kID), read->clone(), false);
    step.StartEditing();
    if (c.edit)
      c.edit(static_cast<EveryTypeActivity&>(*step.GetActivity()));
    step.SaveXml();
    const std::unique_ptr<Xml::Element> first = step.GetXml()->clone();
    const Xml::Element* parameter = StepDamage::Find(*first, {{{key, 0}}});
    ASSERT_NE(parameter, nullptr) << c.what;
    EXPECT_EQ(TextOf(*parameter), c.expected) << c.what;
    // A second save of the same values gives the same element.
    step.SaveXml();
    EXPECT_TRUE(step.GetXml()->equals(*first)) << c.what << ":\n" << TextOf(*step.GetXml());
  }
}

// An item keeps what it carries from save to save of one showing: the step is committed (as Save
// does), edited again and committed again.
TEST_F(StepRebuildTest, ItemsKeepWhatTheyCarryFromSaveToSave)
{
  auto read = Parse(R"(<pws.activity UniqueID="u"><Preference Key="Lst8" Type="List">)"
                    R"(<Preference Key="1" Type="Text" LocalizedName="Vier"><Value>A4</Value></Preference>)"
                    R"(<Preference Key="2" Type="Text"><!--three--><Value>A3</Value></Preference>)"
                    R"(</Preference></pws.activity>)");
  WorkflowStep step(Prototype(EveryTypeActivity::kID), read->clone(), false);
  step.StartEditing();
  PWSList& list = static_cast<EveryTypeActivity&>(*step.GetActivity()).mList;
  // What each item of the saved list carries, in order: its localized name and comment.
  const auto carried = [&step] {
    std::vector<std::string> each;
    for (const Xml::Element& item : StepDamage::Find(*step.GetXml(), {{{"Lst8", 0}}})->elements("Preference")) {
      std::string text = item.getElement("Value")->getCharData() + ":" + Attribute(&item, "LocalizedName");
      for (std::size_t i = 0; i < item.getChildCount(); ++i)
        if (const Xml::Comment* comment = item.getChild(i)->asComment())
          text += ":" + comment->getText();
      each.push_back(text);
    }
    return each;
  };
  EditRows(list, {{2}, {1}});
  step.SaveXml();
  EXPECT_EQ(carried(), (std::vector<std::string>{"A3:<none>:three", "A4:Vier"}));
  EditRows(list, {{2}, {0, "A6"}, {1, "A3b"}});
  step.SaveXml();
  EXPECT_EQ(carried(), (std::vector<std::string>{"A4:Vier", "A6:<none>", "A3b:<none>:three"}));
  EditRows(list, {{2}, {3}});
  step.SaveXml();
  EXPECT_EQ(carried(), (std::vector<std::string>{"A6:<none>", "A3b:<none>:three"}));
  // Shown again, the items read anew keep theirs.
  step.StopEditing();
  step.StartEditing();
  EditRows(static_cast<EveryTypeActivity&>(*step.GetActivity()).mList, {{2}, {1}});
  step.SaveXml();
  EXPECT_EQ(carried(), (std::vector<std::string>{"A3b:<none>:three", "A6:<none>"}));
}

// A large step is carried and compared with a checkpoint every few thousand nodes, which may
// abandon the work.
TEST_F(StepRebuildTest, CarryingAndComparingReachTheCheckpoint)
{
  auto read = Parse(R"(<pws.activity UniqueID="u"><Preference Key="Int0" Type="0"><Value>7</Value></Preference></pws.activity>)");
  for (int i = 0; i < 20000; ++i)
    read->addChild(std::make_unique<Xml::Comment>(std::to_string(i)));
  const std::unique_ptr<Xml::Element> rebuilt = Rebuilt(EveryTypeActivity::kID, *read);
  int calls = 0;
  const StepCarryOver::Checkpoint count = [&calls] { ++calls; };
  auto into = rebuilt->clone();
  StepCarryOver::CarryOver(*read, *into, {}, &count);
  EXPECT_GT(calls, 2);
  calls = 0;
  EXPECT_TRUE(CompareRebuiltStep(*read, *rebuilt, {}, &count).empty());
  EXPECT_GT(calls, 2);
  struct Abandoned {};
  const StepCarryOver::Checkpoint abandon = [] { throw Abandoned(); };
  auto again = Rebuilt(EveryTypeActivity::kID, *Parse("<pws.activity/>"));
  EXPECT_THROW(StepCarryOver::CarryOver(*read, *again, {}, &abandon), Abandoned);
  EXPECT_THROW(CompareRebuiltStep(*read, *rebuilt, {}, &abandon), Abandoned);
  // A rebuild abandoned leaves the step as it was.
  WorkflowStep step(Prototype(EveryTypeActivity::kID), read->clone(), false);
  step.StartEditing();
  EXPECT_THROW(step.SaveXml(&abandon), Abandoned);
  EXPECT_TRUE(step.GetXml()->equals(*read));
}

// Every parameter of the kind that stores one of every type, damaged in each way: the rebuilt
// step holds the damaged part exactly as read, or the comparison names the parameter.
TEST_F(StepRebuildTest, EachDamagedParameterIsKeptOrNamed)
{
  const WorkflowStep defaults(Prototype(EveryTypeActivity::kID), nullptr, true);
  const std::vector<StepDamage::Place> places = StepDamage::Parameters(*defaults.GetXml());
  ASSERT_GT(places.size(), 15u);
  int kept = 0, named = 0;
  for (Damage damage : StepDamage::kEveryDamage) {
    for (const StepDamage::Place& place : places) {
      const std::string where = std::string(StepDamage::NameOf(damage)) + " in " + place.Describe();
      const std::unique_ptr<Xml::Element> read = StepDamage::Damaged(*defaults.GetXml(), place, damage);
      const std::unique_ptr<Xml::Element> rebuilt = Rebuilt(EveryTypeActivity::kID, *read);
      const std::vector<StepChange> changes = CompareRebuiltStep(*read, *rebuilt);
      const Xml::Element* now = StepDamage::Find(*rebuilt, place);
      if (changes.empty()) {
        ASSERT_NE(now, nullptr) << where;
        EXPECT_TRUE(StepDamage::Holds(*now, *StepDamage::Find(*read, place), damage)) << where;
        ++kept;
      } else {
        for (const StepChange& change : changes)
          EXPECT_TRUE(StepDamage::IsAbout(change, place, *read))
            << where << ": " << VelSys::UTF8FromUni16String(DescribeStepChange(change));
        ++named;
      }
      // A rebuild of what a rebuild wrote changes nothing more.
      EXPECT_TRUE(Rebuilt(EveryTypeActivity::kID, *rebuilt)->equals(*rebuilt)) << where;
    }
  }
  // What stands beside a value is kept wherever it stands but in a list's items.
  EXPECT_GT(kept, static_cast<int>(places.size()) * 4);
  EXPECT_GT(named, static_cast<int>(places.size()) * 2);
}

// The comparison is of what was read, whatever the parts are called.
TEST_F(StepRebuildTest, TheComparisonNamesWhateverOfTheReadStepIsNotTheSame)
{
  struct Case {
    const char* what;
    const char* read;
    const char* rebuilt;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
    {"the same", R"(<s Version="2.0" Name="x" Key="K"><Preference Key="A" Type="0"><Value>1</Value></Preference></s>)",
     R"(<s Version="1.0" Key="K"><Preference Key="A" Name="Alpha" Type="0"><Value>1</Value></Preference>)"
     R"(<Preference Key="New" Type="0"><Value>2</Value></Preference></s>)",
     {}},
    {"numbers as numbers", R"(<s><Preference Key="A" Type="2"><Value> 0.10 </Value></Preference>)"
                           R"(<Preference Key="B" Type="0"><Value>007</Value></Preference></s>)",
     R"(<s><Preference Key="A" Type="2"><Value>0.1</Value></Preference>)"
     R"(<Preference Key="B" Type="0"><Value>7</Value></Preference></s>)",
     {}},
    {"a value read otherwise", R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value>12abc</Value></Preference></s>)",
     R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value>1</Value></Preference></s>)",
     {"parameter OnAllObjects (OnAO): value 12abc would become 1"}},
    // No value reads as an empty one; blanks at a value's ends are shown.
    {"no value", R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"/></s>)",
     R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value>1</Value></Preference></s>)",
     {"parameter OnAllObjects (OnAO): value (empty) would become 1"}},
    {"an empty value", R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value/></Preference></s>)",
     R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value>1</Value></Preference></s>)",
     {"parameter OnAllObjects (OnAO): value (empty) would become 1"}},
    {"no text written empty", R"(<s><Preference Key="T" Type="18"/></s>)",
     R"(<s><Preference Key="T" Type="18"><Value/></Preference></s>)", {}},
    {"blanks at the ends", R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value> x </Value></Preference></s>)",
     R"(<s><Preference Key="OnAO" Name="OnAllObjects" Type="14"><Value>1</Value></Preference></s>)",
     {"parameter OnAllObjects (OnAO): value \u201C x \u201D would become 1"}},
    {"a value gone", R"(<s><Preference Key="A" Type="18">old text</Preference></s>)",
     R"(<s><Preference Key="A" Type="18"/></s>)", {"parameter A: value old text would be lost"}},
    {"attributes", R"(<s Odd="1" Label=""><Preference Key="A" Type="14" Public="False" Content="C"/></s>)",
     R"(<s><Preference Key="A" Type="270"/></s>)",
     {"an empty label would be lost", "attribute Odd \"1\" would be lost", "parameter A: Type 14 would become 270",
      "parameter A: attribute Content \"C\" would be lost"}},
    {"public as read", R"(<s><Preference Key="A" Type="0" Public="True"/></s>)", R"(<s><Preference Key="A" Type="0"/></s>)",
     {"parameter A: attribute Public \"True\" would be lost"}},
    {"a list item by item",
     R"(<s><Preference Key="L" Type="List"><Preference Key="1" Type="Integer"><Value>1</Value></Preference>)"
     R"(<Preference Key="2" Type="Integer"><Value>x</Value></Preference><Preference Key="3" Type="Integer"><Value>3</Value></Preference></Preference></s>)",
     R"(<s><Preference Key="L" Type="List"><Preference Key="1" Type="Integer"><Value>1</Value></Preference>)"
     R"(<Preference Key="2" Type="Integer"><Value>3</Value></Preference></Preference></s>)",
     {"parameter L / 2 would be lost"}},
    {"what stands beside",
     R"(<s><!-- c --><?p d?>text<Conditional/><Preference Key="A" Type="0"><Value>1<!--v--></Value>t<X/></Preference></s>)",
     R"(<s><Preference Key="A" Type="0"><Value>1</Value></Preference></s>)",
     {"comment \" c \" would be lost", "processing instruction \"p d\" would be lost", "text \"text\" would be lost",
      "element Conditional would be lost", "parameter A: comment \"v\" would be lost", "parameter A: text \"t\" would be lost",
      "parameter A: element X would be lost"}},
    {"the key the save writes", R"(<s Key="tPln"/>)", R"(<s Key="tPln"/>)", {"Key tPln would become TPLN"}},
    {"a newer version", R"(<s Version="3.0"><Preference Key="A" Type="0"><Value>1</Value></Preference></s>)",
     R"(<s Version="1.0"><Preference Key="A" Type="0"><Value>1</Value></Preference></s>)",
     {"version 3.0 is newer than this program writes"}},
    {"an older version", R"(<s Version="1.0"/>)", R"(<s Version="1.0"/>)", {}},
    {"a stored password", R"(<s><Preference Key="A" Type="18">smb://op:secret@server/jobs</Preference></s>)",
     R"(<s><Preference Key="A" Type="18">smb://server/jobs</Preference></s>)",
     {"parameter A: value smb://op:***@server/jobs would become smb://server/jobs"}},
    {"a description unlike the one read", R"(<s><Preference Key="A" Type="9"><Value>1</Value><ValueDescription Key="1">Eins</ValueDescription></Preference></s>)",
     R"(<s><Preference Key="A" Type="9"><Value>1</Value><ValueDescription Key="1">One</ValueDescription></Preference></s>)",
     {"parameter A: element ValueDescription would be lost"}},
  };
  for (const Case& c : cases) {
    auto read = Parse(c.read);
    auto rebuilt = Parse(c.rebuilt);
    ASSERT_TRUE(read && rebuilt) << c.what;
    const StepAttributeList saved =
      std::string(c.what) == "the key the save writes" ? StepAttributeList{{"Key", "TPLN"}} : StepAttributeList{};
    EXPECT_EQ(Words(CompareRebuiltStep(*read, *rebuilt, saved)), c.expected) << c.what;
  }
}

TEST_F(StepRebuildTest, NewerVersionsAreVersionNumbersAboveTheOneWritten)
{
  const std::pair<const char*, bool> cases[] = {
    {"3.0", true},  {"2.1", true},   {"2.0.1", true}, {"10.0", true}, {"2.0", false}, {"2", false}, {"02.00", false},
    {"1.0", false}, {"1.99", false}, {"", false},     {"abc", false}, {"2.a", false}, {"3.", false},
  };
  for (const auto& [version, newer] : cases)
    EXPECT_EQ(IsNewerStepVersion(version), newer) << version;
  // Named, since a save writes "2.0" over them: those newer, and texts that are no version
  // number at all; older and equal ones, and an empty one, read as the same version.
  const std::pair<const char*, bool> named[] = {
    {"2.0", false},    {"1.0", false},  {"2", false},  {"02.00", false},  {"", false},      {"10.0", true},
    {"2.10", true},    {"abc", true},   {"3.", true},  {"3.0beta", true}, {"3.1 ", true},   {"+3", true},
    {"\uFF13.0", true}, {" 2.0", true},
  };
  for (const auto& [version, isNamed] : named)
    EXPECT_EQ(IsStepVersionNotKept(version), isNamed) << version;
  // A list's root, against the "1.0" written there.
  const std::pair<const char*, bool> lists[] = {
    {"1.1", true}, {"2.0", true}, {"1.0.1", true}, {"2", true}, {"1.0", false}, {"1", false}, {"0.9", false},
    {"01.00", false}, {"", false}, {"abc", false}, {"1.x", false},
  };
  for (const auto& [version, newer] : lists)
    EXPECT_EQ(IsNewerListVersion(version), newer) << version;
}

TEST_F(StepRebuildTest, StoredValuesAreSameAsValues)
{
  struct Case {
    const char* one;
    const char* other;
    bool same;
  };
  const Case cases[] = {
    {"1", "1", true},       {"1.0", "1", true},     {" 5 ", "5", true},         {"-0", "0", true},
    {"1e2", "100", true},   {"0.1", "0.10000000000000001", true},               {"12abc", "1", false},
    {"99999999999", "1", false}, {"abc", "ABC", false}, {"", "0", false},       {"nan(0x7ff8000000000001)", "NaN", true},
    {"nan", "NaN", true},     {"inf", "INF", true},   {"-INF", "INF", false},    {"NaN", "0", false},
    {"True", "true", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSameStoredValue(c.one, c.other), c.same) << c.one << " / " << c.other;
}

// What opening a list says of a step: the values its kind shows otherwise, nothing else.
TEST_F(StepRebuildTest, TheCheckOfStoredValuesNamesWhatTheStepShowsOtherwise)
{
  struct Case {
    const char* what;
    const char* parameters;
    std::vector<std::string> expected; // parameter, stored, shown (a value or a "Type")
  };
  const Case cases[] = {
    {"nothing stored", "", {}},
    {"values it reads", R"(<Preference Key="Int0" Type="0"><Value>7</Value></Preference>)"
                        R"(<Preference Key="Dbl2" Type="2"><Value>0.10</Value></Preference>)", {}},
    {"what stands beside values", R"(<Preference Key="Int0" Type="0" Zf="1"><Value>7</Value><!--c--></Preference>)"
                                  R"(<Preference Key="Zzzz" Type="0"><Value>x</Value></Preference><Conditional/>)", {}},
    {"no number", R"(<Preference Key="Int0" Name="Integer" Type="0"><Value>12abc</Value></Preference>)",
     {"Integer (Int0) 12abc 1"}},
    {"out of range", R"(<Preference Key="Int0" Type="0"><Value>99999999999</Value></Preference>)", {"Int0 99999999999 1"}},
    {"a type it does not read", R"(<Preference Key="Flg4" Type="77"><Value>0</Value></Preference>)",
     {"Flg4 77 14", "Flg4 0 1"}},
    {"another kind's type", R"(<Preference Key="Dbl2" Type="0"><Value>4</Value></Preference>)", {"Dbl2 0 2", "Dbl2 4 2.5"}},
    {"a type it does not read, no value", R"(<Preference Key="Int0" Type="77"/><Preference Key="Lst8" Type="Text"/>)",
     {"Int0 77 0", "Int0  1", "Lst8 Text List"}},
    {"the value it holds, under another type", R"(<Preference Key="Int0" Type="Integer"><Value>1</Value></Preference>)",
     {"Int0 Integer 0"}},
    {"a choice it does not have", R"(<Preference Key="Pop9" Type="9"><Value>40</Value></Preference>)", {"Pop9 40 10"}},
    {"a list item it cannot read",
     R"(<Preference Key="Lst8" Type="List"><Preference Key="1" Type="Text"><Value>a</Value></Preference>)"
     R"(<Preference Key="2" Type="Bogus"><Value>b</Value></Preference></Preference>)",
     {"Lst8 / 2 b "}},
    {"a composed value", R"(<Preference Key="Cmp4" Type="274"><Preference Key="Cin1" Type="0"><Value>x</Value></Preference></Preference>)",
     {"Cmp4 / Cin1 x 5"}},
  };
  std::vector<std::unique_ptr<Xml::Element>> elements; // live as long as the check
  StoredValueCheck check;
  for (const Case& c : cases) {
    elements.push_back(Parse(std::string(R"(<pws.activity Key="ETyp">)") + c.parameters + "</pws.activity>"));
    const Xml::Element* element = elements.back().get();
    ASSERT_NE(element, nullptr) << c.what;
    std::vector<std::string> found;
    for (const StepChange& change : check.Check(*Prototype(EveryTypeActivity::kID), *element)) {
      EXPECT_TRUE(IsValueChange(change)) << c.what;
      found.push_back(VelSys::UTF8FromUni16String(DescribeParameter(change.parameter)) + " " + change.from + " " +
                      change.to);
    }
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

// A parameter in the other shapes the grammar allows: what the rebuild keeps of it stands in the
// rebuilt parameter as read, and the check of stored values names exactly what the comparison of
// the rebuilt step names. A value after the one read stays beside the value written, as text
// beside it does; where the kind writes the value in another form (a list) they go with it and
// are named. Numbers that are not finite are written as other readers take them.
TEST_F(StepRebuildTest, TheCheckNamesWhatTheRebuildOfEveryShapeDoesNotKeep)
{
  struct Case {
    const char* what;
    const char* stored;   // in the step
    const char* rebuilt;  // found in the rebuilt step as written
    std::vector<std::string> named;
  };
  const Case cases[] = {
    {"a value repeated", R"(<Preference Key="DDis" Type="4098"><Value>1</Value><Value>2</Value><Value>x</Value></Preference>)",
     "<Value>1</Value><Value>2</Value><Value>x</Value>", {}},
    {"text beside the value", R"(<Preference Key="Int0" Type="0">t<Value>7</Value>u</Preference>)", "t<Value>7</Value>u", {}},
    {"the value as its own text", R"(<Preference Key="Int0" Type="0">7</Preference>)", "<Value>7</Value>", {}},
    {"not a number", R"(<Preference Key="Dbl2" Type="2"><Value>nan</Value></Preference>)", "<Value>NaN</Value>", {}},
    {"an infinity", R"(<Preference Key="Flt3" Type="3"><Value>-inf</Value></Preference>)", "<Value>-INF</Value>", {}},
    {"an infinity of a form no reader takes", R"(<Preference Key="Dbl2" Name="Double" Type="2"><Value>+INF</Value></Preference>)",
     "", {"parameter Double (Dbl2): value +INF would become 2.5"}},
    {"values of a list", R"(<Preference Key="Lst8" Type="List"><Value>a</Value>t<Value>b</Value></Preference>)", "",
     {"parameter Lst8: value a would be lost", "parameter Lst8: value t would be lost", "parameter Lst8: value b would be lost"}},
    {"a part's state that says nothing", R"(<Preference Key="Int0" Type="0"><Value>7</Value><Preference Key="pnam" Type="SubKey"/></Preference>)",
     "", {"parameter Int0 / pnam would be lost"}},
    {"a parameter without a key", R"(<Preference Type="0"><Value>7</Value></Preference>)", "<Preference Type=\"0\"><Value>7</Value>", {}},
  };
  std::vector<std::unique_ptr<Xml::Element>> elements; // live as long as the check
  StoredValueCheck check;
  for (const Case& c : cases) {
    elements.push_back(Parse(std::string(R"(<pws.activity Key="ETyp">)") + c.stored + "</pws.activity>"));
    const Xml::Element& element = *elements.back();
    const std::unique_ptr<Xml::Element> rebuilt = Rebuilt(EveryTypeActivity::kID, element);
    const std::vector<StepChange> changes = CompareRebuiltStep(element, *rebuilt, {{"Key", "ETyp"}});
    EXPECT_EQ(Words(changes), c.named) << c.what;
    EXPECT_EQ(check.Check(*Prototype(EveryTypeActivity::kID), element), changes) << c.what;
    std::string written = TextOf(*rebuilt);
    std::erase_if(written, [](char each) { return each == '\n' || each == ' '; });
    std::string expected = c.rebuilt;
    std::erase_if(expected, [](char each) { return each == ' '; });
    EXPECT_NE(written.find(expected), std::string::npos) << c.what << ": " << TextOf(*rebuilt);
  }
}

// The check remembers what read as stored, never what did not: steps met again, alone or beside
// others, say the same as the first time, in one check or each in a check of its own (which reads
// with the instance of the kind an earlier check kept).
TEST_F(StepRebuildTest, TheCheckOfStoredValuesSaysTheSameOfStepsMetAgain)
{
  const std::string good = R"(<Preference Key="Int0" Type="0"><Value>7</Value></Preference>)";
  const std::string bad = R"(<Preference Key="Int0" Type="0"><Value>12abc</Value></Preference>)";
  const std::string other = R"(<Preference Key="Dbl2" Type="2"><Value>0.5</Value></Preference>)";
  const std::string foreign = R"(<Preference Key="Zzzz" Type="0"><Value>1</Value></Preference>)";
  struct Case {
    std::string parameters;
    std::size_t changes;
  };
  const Case cases[] = {
    {good, 0},           {good + foreign, 0}, {good, 0},
    {good + other, 0},   {other + good, 0},
    {bad, 1},            {bad, 1},
    {good + bad, 0},     {good + bad, 0}, // the second of a key is not the one read
    {bad + good, 1},     {other + bad, 1},
    {good + other, 0},   {good + good, 0},
  };
  for (const bool apart : {false, true}) {
    std::vector<std::unique_ptr<Xml::Element>> elements; // live as long as the checks
    auto check = std::make_unique<StoredValueCheck>();
    for (const Case& c : cases) {
      if (apart)
        check = std::make_unique<StoredValueCheck>();
      elements.push_back(Parse(R"(<pws.activity Key="ETyp" UniqueID=")" + std::to_string(&c - cases) + R"(">)" +
                               c.parameters + "</pws.activity>"));
      const Xml::Element* element = elements.back().get();
      ASSERT_NE(element, nullptr);
      EXPECT_EQ(check->Check(*Prototype(EveryTypeActivity::kID), *element).size(), c.changes)
        << c.parameters << (apart ? " (a check of its own)" : "");
    }
  }
}

// Registers a kind of a test the first time a test asks for it.
template <class Kind>
void RegisterOnce()
{
  static const bool registered = [] {
    StepKernel::Activity::RegisterActivity(new Kind);
    StepKernel::Activity::RegisterActivityCreator(Kind::kID, &StepKernel::CreateActivity<Kind>);
    return true;
  }();
  (void)registered;
}

// A kind that declares a key twice, with the defaults 1 and 2, and another key.
class TwiceKeyedActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tTwc");

  TwiceKeyedActivity() : Activity(kID, "TwiceKeyed", 0)
  {
    GetParameters().push_back(new ActivityParameter(0, FourCC("Twc1"), &mFirst, ""));
    GetParameters().push_back(new ActivityParameter(0, FourCC("Twc1"), &mSecond, ""));
    GetParameters().push_back(new ActivityParameter(0, FourCC("Twc2"), &mOther, ""));
    SetupDefaults(nullptr);
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mFirst = 1;
    mSecond = 2;
    mOther = 3;
  }
  int32_t mFirst = 0, mSecond = 0, mOther = 0;
};

// Of a key declared twice, the comparison of the whole step pairs the first parameter stored
// with the first one written, whichever parameter read it: the check names what that pairing
// finds, as it did before parameters were compared one by one.
TEST_F(StepRebuildTest, TheCheckOfStoredValuesPairsAKeyDeclaredTwiceAsTheWholeStep)
{
  RegisterOnce<TwiceKeyedActivity>();
  struct Case {
    const char* first;
    const char* second;
    std::vector<std::string> expected; // parameter, stored, shown
  };
  const Case cases[] = {
    {"7", "12abc", {"Twc1 7 2"}}, // the second reads no number and is written; the first stored is its pair
    {"12abc", "x", {"Twc1 12abc 1", "Twc1 x 2"}},
    {"7", "8", {}},
  };
  std::vector<std::unique_ptr<Xml::Element>> elements; // live as long as the check
  StoredValueCheck check;
  for (const Case& c : cases) {
    elements.push_back(Parse(std::string(R"(<pws.activity><Preference Key="Twc1" Type="0"><Value>)") + c.first +
                             R"(</Value></Preference><Preference Key="Twc1" Type="0"><Value>)" + c.second +
                             "</Value></Preference></pws.activity>"));
    ASSERT_NE(elements.back(), nullptr);
    std::vector<std::string> found;
    for (const StepChange& change : check.Check(*Prototype(TwiceKeyedActivity::kID), *elements.back()))
      found.push_back(VelSys::UTF8FromUni16String(DescribeParameter(change.parameter)) + " " + change.from + " " +
                      change.to);
    EXPECT_EQ(found, c.expected) << c.first << " " << c.second;
  }
}

// A text that writes itself under another "Type" than its class writes.
class TextOfItsOwn : public StepKernel::StringDataEntry {
public:
  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override
  {
    StringDataEntry::SaveToXml(element, filter);
    element.setAttribute("Type", "Text");
    return true;
  }
};

// A parameter of each property class whose stored form the check knows beside the every-type
// kind's, and one of a class derived from them that writes otherwise.
class PropertyFormsActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tPrp");

  PropertyFormsActivity() : Activity(kID, "PropertyForms", 0), mNameTemplate("n.pdf")
  {
    auto& list = GetParameters();
    list.push_back(new ActivityParameter(18, FourCC("PInt"), &mInteger, "Integer"));
    list.push_back(new ActivityParameter(18, FourCC("PDbl"), &mReal, "Real"));
    list.push_back(new ActivityParameter(18, FourCC("PBoo"), &mFlag, "Flag"));
    list.push_back(new ActivityParameter(18, FourCC("PStr"), &mText, "Text"));
    list.push_back(new ActivityParameter(18, FourCC("PU16"), &mWide, "Wide"));
    list.push_back(new StepKernel::TemplateParameter(mNameTemplate, FourCC("PNTm"), "NameTemplate"));
    list.push_back(new ActivityParameter(18, FourCC("POwn"), &mOwn, "Own"));
    SetupDefaults(nullptr);
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mInteger.SetValue(12);
    mReal.SetValue(0.5);
    mFlag.SetValue(false);
    mText.SetValue("abc");
    mWide.SetValue(u"\u00e9");
    mNameTemplate.SetupDefault();
    mOwn.SetString(u"own");
  }

  StepKernel::IntegerProperty mInteger;
  StepKernel::DoubleProperty mReal;
  StepKernel::BooleanProperty mFlag;
  StepKernel::StringProperty mText;
  StepKernel::Uni16StringProperty mWide;
  StepKernel::NameTemplate mNameTemplate;
  TextOfItsOwn mOwn;
};

// Whether a property object holds what a step stores is told without writing it only where
// writing it and comparing would find the value the same: a value of one of the framework's
// classes, stored under the "Type" it writes, in one "Value" with no other value or parameter
// beside it, or a template's parts so stored. Each is checked against writing and comparing,
// and the check of the whole step says what writing every parameter says.
TEST_F(StepRebuildTest, PropertyValuesHeldAsStoredAreThoseWritingFindsTheSame)
{
  RegisterOnce<PropertyFormsActivity>();
  using StepKernel::StoredValue;
  struct Case {
    unsigned kind;
    const char* key;
    std::string stored; // the parameter element
    StoredValue held;
    bool changed; // as writing and comparing find it
  };
  const auto value = [](const char* key, const char* type, const std::string& inside) {
    return std::string("<Preference Key=\"") + key + "\"" + (type ? std::string(" Type=\"") + type + "\"" : "") + ">" +
           inside + "</Preference>";
  };
  const auto part = [&](const char* key, const char* type, const char* text) {
    return value(key, type, std::string("<Value>") + text + "</Value>");
  };
  const unsigned forms = PropertyFormsActivity::kID, every = EveryTypeActivity::kID;
  const Case cases[] = {
    {forms, "PInt", part("PInt", "Integer", "12"), StoredValue::kHeld, false},
    {forms, "PInt", part("PInt", "Integer", "7"), StoredValue::kHeld, false},
    {forms, "PInt", part("PInt", "Integer", " 7 "), StoredValue::kOther, false}, // the same number
    {forms, "PInt", part("PInt", "Integer", "12abc"), StoredValue::kOther, true},
    {forms, "PInt", part("PInt", "18", "12"), StoredValue::kUnknown, true},
    {forms, "PInt", part("PInt", nullptr, "12"), StoredValue::kUnknown, false},
    {forms, "PInt", value("PInt", "Integer", "<Value>12</Value><ValueDescription Key=\"1\">x</ValueDescription>"),
     StoredValue::kHeld, false},
    {forms, "PInt", value("PInt", "Integer", "<Value>12</Value><Preference Key=\"abcd\" Type=\"Text\"/>"),
     StoredValue::kUnknown, false},
    {forms, "PInt", value("PInt", "Integer", "<Value>12<b/></Value>"), StoredValue::kUnknown, false},
    {forms, "PInt", value("PInt", "Integer", "<Value>12</Value><Value>13</Value>"), StoredValue::kUnknown, false},
    {forms, "PDbl", part("PDbl", "Real", "0.5"), StoredValue::kHeld, false},
    {forms, "PDbl", part("PDbl", "Real", "0.50"), StoredValue::kOther, false},
    {forms, "PBoo", part("PBoo", "Boolean", "True"), StoredValue::kHeld, false},
    {forms, "PBoo", part("PBoo", "Boolean", "true"), StoredValue::kOther, true},
    {forms, "PStr", part("PStr", "Text", "xyz"), StoredValue::kHeld, false},
    {forms, "PStr", part("PStr", "UnicodeText", "xyz"), StoredValue::kUnknown, true},
    {forms, "PU16", part("PU16", "UnicodeText", "\u00e9t\u00e9"), StoredValue::kHeld, false},
    {forms, "PNTm", value("PNTm", "Template", part("pnam", "Text", "x.pdf")), StoredValue::kHeld, false},
    {forms, "PNTm", value("PNTm", "Template", part("pnam", "Text", "x.pdf") + part("FTPc", "File", "")),
     StoredValue::kUnknown, false}, // a folder a name alone does not write
    {forms, "PNTm", value("PNTm", "Template", part("pnam", "UnicodeText", "x.pdf")), StoredValue::kUnknown, true},
    {forms, "PNTm", value("PNTm", "Template", "<Value>v</Value>" + part("pnam", "Text", "x.pdf")),
     StoredValue::kUnknown, true},
    {forms, "POwn", part("POwn", "UnicodeText", "own"), StoredValue::kUnknown, true},
    {forms, "POwn", part("POwn", "Text", "own"), StoredValue::kUnknown, false},
    {every, "Text", part("Text", "UnicodeText", "x"), StoredValue::kHeld, false},
    {every, "Text", part("Text", "Text", "x"), StoredValue::kUnknown, true},
    {every, "File", part("File", "File", ""), StoredValue::kHeld, false},
    {every, "Tmpl", value("Tmpl", "Template", part("pnam", "Text", "x.pdf") + part("FTPc", "File", "")),
     StoredValue::kHeld, false},
    {every, "Tmpl", value("Tmpl", "Template", part("pnam", "Text", "x.pdf")), StoredValue::kUnknown, false},
    // The template reads the last name; the comparison pairs the first.
    {every, "Tmpl", value("Tmpl", "Template", part("pnam", "Text", "x.pdf") + part("pnam", "Text", "y.pdf") +
                                                part("FTPc", "File", "")),
     StoredValue::kUnknown, true},
  };
  for (const Case& c : cases) {
    const auto step = Parse("<pws.activity>" + c.stored + "</pws.activity>");
    ASSERT_NE(step, nullptr) << c.stored;
    std::unique_ptr<StepKernel::Activity> instance(StepKernel::Activity::CreateActivity(c.kind));
    instance->ReadPropertiesFromXML(step.get());
    const auto matched = StepKernel::MatchStoredParameters(instance->GetParameters(), *step);
    ASSERT_EQ(matched.size(), 1u) << c.stored;
    ASSERT_EQ(matched[0].first->GetKey(), FourCC(c.key)) << c.stored;
    EXPECT_EQ(StepKernel::HoldsStoredValue(*matched[0].first, *matched[0].second), c.held) << c.stored;
    const std::vector<StepChange> written = CompareStoredValues(*instance, *step, {matched[0].first});
    EXPECT_EQ(!written.empty(), c.changed) << c.stored;
    StoredValueCheck check;
    EXPECT_EQ(check.Check(*Prototype(c.kind), *step), written) << c.stored;
  }
}

// The hash that tells stored parameters apart takes every byte of a text, and its length, at
// every length: a short text goes in as one word, a long one in words that may overlap.
TEST(StepContentHash, TellsEveryByteAndLengthOfItsTexts)
{
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::map<uint64_t, std::string> seen;
  const auto hash = [](const std::string& where, const std::string& text) {
    Xml::Element element("Preference");
    if (where == "attribute")
      element.setAttribute("Key", text);
    else
      element.addElement("Value")->setCharData(text);
    return StepCarryOver::ContentHash(element);
  };
  const auto add = [&](const std::string& where, const std::string& text) {
    const uint64_t first = hash(where, text);
    const auto [entry, added] = seen.emplace(first, where + ":" + text);
    EXPECT_TRUE(added) << where << " \"" << text << "\" hashes as " << entry->second;
    EXPECT_EQ(hash(where, text), first) << text;
  };
  for (const std::string where : {"attribute", "text"}) {
    for (std::size_t length = 0; length <= letters.size(); ++length) {
      const std::string text = letters.substr(0, length);
      add(where, text);
      for (std::size_t at = 0; at < length; ++at) {
        std::string changed = text;
        changed[at] = '#';
        add(where, changed);
      }
      // The same bytes and a zero byte more, which a word filled with zeros would not tell.
      if (length > 0)
        add(where, text + std::string(1, '\0'));
    }
  }
}

} // namespace
