/*
 * Tests how a workflow step keeps its activity's settings in an XML element and how that element
 * relates to a live activity. Steps are built either from nothing, which yields defaults, or from
 * element text through the fixture, and all of them refer to a registered prototype that is shared
 * between steps. While a step is edited, a separate activity instance holds the values, and
 * SaveXml carries them back into the element. The tests therefore compare three places: the step's
 * own getters, its element and the editing instance. A listener counts the change messages sent
 * along the way.
 */
#include "ProcessorSetupTestSupport.h"

#include "KVF/KVFFramework.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace ProcessorSetupTest;

// Counts the 'modc' messages of the steps it listens to.
class ChangeCounter : public VelSys::Listener {
public:
  bool ListenToMessageSelf(const VelSys::Broadcaster*, unsigned long message, VelSys::BroadcastParameter*) override
  {
    if (message == FourCC("modc"))
      ++mChanges;
    return true;
  }
  int mChanges = 0;
};

// Accepts the 8-4-4-4-12 layout: 32 hexadecimal digits plus dashes at 8, 13, 18 and 23 make 36
// characters. Capitals A to F fail, and the version and variant digits are not checked.
bool IsLowerCaseUuid(const std::string& text)
{
  if (text.size() != 36)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast is needed because std::isdigit is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    if (dash ? text[i] != '-' : !(std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] >= 'a' && text[i] <= 'f')))
      return false;
  }
  return true;
}

class WorkflowStepTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterTestActivities(); }

  // The cast is unchecked, so it relies on SetUp having registered an EveryTypeActivity under this
  // ID. The object is shared, so a field changed here is seen by later users of the prototype.
  static EveryTypeActivity* Every() { return static_cast<EveryTypeActivity*>(Prototype(EveryTypeActivity::kID)); }

  // A step of the every-type kind made from element text.
  static std::unique_ptr<WorkflowStep> FromText(const std::string& text)
  {
    // release() gives up ownership, so the step receives a raw pointer that the temporary will not
    // free. The false marks the step as made from existing data, not new.
    return std::make_unique<WorkflowStep>(Every(), Parse(text).release(), false);
  }
};

TEST_F(WorkflowStepTest, NewStepHoldsTheDefaultsOfItsKind)
{
  Every()->mInteger = 99; // left over from another step: defaults come first
  WorkflowStep step(Every(), nullptr, true);
  EXPECT_TRUE(Every()->mLastDefaultsWasNew);
  EXPECT_EQ(step.GetString(), u"EveryType");

  const Xml::Element* element = step.GetXml();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->getName(), "pws.activity");
  EXPECT_EQ(Attribute(element, "Version"), "1.0");
  EXPECT_EQ(Attribute(element, "Label"), "<none>");
  EXPECT_TRUE(IsLowerCaseUuid(Attribute(element, "UniqueID"))) << Attribute(element, "UniqueID");
  EXPECT_EQ(step.GetUniqueID(), Attribute(element, "UniqueID"));
  EXPECT_EQ(element->getElementCount("Preference"), Every()->GetParameters().size());
  EXPECT_EQ(Attribute(element->getElement("Preference", 0), "Key"), "Int0");
  EXPECT_EQ(element->getElement("Preference", 0)->getElement("Value")->getCharData(), "1");
  EXPECT_FALSE(step.IsEditing());
  EXPECT_EQ(step.GetActivity(), Every());

  // Two steps of one kind share the prototype, so the identifier is what tells them apart.
  WorkflowStep other(Every(), nullptr, true);
  EXPECT_NE(other.GetUniqueID(), step.GetUniqueID());
}

TEST_F(WorkflowStepTest, StepFromElementPassesTheFlagOffToTheDefaults)
{
  // Set to the opposite of the expected result, so the check passes only if building the step
  // really writes the flag.
  Every()->mLastDefaultsWasNew = true;
  auto step = FromText(R"(<pws.activity UniqueID="abc"/>)");
  EXPECT_FALSE(Every()->mLastDefaultsWasNew);
}

TEST_F(WorkflowStepTest, KeepsAPresentUniqueIDAndMakesAMissingOne)
{
  auto kept = FromText(R"(<pws.activity UniqueID="6f1c2f8e-0000-4000-8000-000000000001" Label="L"/>)");
  EXPECT_EQ(kept->GetUniqueID(), "6f1c2f8e-0000-4000-8000-000000000001");
  kept->SaveXml();
  EXPECT_EQ(Attribute(kept->GetXml(), "UniqueID"), "6f1c2f8e-0000-4000-8000-000000000001");

  // An absent identifier and an empty one are treated alike, and the new one is in the element
  // without any SaveXml.
  for (const char* text : {R"(<pws.activity/>)", R"(<pws.activity UniqueID=""/>)"}) {
    auto made = FromText(text);
    EXPECT_TRUE(IsLowerCaseUuid(made->GetUniqueID())) << text;
    EXPECT_EQ(Attribute(made->GetXml(), "UniqueID"), made->GetUniqueID()) << text;
  }
}

