// What a list file holds around and between its steps: read with the steps, carried through
// edits, moves and deletions, and written back in its place.
#include "ProcessorSetupTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ActionListFile.h"

#include "VelXml/Document.h"
#include "VelXml/OutStream.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using namespace ProcessorSetupTest;

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char kStepStart[] = "\n  <pws.activity ";
const char kRootEnd[] = "\n</pws.activities>";

enum class Place { kBeforeDoctype, kBeforeRoot, kAfterRoot, kBeforeFirstStep, kBeforeSecondStep, kAfterSteps };

struct Node {
  const char* kind;
  std::string text; // as written
  bool markup;      // a comment or instruction; text stands only inside the root
};

const Node kNodes[] = {
  {"comment", "<!-- note -->", true},
  {"instruction", "<?app x=1?>", true},
  {"text", "loose &amp; free", false},
};

const Place kPlaces[] = {Place::kBeforeDoctype,    Place::kBeforeRoot,       Place::kAfterRoot,
                         Place::kBeforeFirstStep, Place::kBeforeSecondStep, Place::kAfterSteps};

const char* Name(Place place)
{
  switch (place) {
  case Place::kBeforeDoctype: return "before the document type";
  case Place::kBeforeRoot: return "before the root";
  case Place::kAfterRoot: return "after the root";
  case Place::kBeforeFirstStep: return "before the first step";
  case Place::kBeforeSecondStep: return "before the second step";
  case Place::kAfterSteps: return "after the steps";
  }
  return "";
}

bool Outside(Place place)
{
  return place == Place::kBeforeDoctype || place == Place::kBeforeRoot || place == Place::kAfterRoot;
}

// Where the n-th step's start tag begins, with the line break before it (n from 0).
std::size_t StepStart(const std::string& text, int n)
{
  std::size_t at = text.find(kStepStart);
  while (n-- > 0 && at != std::string::npos)
    at = text.find(kStepStart, at + 1);
  return at;
}

// The text of a list as this program writes it, with the node in its place, as the program writes
// it there: a comment or instruction on a line of its own, text with no line break beside it.
std::string WithNode(std::string text, const Node& node, Place place)
{
  switch (place) {
  case Place::kBeforeDoctype: return text.insert(std::strlen(kHeader), node.text + "\n");
  case Place::kBeforeRoot: return text.insert(text.find("<pws.activities"), node.text + "\n");
  case Place::kAfterRoot: return text + node.text + "\n";
  case Place::kBeforeFirstStep:
  case Place::kBeforeSecondStep: {
    const std::size_t at = StepStart(text, place == Place::kBeforeFirstStep ? 0 : 1);
    EXPECT_NE(at, std::string::npos);
    return node.markup ? text.insert(at, "\n  " + node.text) : text.replace(at, 3, node.text);
  }
  case Place::kAfterSteps: {
    const std::size_t at = text.find(kRootEnd);
    return node.markup ? text.insert(at, "\n  " + node.text) : text.replace(at, 1, node.text);
  }
  }
  return text;
}

class ActionListFrameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    RegisterTestActivities();
    WorkflowStepList steps;
    steps.push_back(std::make_unique<WorkflowStep>(Prototype(PlainActivity::kID), nullptr, true));
    steps.push_back(std::make_unique<WorkflowStep>(Prototype(EveryTypeActivity::kID), nullptr, true));
    mPlain = Text({}, steps);
  }

  static std::string Text(const ActionListFrame& frame, const WorkflowStepList& steps)
  {
    std::vector<const WorkflowStep*> pointers;
    for (const auto& step : steps)
      pointers.push_back(step.get());
    Xml::StringOutStream stream;
    ActionListFile::WriteText(frame, pointers, stream);
    EXPECT_TRUE(stream.IsOk());
    return stream.GetString();
  }

  ActionListReadResult Read(const std::string& text)
  {
    const auto file = mFolder.File("in.pal");
    WriteBytes(file, text);
    ActionListReadResult read = ActionListFile::Read(file);
    EXPECT_TRUE(read.steps.has_value()) << text;
    if (!read.steps)
      read.steps.emplace();
    return read;
  }

  // The list's text read, changed and written again.
  std::string Changed(const std::string& text, const std::function<void(WorkflowStepList&)>& change)
  {
    ActionListReadResult read = Read(text);
    change(*read.steps);
    return Text(read.frame, *read.steps);
  }

  TempFolder mFolder;
  std::string mPlain; // two steps, as this program writes them
};

