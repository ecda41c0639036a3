/*
 * Checks the values a filter and a filter set hold, the exact calls they make while packing, their
 * clones, their casts by name and the registration of both classes. NameFilter builds the sample
 * filters, and PackingRecorder turns each packing call into a line of text, so a changed order or
 * type shows up as a changed list. One test sends a set through a real data stream and back. A
 * successful registration lasts for the whole process, so the test of a failed one runs in a fresh
 * process.
 */
#include "ServerProxies/DB_TFilterSet.h"
#include "ServerProxies/QueryFilterRegistration.h"

#include "Middleware/Tests/FreshProcess.h"
#include "Middleware/Tests/PackingRecorder.h"
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QM_TArray ArrayOf(const char* text)
{
  QM_TArray array;
  array.Append(QM_TAny(QM_TString(text)));
  return array;
}

// Makes the filter "Name = name", with the value in the first array and the second array empty.
DB_TFilter NameFilter(const char* name)
{
  return DB_TFilter(QM_TString("Name"), QM_TString("="), ArrayOf(name), QM_TArray());
}

TEST(QueryFilter, MadeFromValuesHasTheValueKindAndNoFlags)
{
  const DB_TFilter filter = NameFilter("Carton");
  EXPECT_EQ(filter.Kind(), DB_TFilter::kValueFilter);
  EXPECT_FALSE(filter.Negation());
  EXPECT_FALSE(filter.SecondFlag());
  EXPECT_EQ(filter.FirstText(), QM_TString("Name"));
  EXPECT_EQ(filter.FirstArray().Size(), 1);
}

TEST(QueryFilter, PacksKindValuesAndFlagsInOrderWithoutASectionOfItsOwn)
{
  DB_TFilter filter = NameFilter("Carton");
  filter.SetNegation(true);
  PackingRecorder recorder;
  filter.QM_Pack(recorder);
  // The two flags come last: the true is the negation set above, the false the second flag.
  const std::vector<std::string> expected = {
    "int 2",          "object QM_TString", "object QM_TString", "object QM_TArray",
    "object QM_TArray", "object QM_TAny",  "bool true",         "bool false"};
  EXPECT_EQ(recorder.calls, expected);
}

TEST(QueryFilter, CloneKeepsTheNegationAndTheValueKind)
{
  DB_TFilter filter = NameFilter("Carton");
  filter.SetNegation(true);
  std::unique_ptr<QM_IPackable> clone(filter.QM_Clone(nullptr));
  auto* copy = static_cast<DB_TFilter*>(clone->QM_DynamicInfo("DB_TFilter"));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &filter);
  EXPECT_TRUE(copy->Negation());
  EXPECT_EQ(copy->Kind(), DB_TFilter::kValueFilter);
  EXPECT_EQ(copy->SecondText(), QM_TString("="));
  EXPECT_FALSE(copy->QM_IsIdent(filter));
}

TEST(QueryFilter, DefaultMadeFilterPacksZeroKindAndClearFlags)
{
  std::unique_ptr<QM_TObject> made(DB_TFilter::QM_Create());
  PackingRecorder recorder;
  static_cast<DB_TFilter*>(made.get())->QM_Pack(recorder);
  // The recorded calls follow the order of the packing test above: index 0 is the kind, 6 and 7
  // are the flags.
  EXPECT_EQ(recorder.calls.front(), "int 0");
  EXPECT_EQ(recorder.calls[6], "bool false");
  EXPECT_EQ(recorder.calls[7], "bool false");
}

TEST(QueryFilterSet, PacksTheCountThenTheEntriesInOrder)
{
  DB_TFilterSet set;
  set.Add(NameFilter("a"));
  set.AddAnd();
  set.Add(NameFilter("b"));
  ASSERT_EQ(set.Size(), 3);
  PackingRecorder recorder;
  set.QM_Pack(recorder);
  // Two filters and one joiner make three entries, and each is packed as a QM_TAny, so the
  // recorder does not show what it holds; the checks below look at the entries themselves.
  const std::vector<std::string> expected = {"count 3", "object QM_TAny", "object QM_TAny",
                                             "object QM_TAny"};
  EXPECT_EQ(recorder.calls, expected);

  EXPECT_STREQ(set.Entries()[0].TypeName(), "DB_TFilter");
  EXPECT_EQ(set.Entries()[1].AsString(), QM_TString(" AND "));
  auto* second = static_cast<DB_TFilter*>(set.Entries()[2].DynamicCast("DB_TFilter", __FILE__, __LINE__));
  EXPECT_EQ(second->FirstArray()[0].AsString(), QM_TString("b"));
}