TEST_F(WorkflowStepTest, CopyKeepsTheIdentifierUntilItIsReset)
{
  auto original = FromText(R"(<pws.activity UniqueID="one" Extra="x"/>)");
  WorkflowStep copy(*original);
  EXPECT_EQ(copy.GetUniqueID(), "one");
  // Different addresses but equal content show that the copy has an element of its own; the reset
  // below depends on that to leave the original at "one".
  EXPECT_NE(copy.GetXml(), original->GetXml());
  EXPECT_TRUE(copy.GetXml()->equals(*original->GetXml()));
  EXPECT_FALSE(copy.IsEditing());

  copy.ResetUniqueID();
  EXPECT_TRUE(IsLowerCaseUuid(copy.GetUniqueID()));
  EXPECT_EQ(Attribute(copy.GetXml(), "UniqueID"), copy.GetUniqueID());
  EXPECT_EQ(original->GetUniqueID(), "one");
  EXPECT_EQ(Attribute(original->GetXml(), "UniqueID"), "one");
}

// The rebuild sets its own attributes first; what the activity does not write follows.
TEST_F(WorkflowStepTest, SaveXmlRebuildsTheElementKeepingIdentifierAndNonEmptyLabel)
{
  auto labelled = FromText(R"(<pws.activity UniqueID="u1" Label="Trim &#xE9;" LocalizedName="n" Version="2.0">)"
                           R"(<Preference Key="Gone" Type="0"><Value>1</Value></Preference><Conditional/></pws.activity>)");
  labelled->SaveXml();
  const Xml::Element* element = labelled->GetXml();
  // Version, UniqueID and Label come from the rebuild and LocalizedName is carried over, which
  // makes four. The assertion stops the test before the indexed reads if one is absent.
  ASSERT_EQ(element->getAttributeCount(), 4u);
  EXPECT_EQ(element->getAttribute(0).getName(), "Version");
  EXPECT_EQ(Attribute(element, "Version"), "1.0");
  EXPECT_EQ(element->getAttribute(1).getName(), "UniqueID");
  EXPECT_EQ(element->getAttribute(2).getName(), "Label");
  EXPECT_EQ(element->getAttribute(3).getName(), "LocalizedName");
  EXPECT_EQ(labelled->GetLabel(), u"Trim \u00e9");
  EXPECT_EQ(element->getElementCount("Conditional"), 1u);
  // The extra one is "Gone", a key the activity does not write, which survives beside the
  // activity's own parameters.
  EXPECT_EQ(element->getElementCount("Preference"), Every()->GetParameters().size() + 1);

  auto unlabelled = FromText(R"(<pws.activity UniqueID="u2" Label=""/>)");
  unlabelled->SaveXml();
  EXPECT_FALSE(unlabelled->GetXml()->hasAttribute("Label"));
}

TEST_F(WorkflowStepTest, OnlyExactTrueMarksAParameterPublic)
{
  auto step = FromText(R"(<pws.activity UniqueID="u">)"
                       R"(<Preference Key="Int0" Type="0" Public="true"/>)"
                       R"(<Preference Key="Dbl2" Type="2" Public="True"/>)"
                       R"(<Preference Key="Flt3" Type="3" Public="TRUE"/>)"
                       R"(<Preference Key="Pop9" Type="9" Public="1"/>)"
                       R"(<Preference Key="Flg4" Type="14"/>)"
                       R"(<Value Public="True"/>)"
                       R"(<Preference Key="Text" Type="18" Public="True"/>)"
                       R"(</pws.activity>)");
  // Of the six Preference elements only Dbl2 and Text carry exactly "True". The Value element has
  // it too but is not a Preference, so it is not counted.
  ASSERT_EQ(step->GetPublicParameterCount(), 2u);
  EXPECT_EQ(Attribute(step->GetPublicParameters()[0], "Key"), "Dbl2");
  EXPECT_EQ(Attribute(step->GetPublicParameters()[1], "Key"), "Text");
}

TEST_F(WorkflowStepTest, LabelIsStoredAndAlwaysBroadcast)
{
  auto step = FromText(R"(<pws.activity UniqueID="u"/>)");
  ChangeCounter counter;
  step->AddListener(&counter);
  step->SetLabel(u"Proof \u2013 A");
  // The element holds UTF-8 while GetLabel returns UTF-16: the dash U+2013 becomes the bytes E2 80
  // 93.
  EXPECT_EQ(Attribute(step->GetXml(), "Label"), "Proof \xE2\x80\x93 A");
  EXPECT_EQ(step->GetLabel(), u"Proof \u2013 A");
  step->SetLabel(u"");
  EXPECT_EQ(Attribute(step->GetXml(), "Label"), "<none>"); // an empty label is stored as none
  EXPECT_EQ(counter.mChanges, 2);

  step->SetXml(nullptr);
  step->SetLabel(u"ignored");
  EXPECT_EQ(step->GetLabel(), u"");
  EXPECT_EQ(counter.mChanges, 3); // an empty step has no public parameters to announce
}