// An edit of the first step's values, committed as the editor commits it.
void EditFirstStep(WorkflowStepList& steps)
{
  WorkflowStep& step = *steps.front();
  step.StartEditing();
  static_cast<PlainActivity*>(step.GetActivity())->mA = 77;
  step.GetActivity()->SetActivityDirty(true);
  step.SaveXml();
  step.StopEditing();
}

void SwapSteps(WorkflowStepList& steps)
{
  std::swap(steps[0], steps[1]);
}

void DeleteFirstStep(WorkflowStepList& steps)
{
  steps.erase(steps.begin());
}

// Each kind of node in each place: saved unchanged it gives the same bytes; an edit of a step
// keeps it in its place; it moves with the step it stands before and goes when that step is
// deleted.
TEST_F(ActionListFrameTest, EveryNodeInEveryPlaceComesBackInItsPlace)
{
  for (const Node& node : kNodes) {
    for (const Place place : kPlaces) {
      if (!node.markup && Outside(place))
        continue;
      SCOPED_TRACE(std::string(node.kind) + " " + Name(place));
      const std::string text = WithNode(mPlain, node, place);

      ActionListReadResult read = Read(text);
      EXPECT_TRUE(read.leftOut.IsEmpty());
      EXPECT_EQ(Text(read.frame, *read.steps), text);

      EXPECT_EQ(Changed(text, EditFirstStep), WithNode(Changed(mPlain, EditFirstStep), node, place));

      // The node before a step moves with it; the others stay where they were.
      Place moved = place;
      if (place == Place::kBeforeFirstStep)
        moved = Place::kBeforeSecondStep;
      else if (place == Place::kBeforeSecondStep)
        moved = Place::kBeforeFirstStep;
      EXPECT_EQ(Changed(text, SwapSteps), WithNode(Changed(mPlain, SwapSteps), node, moved));

      const std::string deleted = Changed(text, DeleteFirstStep);
      if (place == Place::kBeforeFirstStep)
        EXPECT_EQ(deleted, Changed(mPlain, DeleteFirstStep));
      else
        EXPECT_EQ(deleted, WithNode(Changed(mPlain, DeleteFirstStep), node,
                                    place == Place::kBeforeSecondStep ? Place::kBeforeFirstStep : place));
    }
  }
}

// The root's attributes are kept in their order; "Version" is written "1.0" in its place, or
// first when the root has none.
TEST_F(ActionListFrameTest, RootAttributesAreKeptInTheirOrder)
{
  const std::string root = "<pws.activities Version=\"1.0\">";
  struct Case {
    std::string read, written;
  } const cases[] = {
    {"<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\" Odd=\"a&amp;b\">",
     "<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\" Odd=\"a&amp;b\">"},
    {"<pws.activities ShowOnlyConditionals=\"False\" Version=\"1.0\">",
     "<pws.activities ShowOnlyConditionals=\"False\" Version=\"1.0\">"},
    {"<pws.activities ShowOnlyConditionals=\"True\">", "<pws.activities Version=\"1.0\" ShowOnlyConditionals=\"True\">"},
    {"<pws.activities>", root},
  };
  for (const Case& c : cases) {
    std::string text = mPlain;
    text.replace(text.find(root), root.size(), c.read);
    std::string written = mPlain;
    written.replace(written.find(root), root.size(), c.written);
    EXPECT_EQ(Changed(text, [](WorkflowStepList&) {}), written);
    EXPECT_EQ(Changed(text, EditFirstStep).find(c.written), written.find(c.written));
  }
}

