/*
 * Checks the element tree in memory: attributes, children, text, cloning, comparison and the
 * sharing of element names between elements and threads. Most tests build a small tree, change it
 * through an element or its clone, and compare what can be read back with lists of names or keys,
 * so that order is checked along with content. Small helpers build a sample step and turn
 * attributes, children and walked ranges into such lists. The document test applies the same
 * pattern one level up, to the root, the document type and the nodes around them.
 */
#include "VelXml/CharData.h"
#include "VelXml/Comment.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Document.h"
#include "VelXml/Dtd.h"
#include "VelXml/Element.h"
#include "VelXml/ProcessingInstruction.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests on attribute order and on cloning count on this shape: Key before Version, and a
// single Preference child whose text is 300.
std::unique_ptr<Xml::Element> Step(const char* key)
{
  auto step = std::make_unique<Xml::Element>("pws.activity");
  step->setAttribute("Key", key);
  step->setAttribute("Version", "1.0");
  Xml::Element* preference = step->addElement("Preference");
  preference->setAttribute("Key", "Reso");
  preference->addChild(new Xml::CharData("300"));
  return step;
}

// Names come out in the order in which the element yields its attributes, so comparing the result
// checks their order too.
std::vector<std::string> AttributeNames(const Xml::Element& element)
{
  std::vector<std::string> names;
  for (const Xml::Attribute& attribute : element.getAttributes())
    names.push_back(attribute.getName());
  return names;
}

// Threads make elements of the same names and of names of their own at once.
TEST(XmlElement, ThreadsShareNames)
{
  std::vector<std::thread> threads;
  // Each thread writes only its own counter, and the vector has its full size before the first
  // thread starts, so no element moves while a thread refers to it.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        // Odd i give the 25 names common-1, common-3 up to common-49, which all four threads ask
        // for. Even i give names of one thread alone: thread 2 starts at thread-20000, and as i
        // stays below 10000 the ranges of two threads cannot meet.
        const std::string name = i % 2 ? "common-" + std::to_string(i % 50) : "thread-" + std::to_string(t * 10000 + i);
        const Xml::Element element(name);
        if (element.getName() != name)
          ++wrong[t];
      }
    });
  // The counters may be read only after every thread has been joined.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// Names are kept once and shared by the elements of that name; whatever way an element holds its
// name, it reads back as made, in copies and comparisons.
TEST(XmlElement, NamesReadBackAsMadeWhetherSharedOrNot)
{
  // The last two names lie on either side of the length limit, so both ways of holding a name go
  // through the same checks.
  const std::vector<std::string> names = {"",       "a", "Preference", "fifteen-chars-x", "ValueDescription",
                                          "\xC3\x84rger",
                                          std::string(Xml::Detail::ElementName::kLongestShared, 'n'),
                                          std::string(Xml::Detail::ElementName::kLongestShared + 1, 'n')};
  for (const std::string& name : names) {
    Xml::Element element(name);
    EXPECT_EQ(element.getName(), name);
    const auto copy = element.clone();
    EXPECT_EQ(copy->getName(), name);
    EXPECT_TRUE(copy->equals(element));
    // For the name of exactly kLongestShared characters, the added x crosses the limit, so a
    // shared name is compared with one the element holds itself.
    EXPECT_FALSE(Xml::Element(name + "x").equals(element));
  }
  // One text for all elements of a name, none kept for good past the longest shared.
  EXPECT_EQ(&Xml::Element("Preference").getName(), &Xml::Element("Preference").getName());
  EXPECT_EQ(Xml::Detail::ElementName::Shared(std::string(Xml::Detail::ElementName::kLongestShared + 1, 'n')), nullptr);
  // Past the names shared, each element keeps its own.
  std::vector<std::unique_ptr<Xml::Element>> many;
  // Ten names more than can be shared fill the table for certain, however many names have been
  // taken before. The null expected for a new name below depends on that.
  for (std::size_t i = 0; i < Xml::Detail::ElementName::kShared + 10; ++i)
    many.push_back(std::make_unique<Xml::Element>("name-" + std::to_string(i)));
  EXPECT_EQ(Xml::Detail::ElementName::Shared("a name never made before"), nullptr);
  // The list holds names from before and after the table filled up, and both kinds have to read
  // back alike.
  for (std::size_t i = 0; i < many.size(); ++i)
    ASSERT_EQ(many[i]->getName(), "name-" + std::to_string(i));
  const Xml::Element own("a name never made before");
  EXPECT_EQ(own.getName(), "a name never made before");
  EXPECT_TRUE(own.clone()->equals(own));
  EXPECT_EQ(Xml::Element("Preference").getName(), "Preference") << "names shared before stay shared";
}