TEST_F(WorkflowStepTest, EditingInstanceReadsTheElementAndIsWrittenBackOnSave)
{
  auto step = FromText(R"(<pws.activity UniqueID="u" Label="L">)"
                       R"(<Preference Key="Int0" Type="0"><Value>42</Value></Preference>)"
                       R"(<Preference Key="Dbl2" Type="2" Public="True"><Value>0.1</Value></Preference>)"
                       R"(</pws.activity>)");
  ChangeCounter counter;
  step->AddListener(&counter);
  step->StartEditing();
  ASSERT_TRUE(step->IsEditing());
  auto* editing = dynamic_cast<EveryTypeActivity*>(step->GetActivity());
  ASSERT_NE(editing, nullptr);
  EXPECT_NE(editing, Every());
  EXPECT_EQ(editing->mInteger, 42);
  // Exact comparison works because the text 0.1 and the literal 0.1 should round to the same
  // double.
  EXPECT_EQ(editing->mDouble, 0.1);
  EXPECT_EQ(editing->mFloat, 3.5f); // absent from the element: the default
  EXPECT_FALSE(editing->IsActivityDirty());
  EXPECT_EQ(step->GetPublicParameterCount(), 1u);

  // Public marks of the pane reach the step at once; its element follows only on SaveXml.
  editing->GetPublicParameterList().SetPublic(FourCC("Int0"), 0, true);
  // During editing the count follows the instance, so it is 2 while the element's list below still
  // has 1.
  EXPECT_EQ(step->GetPublicParameterCount(), 2u);
  EXPECT_EQ(counter.mChanges, 1);
  EXPECT_EQ(step->GetPublicParameters().size(), 1u);

  editing->mInteger = 7;
  step->SaveXml();
  EXPECT_EQ(step->GetPublicParameters().size(), 2u);
  EXPECT_EQ(step->GetXml()->getElement("Preference", 0)->getElement("Value")->getCharData(), "7");
  EXPECT_EQ(step->GetLabel(), u"L");

  step->StopEditing();
  EXPECT_FALSE(step->IsEditing());
  EXPECT_EQ(step->GetActivity(), Every());
  // The prototype is back in place, so the count of 2 now rests on the saved element.
  EXPECT_EQ(step->GetPublicParameterCount(), 2u);
}

TEST_F(WorkflowStepTest, DeletingAPublicParameterClearsItInTheEditingInstance)
{
  auto step = FromText(R"(<pws.activity UniqueID="u">)"
                       R"(<Preference Key="Int0" Type="0" Public="True"><Value>1</Value></Preference>)"
                       R"(<Preference Key="Dbl2" Type="2" Public="True"><Value>1</Value></Preference>)"
                       R"(</pws.activity>)");
  step->StartEditing();
  ASSERT_EQ(step->GetPublicParameterCount(), 2u);
  ChangeCounter counter;
  step->AddListener(&counter);

  // Kept because the deletion takes the element off the public list without destroying it; its
  // attribute is read again below.
  Xml::Element* first = step->GetPublicParameters()[0];
  step->DeletePublicParameter(first);
  ASSERT_EQ(step->GetPublicParameters().size(), 1u);
  EXPECT_EQ(Attribute(step->GetPublicParameters()[0], "Key"), "Dbl2");
  EXPECT_FALSE(step->GetActivity()->GetPublicParameterList().IsPublic(FourCC("Int0"), 0));
  EXPECT_EQ(step->GetPublicParameterCount(), 1u);
  EXPECT_EQ(Attribute(first, "Public"), "True"); // the caller marks the element itself

  const int before = counter.mChanges;
  // An element that is not on the list removes nothing, yet a change is still broadcast.
  Xml::Element stranger("Preference");
  step->DeletePublicParameter(&stranger);
  EXPECT_EQ(step->GetPublicParameters().size(), 1u);
  EXPECT_GT(counter.mChanges, before);
}

TEST_F(WorkflowStepTest, StepOfAKindWithoutCreatorCannotBeEdited)
{
  WorkflowStep step(Prototype(UncreatableActivity::kID), nullptr, true);
  // Without a creator no instance can be made, so the call leaves the step on its prototype.
  step.StartEditing();
  EXPECT_FALSE(step.IsEditing());
  EXPECT_EQ(step.GetActivity(), Prototype(UncreatableActivity::kID));
}

} // namespace
