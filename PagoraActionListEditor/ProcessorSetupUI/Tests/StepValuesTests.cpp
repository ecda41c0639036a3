// The changed mark of a shown step follows its values, and what a comparison writes follows what
// was touched: the items of a list that knows its touches, the whole of any other value.
#include "ProcessorSetupTestSupport.h"

#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PublicParameterList.h"

#include <string>
#include <vector>

namespace {

using namespace ProcessorSetupTest;

// A list of texts that knows its touches and counts what is written of it.
class CountingList : public StepKernel::ListProperty {
public:
  void SetText(std::size_t index, std::string text)
  {
    mTouches.TouchItem(&mTexts.at(index));
    mTexts[index] = std::move(text);
  }
  // A row added at the end or taken from it touches the rows from there on.
  void Append(std::string text)
  {
    mTexts.push_back(std::move(text));
    mTouches.TouchRowsFrom(static_cast<int32_t>(mTexts.size()) - 1);
  }
  void RemoveLast()
  {
    mTexts.pop_back();
    mTouches.TouchRowsFrom(static_cast<int32_t>(mTexts.size()));
  }
  // A row taken from anywhere: the rows after it move up.
  void RemoveAt(std::size_t index)
  {
    mTexts.erase(mTexts.begin() + static_cast<std::ptrdiff_t>(index));
    mTouches.TouchRowRemoved(static_cast<int32_t>(index));
  }
  int32_t CountWrittenItems() const override { return static_cast<int32_t>(mTexts.size()); }
  std::vector<std::string>& Texts()
  {
    mTouches.TouchWhole();
    return mTexts;
  }
  const std::vector<std::string>& Texts() const { return mTexts; }

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    ++mWholeWrites;
    PWSList list;
    for (const std::string& text : mTexts)
      list.AppendItem(PWSDatum(text));
    datum = list;
  }
  void ReadFromPWSDatum(const PWSDatum& datum) override
  {
    std::vector<std::string>& texts = Texts();
    texts.clear();
    const PWSList list(datum);
    for (int32_t i = 1; i <= list.CountItems(); ++i)
      texts.push_back(list.GetItem(i)->GetString());
  }
  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override
  {
    return mTouches.Take(static_cast<int32_t>(mTexts.size()), [this](int32_t row) -> const void* { return &mTexts[row]; });
  }
  void WriteItemToXml(int32_t position, Xml::Element& item) const override
  {
    ++mItemWrites;
    StepKernel::WritePWSListItemToXml(item, position + 1, PWSDatum(mTexts.at(position)));
  }

  mutable int mWholeWrites = 0;
  mutable int mItemWrites = 0;

private:
  std::vector<std::string> mTexts;
  StepKernel::ItemTouches mTouches;
};

class ListActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("tLst");
  ListActivity() : Activity(kID, "List", 0)
  {
    GetParameters().push_back(new ActivityParameter(0, FourCC("Numb"), &mNumber, "Number"));
    GetParameters().push_back(new ActivityParameter(18, FourCC("List"), &mList, "List"));
    SetupDefaults(nullptr);
  }
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mNumber = 1;
    mList.Texts().assign(1000, "item");
  }
  int32_t mNumber = 0;
  CountingList mList;
};

class StepValuesTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    static const bool registered = [] {
      StepKernel::Activity::RegisterActivity(new ListActivity);
      StepKernel::Activity::RegisterActivityCreator(ListActivity::kID, &StepKernel::CreateActivity<ListActivity>);
      return true;
    }();
    (void)registered;
    mStep = std::make_unique<WorkflowStep>(Prototype(ListActivity::kID), nullptr, true);
    Show();
  }

  void Show()
  {
    mStep->StartEditing();
    ASSERT_TRUE(mStep->IsEditing());
    Instance().mList.mWholeWrites = 0;
    Instance().mList.mItemWrites = 0;
  }
  ListActivity& Instance() { return static_cast<ListActivity&>(*mStep->GetActivity()); }
  CountingList& List() { return Instance().mList; }

  std::unique_ptr<WorkflowStep> mStep;
};

TEST_F(StepValuesTest, AnEditedItemIsTheOnlyPartOfTheListWrittenAndCompared)
{
  List().SetText(500, "edited");
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(500, "item"); // changed back
  EXPECT_FALSE(mStep->CheckValues());
  EXPECT_FALSE(mStep->CheckValues()); // nothing touched
  EXPECT_EQ(List().mWholeWrites, 0);
  EXPECT_EQ(List().mItemWrites, 2);

  // A number is written and compared whatever touched it.
  Instance().mNumber = 5;
  EXPECT_TRUE(mStep->CheckValues());
  Instance().mNumber = 1;
  EXPECT_FALSE(mStep->CheckValues());
}

TEST_F(StepValuesTest, ChangesOfTheRowsOrOfTheListsMarksCompareTheWholeList)
{
  List().Texts().pop_back();
  EXPECT_TRUE(mStep->CheckValues());
  List().Texts().push_back("item");
  EXPECT_FALSE(mStep->CheckValues());
  EXPECT_EQ(List().mWholeWrites, 2);

  // An item edited while the rows differ from those read leaves the step changed.
  List().Texts().push_back("more");
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(0, "edited");
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(0, "item");
  List().Texts().pop_back();
  EXPECT_FALSE(mStep->CheckValues());

  // The list's own attributes are compared at every check.
  Instance().GetPublicParameterList().SetPublic(FourCC("List"), 0, true);
  EXPECT_TRUE(mStep->CheckValues());
  Instance().GetPublicParameterList().SetPublic(FourCC("List"), 0, false);
  EXPECT_FALSE(mStep->CheckValues());
}