// The step starts with Key and Version. Name is new and goes to the end, while Version gets its
// new value and stays second, giving Key, Version, Name.
TEST(XmlElement, SettingAnAttributeAgainReplacesItsValueInPlace)
{
  auto step = Step("OPEN");
  step->setAttribute("Name", "Open");
  step->setAttribute("Version", "2.0");

  EXPECT_EQ(AttributeNames(*step), (std::vector<std::string>{"Key", "Version", "Name"}));
  ASSERT_NE(step->getAttributeValue("Version"), nullptr);
  EXPECT_EQ(step->getAttributeValue("Version")->toString(), "2.0");
  EXPECT_EQ(step->getAttributeValue("Label"), nullptr);
}

TEST(XmlElement, RemovesAttributesByName)
{
  auto step = Step("OPEN");
  EXPECT_TRUE(step->removeAttribute("Key"));
  EXPECT_FALSE(step->removeAttribute("Key"));
  EXPECT_EQ(AttributeNames(*step), (std::vector<std::string>{"Version"}));
}

TEST(XmlElement, AttributesHoldNumbersAsText)
{
  Xml::Element color("Color");
  color.setAttribute("Cyan", 100.0);
  color.setAttribute("Magenta", 12.5);
  color.setAttribute("Count", 7);
  EXPECT_EQ(color.getAttributeValue("Cyan")->toString(), "100");
  EXPECT_DOUBLE_EQ(color.getAttributeValue("Magenta")->toDouble(), 12.5);
  EXPECT_EQ(color.getAttributeValue("Count")->toInt(), 7);
}

TEST(XmlElement, CloneIsIndependentOfTheOriginal)
{
  auto original = Step("OPEN");
  auto copy = original->clone();
  // Equality is asserted before anything changes, so the inequality at the end can only come from
  // the edits in between.
  ASSERT_TRUE(copy->equals(*original));

  // The edits reach an attribute, the text of a nested element and the list of children in the
  // copy, then an attribute of the original. State shared at one of these levels would show up on
  // the other side.
  copy->setAttribute("Key", "SAVE");
  copy->getElement("Preference")->setCharData("600");
  copy->addElement("Preference");
  original->removeAttribute("Version");

  EXPECT_EQ(original->getAttributeValue("Key")->toString(), "OPEN");
  EXPECT_EQ(original->getElement("Preference")->getCharData(), "300");
  EXPECT_EQ(original->getElementCount("Preference"), 1u);
  EXPECT_EQ(copy->getAttributeValue("Version")->toString(), "1.0");
  EXPECT_FALSE(copy->equals(*original));
}

TEST(XmlElement, ExtractChildHandsOverTheChildUntilNoneIsLeft)
{
  Xml::Element root("pws.activities");
  root.addChild(Step("A"));
  root.addChild(new Xml::Element("Conditional"));
  root.addChild(Step("B"));

  std::vector<std::string> names;
  // Taking out child 0 moves the next child to index 0, so the index stays fixed. The loop ends at
  // the null pointer an empty element returns, and each child is destroyed at the end of its
  // round.
  while (std::unique_ptr<Xml::Object> child = root.extractChild(0))
    names.push_back(child->asElement()->getName());

  EXPECT_EQ(names, (std::vector<std::string>{"pws.activity", "Conditional", "pws.activity"}));
  EXPECT_EQ(root.getChildCount(), 0u);
  EXPECT_EQ(root.extractChild(0), nullptr);
  EXPECT_EQ(root.extractChild(5), nullptr);
}

TEST(XmlElement, FindsChildElementsByNameAndIndex)
{
  Xml::Element root("pws.activities");
  root.addChild(Step("A"));
  root.addChild(new Xml::CharData("text"));
  root.addChild(new Xml::Element("Conditional"));
  root.addChild(Step("B"));

  // The index counts only children of the given name. The children are step A, text, Conditional
  // and step B, so pws.activity number 1 is B, although it is child 3. In the same way
  // getChildElement(1) skips the text and finds Conditional, whereas getChild(1) counts every
  // child and finds the text.
  ASSERT_NE(root.getElement("pws.activity", 1), nullptr);
  EXPECT_EQ(root.getElement("pws.activity", 1)->getAttributeValue("Key")->toString(), "B");
  EXPECT_EQ(root.getElement("pws.activity", 2), nullptr);
  EXPECT_EQ(root.getElement("Missing"), nullptr);
  EXPECT_EQ(root.getElementCount("pws.activity"), 2u);
  EXPECT_EQ(root.getChildElementCount(), 3u);
  EXPECT_EQ(root.getChildElement(1)->getName(), "Conditional");
  EXPECT_EQ(root.getChild(1)->asCharData()->getText(), "text");
  EXPECT_EQ(root.getChild(9), nullptr);
}

