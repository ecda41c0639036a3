#include "Middleware/QMExceptions.h"
#include "Middleware/Tests/PackingRecorder.h"

#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TDataStream.h"
#include "QMTypes/QM_TMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Throws a default-made X through its QM_Throw and reports whether a handler for P caught it
// with X's class name.
template <class X, class P>
bool ThrownIsCaughtAsParent()
{
  X original;
  try {
    original.QM_Throw();
  } catch (P& caught) {
    return std::strcmp(caught.ClassName(), X::QM_ClassObject()->name) == 0;
  } catch (...) {
  }
  return false;
}

struct ExceptionClass {
  const char* name;
  const char* parent;
  QM_TClass* (*classObject)();
  QM_TObject* (*create)();
  bool (*caughtAsParent)();
};

#define QM_EXCEPTION(X, P) {#X, #P, &X::QM_ClassObject, &X::QM_Create, &ThrownIsCaughtAsParent<X, P>},
const std::vector<ExceptionClass> kExceptionClasses = {
#include "Middleware/QMExceptionTable.def"
};

// How many classes lie between the class and QM_EException, the class included.
int Depth(const QM_TClass* classObject)
{
  int depth = 0;
  for (; classObject && std::strcmp(classObject->name, "QM_EException") != 0;
       classObject = classObject->Superclass())
    ++depth;
  return depth;
}

TEST(QMExceptionFamily, HasOneHundredAndNineteenSubclassesOfTheRoot)
{
  EXPECT_EQ(kExceptionClasses.size(), 119u);
}

TEST(QMExceptionFamily, EveryClassRegistersItsNameParentSizeAndCreator)
{
  for (const ExceptionClass& entry : kExceptionClasses) {
    SCOPED_TRACE(entry.name);
    QM_TClass* classObject = entry.classObject();
    EXPECT_STREQ(classObject->name, entry.name);
    EXPECT_TRUE(classObject->complete);
    EXPECT_FALSE(classObject->IsInterface());
    ASSERT_NE(classObject->Superclass(), nullptr);
    EXPECT_STREQ(classObject->Superclass()->name, entry.parent);
    EXPECT_TRUE(classObject->Superclass()->complete);
    EXPECT_EQ(classObject->Size(), sizeof(QM_EException));
    EXPECT_TRUE(classObject->Interfaces().empty());
    EXPECT_EQ(classObject->Creator(), entry.create);
    EXPECT_EQ(entry.classObject(), classObject);
    EXPECT_TRUE(classObject->Implements("QM_IPackable"));
  }
}

TEST(QMExceptionFamily, EveryCreatedObjectIsOfItsClassAndCastsToItsParent)
{
  for (const ExceptionClass& entry : kExceptionClasses) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<QM_TObject> object(entry.create());
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->ClassName(), entry.name);
    EXPECT_EQ(object->QM_DynamicInfo(entry.parent), object->QM_MostDerivedObject());
    EXPECT_EQ(object->QM_DynamicInfo("QM_EException"), object->QM_MostDerivedObject());
    EXPECT_EQ(object->QM_DynamicInfo(nullptr), entry.classObject());
  }
}

TEST(QMExceptionFamily, EveryThrownClassIsCaughtByItsParentWithItsOwnName)
{
  for (const ExceptionClass& entry : kExceptionClasses) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(entry.caughtAsParent());
  }
}

TEST(QMExceptionFamily, EveryClassPacksOneSectionPerAncestorAndNeverItsOwnName)
{
  for (const ExceptionClass& entry : kExceptionClasses) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<QM_TObject> object(entry.create());
    auto* packable = static_cast<QM_IPackable*>(object->QM_DynamicInfo("QM_IPackable"));
    ASSERT_NE(packable, nullptr);
    PackingRecorder recorder;
    packable->QM_Pack(recorder);

    const std::vector<std::string> sections = recorder.Sections();
    const int depth = Depth(entry.classObject());
    ASSERT_EQ(sections.size(), 2u * depth);
    EXPECT_EQ(sections.front(), std::string("begin ") + entry.parent);
    EXPECT_EQ(sections[depth - 1], "begin QM_EException");
    EXPECT_EQ(sections[depth], "end QM_EException");
    EXPECT_EQ(sections.back(), std::string("end ") + entry.parent);
    EXPECT_TRUE(recorder.DataInsideInnermostSection());
    for (const std::string& call : recorder.calls)
      EXPECT_EQ(call.find(entry.name), std::string::npos) << call;
  }
}