// Rows added at the end or taken from it are written and compared alone, and the mark follows the
// values: rows taken back, or the last row put back as it was read, leave the step unchanged.
TEST_F(StepValuesTest, RowsAddedAtTheEndOrTakenFromItAreTheOnlyRowsWrittenAndCompared)
{
  List().Append("new");
  EXPECT_TRUE(mStep->CheckValues());
  List().RemoveLast();
  EXPECT_FALSE(mStep->CheckValues());
  List().RemoveLast();
  EXPECT_TRUE(mStep->CheckValues());
  List().Append("other");
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(999, "item");
  EXPECT_FALSE(mStep->CheckValues());

  // An item edited while rows are added stays a change once they are taken back.
  List().SetText(10, "edited");
  List().Append("x");
  List().Append("y");
  EXPECT_TRUE(mStep->CheckValues());
  List().RemoveLast();
  List().RemoveLast();
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(10, "item");
  EXPECT_FALSE(mStep->CheckValues());
  EXPECT_EQ(List().mWholeWrites, 0);
  EXPECT_EQ(List().mItemWrites, 7);

  // Committed, a row added is the element's; taken away again, the step is as read.
  List().Append("kept");
  EXPECT_TRUE(mStep->CommitValues());
  List().RemoveLast();
  EXPECT_FALSE(mStep->CheckValues());
  List().Append("kept");
  EXPECT_TRUE(mStep->CheckValues());
}

// A row taken from the middle is not written again, nor are the rows after it; the mark still
// follows the values once as many rows as were read stand again.
TEST_F(StepValuesTest, ARowTakenFromTheMiddleWritesNoRowAgain)
{
  std::vector<std::string>& texts = List().Texts();
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = "item " + std::to_string(i);
  mStep->CommitValues();
  mStep->MarkSaved();
  ASSERT_FALSE(mStep->CheckValues());
  List().mWholeWrites = List().mItemWrites = 0;

  List().RemoveAt(500);
  EXPECT_TRUE(mStep->CheckValues());
  List().Append("item 999"); // as many as read, the rows after 500 moved up
  EXPECT_TRUE(mStep->CheckValues());
  List().RemoveLast();
  List().RemoveAt(997);        // item 998 goes: ... 997, 999
  List().SetText(997, "item 998");
  List().Append("item 999"); // ... 997, 998, 999, but 500 is still missing
  EXPECT_TRUE(mStep->CheckValues());
  EXPECT_EQ(List().mWholeWrites, 0);
  EXPECT_EQ(List().mItemWrites, 3);

  // An item touched and then a row taken out: the whole is written, and right.
  List().SetText(10, "edited");
  List().RemoveAt(5);
  EXPECT_TRUE(mStep->CheckValues());
  EXPECT_EQ(List().mWholeWrites, 1);

  // Back to the rows read, by rows taken and added: unchanged.
  std::vector<std::string> read(1000);
  for (std::size_t i = 0; i < read.size(); ++i)
    read[i] = "item " + std::to_string(i);
  List().Texts() = read;
  ASSERT_FALSE(mStep->CheckValues());
  List().mWholeWrites = List().mItemWrites = 0;
  List().RemoveAt(998);
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(998, "item 998");
  List().Append("item 999");
  EXPECT_FALSE(mStep->CheckValues());
  List().RemoveAt(0);
  List().RemoveAt(0);
  List().SetText(0, "item 0");
  List().SetText(1, "item 1");
  EXPECT_TRUE(mStep->CheckValues()); // the rows after them moved up
  EXPECT_EQ(List().mWholeWrites, 0);

  // What the step then holds is what the whole list writes.
  List().Texts() = read;
  ASSERT_FALSE(mStep->CheckValues());
  List().RemoveAt(3);
  List().RemoveAt(700);
  EXPECT_TRUE(mStep->CommitValues());
  Xml::Element whole("pws.activity");
  StepKernel::ConvertParameterToXML(Instance().GetParameters()[1], whole);
  const Xml::Element* held = nullptr;
  for (const Xml::Element& parameter : mStep->GetXml()->elements("Preference"))
    if (const Xml::DataHolder* key = parameter.getAttributeValue("Key"); key && key->toString() == "List")
      held = &parameter;
  ASSERT_NE(held, nullptr);
  ASSERT_NE(whole.getChildElement(0), nullptr);
  EXPECT_EQ(whole.getChildElement(0)->getChildCount(), 998u);
  EXPECT_TRUE(held->equals(*whole.getChildElement(0)));
}

TEST_F(StepValuesTest, AChangeOfOneShowingIsTakenBackInTheNext)
{
  List().SetText(3, "edited");
  EXPECT_TRUE(mStep->CommitValues());
  mStep->StopEditing();
  EXPECT_TRUE(mStep->IsChanged());

  Show();
  EXPECT_TRUE(mStep->IsChanged());
  List().SetText(7, "other");
  EXPECT_TRUE(mStep->CheckValues());
  List().SetText(7, "item");
  List().SetText(3, "item");
  EXPECT_FALSE(mStep->CheckValues());
  EXPECT_EQ(List().mWholeWrites, 0);

  // Saved: the values now are those read.
  List().SetText(3, "saved");
  mStep->CommitValues();
  mStep->MarkSaved();
  EXPECT_FALSE(mStep->CheckValues());
  List().SetText(3, "item");
  EXPECT_TRUE(mStep->CheckValues());
}

} // namespace