// An element without a Key is listed by its name, so Conditional shows up in the results beside
// the keys A and B.
std::vector<std::string> Keys(const auto& range)
{
  std::vector<std::string> keys;
  for (const Xml::Element& element : range) {
    const Xml::DataHolder* key = element.getAttributeValue("Key");
    keys.push_back(key ? key->toString() : element.getName());
  }
  return keys;
}

TEST(XmlElement, WalksItsChildElementsOnceAllOrByName)
{
  // Text stands before, between and after the elements, so a walk has to skip it at its start, in
  // the middle and at its end.
  Xml::Element root("pws.activities");
  root.addChild(new Xml::CharData("lead"));
  root.addChild(Step("A"));
  root.addChild(new Xml::CharData("text"));
  root.addChild(new Xml::Element("Conditional"));
  root.addChild(Step("B"));
  root.addChild(new Xml::CharData("tail"));
  // Only const members can be called through this reference, so the walks over it test read access
  // separately from the changing walk below.
  const Xml::Element& constant = root;

  EXPECT_EQ(Keys(constant.childElements()), (std::vector<std::string>{"A", "Conditional", "B"}));
  EXPECT_EQ(Keys(constant.elements("pws.activity")), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Keys(constant.elements("Conditional")), std::vector<std::string>{"Conditional"});
  EXPECT_TRUE(constant.elements("Missing").empty());
  EXPECT_TRUE(Xml::Element("Empty").childElements().empty());
  Xml::Element textOnly("Value");
  textOnly.addChild(new Xml::CharData("300"));
  EXPECT_TRUE(textOnly.childElements().empty());

  // Through a non-const element the children can be changed in place.
  for (Xml::Element& step : root.elements("pws.activity"))
    step.setAttribute("Version", "2.0");
  // Reading the new value through the other reference shows that the loop above changed the tree
  // itself and not copies of the steps.
  for (const Xml::Element& step : constant.elements("pws.activity"))
    EXPECT_EQ(step.getAttributeValue("Version")->toString(), "2.0");
  // The range is a temporary that is gone after this statement, so the iterator must work without
  // referring back to it.
  auto walk = root.childElements().begin();
  EXPECT_EQ(walk->getAttributeValue("Key")->toString(), "A");
  // Post-increment yields the old position, step A, while walk itself moves past the text to
  // Conditional.
  EXPECT_EQ((walk++)->getName(), "pws.activity");
  EXPECT_EQ(walk->getName(), "Conditional");
}

TEST(XmlElement, CharDataJoinsTheTextChildren)
{
  Xml::Element name("Name");
  name.addChild(new Xml::CharData("Cy"));
  name.addChild(new Xml::Element("b"));
  name.addChild(new Xml::CharData("an"));
  EXPECT_EQ(name.getCharData(), "Cyan");

  // Both texts, Cy and an, give way to a single new one, while the element b stays: three children
  // become two.
  name.setCharData("Black");
  EXPECT_EQ(name.getCharData(), "Black");
  EXPECT_EQ(name.getChildCount(), 2u);
  // Empty text adds no text child, so b is the only one left.
  name.setCharData("");
  EXPECT_EQ(name.getChildCount(), 1u);
}

// Expects only elements and text as children, since whatever is not an element is read as text.
std::vector<std::string> ChildNames(const Xml::Element& element)
{
  std::vector<std::string> names;
  for (std::size_t i = 0; i < element.getChildCount(); ++i) {
    const Xml::Object* child = element.getChild(i);
    names.push_back(child->asElement() ? child->asElement()->getName() : child->asCharData()->getText());
  }
  return names;
}

// The first child is kept in the element itself; the list moves out as it grows.
TEST(XmlElement, InsertsAndRemovesChildrenAnywhereInOrder)
{
  // The list grows as c; a c; a b c; then 99, past the end, appends e; and index 3 puts d in front
  // of it.
  Xml::Element root("root");
  root.insertChild(0, std::make_unique<Xml::Element>("c"));
  root.insertChild(0, std::make_unique<Xml::Element>("a"));
  root.insertChild(1, std::make_unique<Xml::CharData>("b"));
  root.insertChild(99, std::make_unique<Xml::Element>("e"));
  root.insertChild(3, std::make_unique<Xml::Element>("d"));
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  EXPECT_EQ(root.extractChild(2)->asElement()->getName(), "c");
  // With c taken out, a b d e remain. The text b is removed and t goes to the end, not to the
  // place where b stood.
  root.setCharData("t");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "d", "e", "t"}));
  EXPECT_EQ(Keys(root.childElements()), (std::vector<std::string>{"a", "d", "e"}));

  root.removeAllChildren();
  EXPECT_EQ(root.getChildCount(), 0u);
  // Filling the element again after it was emptied makes the list grow from nothing once more.
  // Each child is named after its index, so one name is enough to check the position.
  for (int i = 0; i < 100; ++i)
    root.addElement(std::to_string(i));
  EXPECT_EQ(root.getChildElement(99)->getName(), "99");
  EXPECT_TRUE(root.clone()->equals(root));
}