// The path of a server's error reply: an object entry written through the data stream and read
// back by class name through the registry. Unpacking the class sections through the unpacking
// view was miscompiled in optimised builds; every class goes through it here.
TEST(QMExceptionFamily, EveryClassComesBackFromTheDataStreamAsItself)
{
  for (const ExceptionClass& entry : kExceptionClasses) {
    SCOPED_TRACE(entry.name);
    entry.classObject();
    std::unique_ptr<QM_TObject> object(entry.create());
    auto& written = dynamic_cast<QM_EException&>(*object);
    written.SetMessage(QM_TString(std::string("raised as ") + entry.name));
    written.SetLocation("Server.cpp", 42);
    QM_TMemoryStream bytes;
    QM_TDataStream(bytes) << written;

    bytes.Seek(0);
    QM_TDataStream in(bytes);
    std::unique_ptr<QM_IPackable> read = in.UnpackNewObject();
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->ClassName(), entry.name);
    const auto* exception = dynamic_cast<const QM_EException*>(read.get());
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->QM_Message(), written.QM_Message());
    EXPECT_STREQ(exception->QM_ExceptionFile(), "Server.cpp");
    EXPECT_EQ(exception->QM_ExceptionLine(), 42);
    EXPECT_TRUE(read->QM_IsIdent(written));
    EXPECT_EQ(bytes.Remaining(), 0u);
  }
}

struct CastCase {
  const char* name;
  enum { Object, Packable, Throwable, Printable, Interface, Null } expected;
};

TEST(QMExceptionCast, SpecificExceptionAnswersItsChainAndTheRootsViews)
{
  const QM_EOutOfBoundsOfArray exception;
  const void* object = exception.QM_MostDerivedObject();
  const CastCase cases[] = {
    {"QM_EOutOfBoundsOfArray", CastCase::Object}, {"QM_EArrayException", CastCase::Object},
    {"QM_EException", CastCase::Object},          {"QM_TObject", CastCase::Object},
    {"QM_IPackable", CastCase::Packable},         {"QM_IThrowable", CastCase::Throwable},
    {"QM_IPrintable", CastCase::Printable},       {"QM_IInterface", CastCase::Interface},
    {"QM_EProcessException", CastCase::Null},     {"", CastCase::Null},
    {"QM_EOutOfBoundsOfList", CastCase::Null},    {"qm_eoutofboundsofarray", CastCase::Null},
    {"QM_TArray", CastCase::Null},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    const void* result = exception.QM_DynamicInfo(c.name);
    switch (c.expected) {
    case CastCase::Object: EXPECT_EQ(result, object); break;
    case CastCase::Packable: EXPECT_EQ(result, static_cast<const QM_IPackable*>(&exception)); break;
    case CastCase::Throwable: EXPECT_EQ(result, static_cast<const QM_IThrowable*>(&exception)); break;
    case CastCase::Printable: EXPECT_EQ(result, static_cast<const QM_IPrintable*>(&exception)); break;
    case CastCase::Interface: EXPECT_EQ(result, static_cast<const QM_IInterface*>(&exception)); break;
    case CastCase::Null: EXPECT_EQ(result, nullptr); break;
    }
  }
  EXPECT_EQ(object, static_cast<const void*>(&exception));
}

TEST(QMExceptionCast, ThirdLevelExceptionAnswersEveryAncestorButNotItsParentsSibling)
{
  const QM_ESocketTimeOutException exception;
  const void* object = &exception;
  for (const char* name : {"QM_ESocketTimeOutException", "QM_ECouldNotReadFromSocket",
                           "QM_ESocketException", "QM_EException"})
    EXPECT_EQ(exception.QM_DynamicInfo(name), object) << name;
  EXPECT_EQ(exception.QM_DynamicInfo("QM_ECouldNotWriteToSocket"), nullptr);
  EXPECT_EQ(exception.QM_Cast(nullptr), nullptr);
  EXPECT_EQ(exception.QM_Cast("QM_ESocketException"), object);
}

TEST(QMExceptionCast, WorksThroughEveryInterfaceView)
{
  QM_ENoSuchUser exception;
  const QM_IPackable& packable = exception;
  const QM_IThrowable& throwable = exception;
  const QM_IPrintable& printable = exception;
  for (const QM_IInterface* view : {static_cast<const QM_IInterface*>(&packable),
                                    static_cast<const QM_IInterface*>(&throwable),
                                    static_cast<const QM_IInterface*>(&printable)}) {
    EXPECT_EQ(view->QM_MostDerivedObject(), static_cast<const void*>(&exception));
    EXPECT_EQ(view->QM_DynamicInfo("QM_EUserInfoException"), static_cast<const void*>(&exception));
    EXPECT_STREQ(view->ClassName(), "QM_ENoSuchUser");
  }
}

TEST(QMExceptionClassObject, ThirdLevelClassObjectChainsThroughBothAncestors)
{
  QM_TClass* classObject = QM_ESocketTimeOutException::QM_ClassObject();
  EXPECT_EQ(classObject, QM_ESocketTimeOutException().QM_DynamicInfo(nullptr));
  ASSERT_NE(classObject->Superclass(), nullptr);
  EXPECT_EQ(classObject->Superclass(), QM_ECouldNotReadFromSocket::QM_ClassObject());
  EXPECT_EQ(classObject->Superclass()->Superclass(), QM_ESocketException::QM_ClassObject());
  EXPECT_STREQ(classObject->Superclass()->Superclass()->Superclass()->name, "QM_EException");
  EXPECT_TRUE(QM_TClass::Find("QM_ECouldNotReadFromSocket")->complete);
  EXPECT_TRUE(QM_TClass::Find("QM_ESocketException")->complete);
}