TEST(QueryFilterSet, NestsSetsAndJoinsWithOr)
{
  DB_TFilterSet inner;
  inner.Add(NameFilter("a"));
  DB_TFilterSet outer;
  // Adds the whole inner set as one entry, so the outer size is 2 after the joiner, whatever the
  // inner set holds.
  outer.Add(inner);
  outer.AddOr();
  EXPECT_EQ(outer.Size(), 2);
  EXPECT_STREQ(outer.Entries()[0].TypeName(), "DB_TFilterSet");
  EXPECT_EQ(outer.Entries()[1].AsString(), QM_TString(" OR "));

  std::unique_ptr<QM_IPackable> clone(outer.QM_Clone(nullptr));
  // QM_IPackable is a virtual base of the set, and C++ allows no static_cast down from one, so the
  // object is looked up by class name.
  auto* copy = static_cast<DB_TFilterSet*>(clone->QM_DynamicInfo("DB_TFilterSet"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Size(), 2);
}

TEST(QueryFilterSet, RoundTripsThroughTheDataStream)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_bsclientplugin__());
  DB_TFilter negated = NameFilter("b");
  negated.SetNegation(true);
  DB_TFilterSet written;
  written.Add(NameFilter("a"));
  written.AddAnd();
  written.Add(negated);

  QM_TMemoryStream bytes;
  QM_TDataStream(bytes) << written;
  // Reading has to begin at the first byte written, not where writing stopped.
  bytes.Seek(0);
  DB_TFilterSet read;
  QM_TDataStream(bytes) >> read;
  ASSERT_EQ(read.Size(), 3);
  auto* last = static_cast<DB_TFilter*>(read.Entries()[2].DynamicCast("DB_TFilter", __FILE__, __LINE__));
  EXPECT_TRUE(last->Negation());
  EXPECT_EQ(last->FirstArray()[0].AsString(), QM_TString("b"));
  // Bytes left over would mean that unpacking read less than packing wrote.
  EXPECT_EQ(bytes.Remaining(), 0u);
}

TEST(QueryFilterCast, AnswersItsNameThePackableViewAndNothingElse)
{
  const DB_TFilter filter;
  // Each static_cast yields the address of that base within the object, so the answer must be the
  // pointer adjusted for the name asked, not merely one that is not null.
  EXPECT_EQ(filter.QM_DynamicInfo("DB_TFilter"), static_cast<const void*>(&filter));
  EXPECT_EQ(filter.QM_DynamicInfo("QM_TObject"), static_cast<const void*>(&filter));
  EXPECT_EQ(filter.QM_DynamicInfo("QM_IPackable"), static_cast<const QM_IPackable*>(&filter));
  EXPECT_EQ(filter.QM_DynamicInfo("QM_IInterface"), static_cast<const QM_IInterface*>(&filter));
  EXPECT_EQ(filter.QM_DynamicInfo("DB_TFilterSet"), nullptr);
  EXPECT_EQ(filter.QM_DynamicInfo("QM_IHashable"), nullptr);
}

TEST(QueryFilterRegistration, RegistersBothClassesWithThePackableInterface)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_bsclientplugin__());
  for (const char* name : {"DB_TFilter", "DB_TFilterSet"}) {
    SCOPED_TRACE(name);
    const QM_TClass* classObject = QM_TClass::Find(name);
    ASSERT_NE(classObject, nullptr);
    EXPECT_TRUE(classObject->complete);
    EXPECT_STREQ(classObject->Superclass()->name, "QM_TObject");
    ASSERT_EQ(classObject->Interfaces().size(), 1u);
    EXPECT_STREQ(classObject->Interfaces()[0]->name, "QM_IPackable");
    std::unique_ptr<QM_TObject> made(QM_TClass::CreateObject(name));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->ClassName(), name);
  }
}

TEST(QueryFilterRegistration, SecondCallAfterSuccessMakesNoRegistryCall)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_bsclientplugin__());
  // Taken after the first call, which may itself have reached the registry.
  const unsigned long calls = QM_TClass::GetClassObjectCalls();
  EXPECT_TRUE(__QM_INITIALIZATION_FUNCTION_bsclientplugin__());
  EXPECT_EQ(QM_TClass::GetClassObjectCalls(), calls);
}

const char* gFailingClass = nullptr;
// Answers false for the class named in gFailingClass alone; with a null name every class passes.
bool FailNamedClass(const QM_TClass& classObject)
{
  return gFailingClass == nullptr || std::string(classObject.name) != gFailingClass;
}

TEST(QueryFilterRegistration, FailureAnswersFalseAndALaterCallTriesAgain)
{
  RunInFreshProcess([] {
    // DB_TFilter still passes the hook, so the first call gets as far as the set before it fails.
    gFailingClass = "DB_TFilterSet";
    QM_TClass::SetInitializeHook(&FailNamedClass);
    CheckFresh(!__QM_INITIALIZATION_FUNCTION_bsclientplugin__(), "a failing set answers false");
    gFailingClass = nullptr;
    QM_TClass::SetInitializeHook(nullptr);
    const unsigned long calls = QM_TClass::GetClassObjectCalls();
    CheckFresh(__QM_INITIALIZATION_FUNCTION_bsclientplugin__(), "a later call succeeds");
    CheckFresh(QM_TClass::GetClassObjectCalls() > calls, "the later call registers again");
  });
}

} // namespace