// The root's "Version" is written "1.0", whatever it was; Open names one newer than that, or one
// that is no version number, the first of what it names, since the save writes over it.
TEST_F(ActionListFrameTest, RootVersionIsWrittenAsThisProgramWritesItAndANewerOneIsNamed)
{
  const std::string root = "<pws.activities Version=\"1.0\">";
  const std::pair<const char*, bool> cases[] = {
    {nullptr, false}, {"1.0", false}, {"1", false},  {"0.9", false},
    {"1.1", true},    {"2.0", true},  {"abc", true},
  };
  for (const auto& [version, newer] : cases) {
    SCOPED_TRACE(version ? version : "none");
    std::string text = mPlain;
    text.replace(text.find(root), root.size(),
                 version ? "<pws.activities Version=\"" + std::string(version) + "\">" : "<pws.activities>");
    const ActionListReadResult read = Read(text);
    EXPECT_EQ(Text(read.frame, *read.steps), mPlain);
    EXPECT_EQ(Changed(text, EditFirstStep).find(root), mPlain.find(root));
    if (!newer) {
      EXPECT_TRUE(read.leftOut.IsEmpty());
      continue;
    }
    ASSERT_EQ(read.leftOut.unreadValueCount, 1u);
    ASSERT_EQ(read.leftOut.unreadValues.size(), 1u);
    const ActionListUnreadValue& named = read.leftOut.unreadValues[0];
    EXPECT_EQ(named.step, 0u);
    EXPECT_EQ(named.change, (StepChange{{}, StepChange::Kind::kNewerVersion, "Version", version, "1.0"}));
  }
}

// Written a step at a time, the list has the bytes WriteText and the document of copies give it.
TEST_F(ActionListFrameTest, StreamingWriterWritesWhatTheWholeListWrites)
{
  std::string text = WithNode(WithNode(mPlain, kNodes[0], Place::kBeforeDoctype), kNodes[2], Place::kBeforeSecondStep);
  text = WithNode(WithNode(text, kNodes[1], Place::kAfterSteps), kNodes[0], Place::kAfterRoot);
  for (const bool xml11 : {false, true}) {
    SCOPED_TRACE(xml11);
    std::string read = text;
    if (xml11) {
      // A control character in a step makes the list XML 1.1.
      read.replace(0, std::strlen(kHeader), "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n");
      read.insert(read.find("UniqueID="), "Label=\"bell&#x7;\" ");
    }
    ActionListReadResult list = Read(read);
    const std::string whole = Text(list.frame, *list.steps);
    EXPECT_EQ(whole, read);

    Xml::StringOutStream pieces;
    ActionListWriter writer;
    bool needs11 = ActionListWriter::NeedsXml11(list.frame);
    for (const auto& step : *list.steps)
      needs11 = needs11 || ActionListWriter::NeedsXml11(*step);
    EXPECT_EQ(needs11, xml11);
    writer.Begin(pieces, list.frame, needs11);
    for (const auto& step : *list.steps)
      writer.WriteStep(pieces, *step);
    writer.End(pieces, list.frame);
    EXPECT_TRUE(pieces.IsOk());
    EXPECT_EQ(pieces.GetString(), whole);

    std::vector<const WorkflowStep*> pointers;
    for (const auto& step : *list.steps)
      pointers.push_back(step.get());
    Xml::StringOutStream copied;
    ActionListFile::MakeDocument(list.frame, pointers)->toStream(copied);
    EXPECT_EQ(copied.GetString(), whole);

    if (xml11) {
      // Begun as XML 1.0, a step that needs 1.1 fails the stream instead of writing a broken file.
      Xml::StringOutStream refused;
      ActionListWriter plain;
      plain.Begin(refused, list.frame);
      for (const auto& step : *list.steps)
        plain.WriteStep(refused, *step);
      plain.End(refused, list.frame);
      EXPECT_FALSE(refused.IsOk());
    }
  }
}

} // namespace