TEST(XmlElement, ClonesAndComparesCommentsAndProcessingInstructions)
{
  Xml::Element step("Step");
  step.addChild(new Xml::Comment("note"));
  step.addChild(new Xml::ProcessingInstruction("app", "x"));
  step.addElement("Value")->setCharData("1");
  const std::unique_ptr<Xml::Element> copy = step.clone();
  ASSERT_TRUE(copy->equals(step));
  ASSERT_EQ(copy->getChildCount(), 3u);
  EXPECT_EQ(copy->getChild(0)->asComment()->getText(), "note");
  EXPECT_EQ(copy->getChild(1)->asProcessingInstruction()->getData(), "x");

  struct Case {
    const char* what;
    std::unique_ptr<Xml::Object> first;
  };
  // The text case holds the same string as the comment it replaces, so only a comparison of node
  // kinds can tell the two apart.
  Case cases[] = {
    {"another comment", std::make_unique<Xml::Comment>("other")},
    {"text in place of the comment", std::make_unique<Xml::CharData>("note")},
    {"another instruction", std::make_unique<Xml::ProcessingInstruction>("app", "y")},
  };
  // The reference is not const because each case gives its node away to the changed tree.
  for (Case& c : cases) {
    std::unique_ptr<Xml::Element> changed = step.clone();
    changed->extractChild(0);
    changed->insertChild(0, std::move(c.first));
    EXPECT_FALSE(changed->equals(step)) << c.what;
  }
  // A comment never matches an instruction, while an instruction and its clone match although they
  // are separate objects: content counts, not the address.
  EXPECT_FALSE(Xml::sameNode(*step.getChild(0), *step.getChild(1)));
  EXPECT_TRUE(Xml::sameNode(*step.getChild(1), *copy->getChild(1)));
}

// Documents compare by their root, their document type and every node outside the root.
TEST(XmlDocument, ComparesRootDocumentTypeAndTheNodesOutsideTheRoot)
{
  Xml::Document document(std::make_unique<Xml::Element>("r"), std::make_unique<Xml::Dtd>("r"));
  document.getBeforeDoctype().push_back(std::make_unique<Xml::Comment>("a"));
  document.getBeforeRoot().push_back(std::make_unique<Xml::ProcessingInstruction>("p", "b"));
  document.getAfterRoot().push_back(std::make_unique<Xml::Comment>("c"));
  EXPECT_TRUE(document.clone()->equals(document));
  // Each change touches one part of a fresh clone, so a failing index points to the part the
  // comparison overlooks. Two of the changes remove the document type and the root altogether,
  // which leaves one side without anything to compare.
  const std::function<void(Xml::Document&)> changes[] = {
    [](Xml::Document& d) { d.getRoot()->setAttribute("x", "1"); },
    [](Xml::Document& d) { d.setDtd(std::make_unique<Xml::Dtd>("other")); },
    [](Xml::Document& d) { d.setDtd(nullptr); },
    [](Xml::Document& d) { d.getBeforeDoctype().clear(); },
    [](Xml::Document& d) { d.getBeforeRoot().push_back(std::make_unique<Xml::Comment>("more")); },
    [](Xml::Document& d) { d.getAfterRoot().front() = std::make_unique<Xml::Comment>("other"); },
    [](Xml::Document& d) { d.releaseRoot(); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    const std::unique_ptr<Xml::Document> changed = document.clone();
    changes[i](*changed);
    EXPECT_FALSE(changed->equals(document)) << i;
    // Asked both ways, because a missing root, document type or node may be on either side of the
    // comparison.
    EXPECT_FALSE(document.equals(*changed)) << i;
  }
}

TEST(XmlElement, RefusesChildrenThatAreNotNodes)
{
  Xml::Element root("root");
  // A document is an Object as well, so the compiler accepts the call and the refusal has to
  // happen at run time.
  root.addChild(new Xml::Document(new Xml::Element("inner")));
  root.addChild(static_cast<Xml::Object*>(nullptr));
  EXPECT_EQ(root.getChildCount(), 0u);
}

} // namespace