TEST(QMExceptionClassObject, RepeatedLookUpsMakeNothingNew)
{
  QM_TClass* first = QM_ECouldNotLockMutex::QM_ClassObject();
  EXPECT_EQ(QM_ECouldNotLockMutex().QM_DynamicInfo(nullptr), first);
  EXPECT_EQ(QM_ECouldNotLockMutex::QM_ClassObject(), first);
  EXPECT_EQ(first->Superclass(), QM_EMutexException::QM_ClassObject());
  EXPECT_TRUE(first->Interfaces().empty());
}

TEST(QMExceptionPacking, ThirdLevelExceptionOpensRootDownAndClosesInReverse)
{
  QM_ESocketTimeOutException exception;
  exception.SetMessage(QM_TString("read timed out"));
  PackingRecorder recorder;
  exception.QM_Pack(recorder);
  const std::vector<std::string> expected = {
    "begin QM_ECouldNotReadFromSocket", "begin QM_ESocketException", "begin QM_EException",
    "end QM_EException", "end QM_ESocketException", "end QM_ECouldNotReadFromSocket"};
  EXPECT_EQ(recorder.Sections(), expected);
  EXPECT_TRUE(recorder.DataInsideInnermostSection());
  for (const std::string& call : recorder.calls)
    EXPECT_EQ(call.find("QM_ESocketTimeOutException"), std::string::npos) << call;
}

TEST(QMExceptionPacking, UnpackReadsTheSameNestingAndRefusesAnotherClassesSections)
{
  QM_ENotADirectory written;
  written.SetMessage(QM_TString("/data is a file"));
  QM_TMemoryStream bytes;
  {
    QM_TDataStream out(bytes);
    written.QM_Pack(out);
  }

  bytes.Seek(0);
  QM_ENotADirectory read;
  {
    QM_TDataStream in(bytes);
    read.QM_Unpack(in);
  }
  EXPECT_EQ(read.QM_Message(), QM_TString("/data is a file"));
  EXPECT_TRUE(read.QM_IsIdent(written));

  bytes.Seek(0);
  QM_ECouldNotOpenFile other;
  QM_TDataStream in(bytes);
  EXPECT_THROW(other.QM_Unpack(in), QM_EException);
}

TEST(QMExceptionThrow, SiblingHandlersDoNotCatch)
{
  bool caughtAsSibling = false;
  bool caughtAsGroup = false;
  try {
    try {
      QM_ECouldNotWriteToSocket().QM_Throw();
    } catch (QM_ECouldNotReadFromSocket&) {
      caughtAsSibling = true;
    }
  } catch (QM_ESocketException&) {
    caughtAsGroup = true;
  }
  EXPECT_FALSE(caughtAsSibling);
  EXPECT_TRUE(caughtAsGroup);
  EXPECT_THROW(QM_ECouldNotWriteToSocket().QM_Throw(), QM_EException);

  bool groupCaughtAsSpecific = false;
  try {
    try {
      QM_EPackingException().QM_Throw();
    } catch (QM_EWrongPackedType&) {
      groupCaughtAsSpecific = true;
    }
  } catch (QM_EException&) {
  }
  EXPECT_FALSE(groupCaughtAsSpecific);
}

TEST(QMExceptionThrow, ThrowsTheDynamicClassThroughARootReferenceAndLeavesTheThrowerAlone)
{
  QM_EWrongPackedType original;
  original.SetMessage(QM_TString("expected a dictionary"));
  QM_EException& asRoot = original;
  try {
    asRoot.QM_Throw();
    FAIL() << "QM_Throw returned";
  } catch (QM_EWrongPackedType& caught) {
    EXPECT_NE(&caught, &original);
    EXPECT_STREQ(caught.ClassName(), "QM_EWrongPackedType");
    EXPECT_EQ(caught.QM_Message(), QM_TString("expected a dictionary"));
  }
  EXPECT_EQ(original.QM_Message(), QM_TString("expected a dictionary"));
}

TEST(QMExceptionClone, MakesANewHeapCopyAndLeavesTheArgumentAlone)
{
  QM_EIllegalURLName original;
  original.SetMessage(QM_TString("smb://"));
  unsigned char untouched[64];
  std::memset(untouched, 0xA5, sizeof untouched);

  for (void* where : {static_cast<void*>(nullptr), static_cast<void*>(untouched)}) {
    std::unique_ptr<QM_IPackable> copy(static_cast<const QM_IPackable&>(original).QM_Clone(where));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->QM_MostDerivedObject(), static_cast<const void*>(&original));
    EXPECT_NE(copy->QM_MostDerivedObject(), static_cast<const void*>(untouched));
    EXPECT_STREQ(copy->ClassName(), "QM_EIllegalURLName");
    EXPECT_TRUE(copy->QM_IsIdent(original));
  }
  for (unsigned char byte : untouched)
    ASSERT_EQ(byte, 0xA5);

  std::unique_ptr<QM_IPackable> moved(static_cast<QM_IPackable&>(original).QM_Move(untouched));
  EXPECT_STREQ(moved->ClassName(), "QM_EIllegalURLName");
  EXPECT_NE(moved->QM_MostDerivedObject(), static_cast<const void*>(&original));
}

} // namespace
