/*
 * Checks the class registry, casts by name and the exception root. Class objects are found or made
 * by name, list their interfaces and create instances; an object answers for its own class, its
 * ancestors and its interfaces. TestGroupException plays a subclass defined outside the library,
 * to show that throwing, cloning and packing keep the complete class. The registry and the
 * initialise hook are shared by the whole process, so a test registers a class before relying on
 * its name and clears the hook after use.
 */
#include "QMTypes/QMTypes.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Gives the directly listed interfaces in the order they were added; one reached only through
// another is absent.
std::vector<std::string> InterfaceNames(const QM_TClass* classObject) {
  std::vector<std::string> names;
  for (const QM_TClass* interfaceClass : classObject->Interfaces())
    names.push_back(interfaceClass->name);
  return names;
}

// A group exception as the generated ones are made, to check that the root supports them.
class TestGroupException : public QM_EException {
public:
  TestGroupException() = default;
  TestGroupException(const TestGroupException&) = default;
  static QM_TClass* QM_ClassObject() {
    QM_TClass* classObject =
        QM_TClass::GetClassObject(false, "TestGroupException", sizeof(QM_EException),
                                  QM_EException::QM_ClassObject(), &QM_Create, nullptr);
    // There are no interfaces of its own to add, so the class object is complete as soon as it is
    // found.
    classObject->complete = true;
    return classObject;
  }
  static QM_TObject* QM_Create() { return new TestGroupException(); }
  const void* QM_MostDerivedObject() const override { return this; }
  // Null asks for the class object and the own name for this object; other names go to the base,
  // by a qualified call that does not dispatch back here.
  void* QM_DynamicInfo(const char* name) const override {
    if (!name)
      return QM_ClassObject();
    if (std::string(name) == QM_ClassObject()->name)
      return const_cast<TestGroupException*>(this);
    return QM_EException::QM_DynamicInfo(name);
  }
  // A throw copies by static type, so without this override a call through a base would throw a
  // plain QM_EException and handlers for this class would miss it.
  void QM_Throw() override { throw TestGroupException(*this); }
  // Wraps the base part in a named section; QM_Unpack must open and close the same section in the
  // same order, or the reads fall out of step.
  void QM_Pack(QM_IPacking& packer) const override {
    packer.QM_BeginClassSection("QM_EException");
    QM_EException::QM_Pack(packer);
    packer.QM_EndClassSection("QM_EException");
  }
  void QM_Unpack(QM_IUnpacking& unpacker) override {
    unpacker.QM_BeginClassSection("QM_EException");
    QM_EException::QM_Unpack(unpacker);
    unpacker.QM_EndClassSection("QM_EException");
  }
  QM_IPackable* QM_Clone(void*) const override { return new TestGroupException(*this); }
};

TEST(QMClasses, AClassObjectIsMadeOnceAndItsInterfacesAddedOnce) {
  const QM_TString text;
  const void* first = text.QM_DynamicInfo(nullptr);
  const unsigned long calls = QM_TClass::GetClassObjectCalls();
  EXPECT_EQ(text.QM_DynamicInfo(nullptr), first);
  // The counter rises because the registry is asked on each call, though the object it returns
  // stays the same.
  EXPECT_GT(QM_TClass::GetClassObjectCalls(), calls);
  const auto* classObject = static_cast<const QM_TClass*>(first);
  EXPECT_TRUE(classObject->complete);
  EXPECT_STREQ(classObject->name, "QM_TString");
  EXPECT_EQ(classObject->Superclass(), QM_TObject::QM_ClassObject());
  // A second pass over the interfaces would show up here as repeated names.
  EXPECT_EQ(InterfaceNames(classObject),
            (std::vector<std::string>{"QM_IHashable", "QM_IPrintable", "QM_IScanable", "QM_IHumanReadable"}));
  EXPECT_EQ(InterfaceNames(QM_IHashable::QM_ClassObject()), std::vector<std::string>{"QM_IPackable"});
  EXPECT_EQ(InterfaceNames(QM_TDataStream::QM_ClassObject()),
            (std::vector<std::string>{"QM_IStream", "QM_IPacking", "QM_IUnpacking"}));
  EXPECT_TRUE(QM_TSocketPair::QM_ClassObject()->Interfaces().empty());
  EXPECT_EQ(QM_TClass::Find("QM_TString"), classObject);
  EXPECT_EQ(QM_TClass::Find("QM_TNoSuchClass"), nullptr);
}

TEST(QMClasses, ACastByNameFindsTheObjectItsAncestorsAndItsInterfaces) {
  const QM_TURL url(QM_TString("file:///a"));
  const void* self = &url;
  EXPECT_EQ(url.QM_DynamicInfo("QM_TURL"), self);
  EXPECT_EQ(url.QM_DynamicInfo("QM_TObject"), self);
  // The expected pointers are converted with static_cast because an interface part may lie at
  // another address than the object itself.
  EXPECT_EQ(url.QM_DynamicInfo("QM_IHashable"), static_cast<const QM_IHashable*>(&url));
  // Found through QM_IHashable, which no class lists by that name.
  EXPECT_EQ(url.QM_DynamicInfo("QM_IPackable"), static_cast<const QM_IPackable*>(&url));
  EXPECT_EQ(url.QM_DynamicInfo("QM_IScanable"), static_cast<const QM_IScanable*>(&url));
  EXPECT_EQ(url.QM_DynamicInfo("QM_IInterface"), static_cast<const QM_IInterface*>(&url));
  // Names match exactly, including case, and an empty name matches nothing.
  EXPECT_EQ(url.QM_DynamicInfo("qm_turl"), nullptr);
  EXPECT_EQ(url.QM_DynamicInfo("QM_TString"), nullptr);
  EXPECT_EQ(url.QM_DynamicInfo(""), nullptr);
  // Unlike QM_DynamicInfo, which answers null with the class object, QM_Cast gives null back.
  EXPECT_EQ(url.QM_Cast(nullptr), nullptr);
  EXPECT_TRUE(url.HasInterface("QM_IPackable"));
  EXPECT_FALSE(url.HasInterface("QM_IStream"));
  EXPECT_TRUE(url.HasSuperclass("QM_TObject"));
  EXPECT_STREQ(url.ClassName(), "QM_TURL");
  // Through an interface part, every member acts on the complete object.
  const QM_IPrintable& printable = url;
  EXPECT_STREQ(printable.ClassName(), "QM_TURL");
  EXPECT_EQ(printable.QM_MostDerivedObject(), self);
  EXPECT_EQ(printable.QM_Cast("QM_TURL"), self);

  const AT_TPopupType popup;
  EXPECT_EQ(popup.QM_DynamicInfo("AT_ITypeInfo"), static_cast<const AT_ITypeInfo*>(&popup));
  EXPECT_EQ(AT_TTicket().QM_DynamicInfo("AT_ITypeInfo"), nullptr);
}

TEST(QMClasses, TheRegistryCreatesObjectsByClassName) {
  // Registers the class first, as CreateObject has only the name to go by.
  QM_TDataBlock::QM_ClassObject();
  std::unique_ptr<QM_TObject> made(QM_TClass::CreateObject("QM_TDataBlock"));
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->ClassName(), "QM_TDataBlock");
  EXPECT_EQ(dynamic_cast<QM_TDataBlock&>(*made).GetLength(), 0u);
  QM_TThread::QM_ClassObject();
  std::unique_ptr<QM_TObject> thread(QM_TClass::CreateObject("QM_TThread"));
  EXPECT_EQ(dynamic_cast<QM_TThread&>(*thread).GetArgument(), nullptr);
}

TEST(QMClasses, InitializeFailsWhenTheHookRefusesTheClass) {
  QM_TClass* classObject = QM_TList::QM_ClassObject();
  EXPECT_TRUE(classObject->Initialize());
  // Refuses one class by name; the hook is asked about other classes too, hence the check on
  // QM_TDict.
  QM_TClass::SetInitializeHook([](const QM_TClass& c) { return std::string(c.name) != "QM_TList"; });
  EXPECT_FALSE(classObject->Initialize());
  EXPECT_TRUE(QM_TDict::QM_ClassObject()->Initialize());
  // The hook is global, so it has to be cleared for later tests; that the list then initialises
  // again shows that a refusal is not remembered.
  QM_TClass::SetInitializeHook(nullptr);
  EXPECT_TRUE(classObject->Initialize());
}

TEST(QMClasses, ForgettingTheRegistryKeepsOldClassObjectsValid) {
  // Held across the clearing: the old class object must stay readable, while a new lookup makes a
  // different one.
  const QM_TClass* before = QM_TArray::QM_ClassObject();
  QM_TClass::ForgetAllForTesting();
  EXPECT_EQ(QM_TClass::Find("QM_TArray"), nullptr);
  EXPECT_STREQ(before->name, "QM_TArray");
  const QM_TClass* after = QM_TArray::QM_ClassObject();
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->complete);
  // Unpacking registers the library's classes again when it meets one it cannot find.
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << QM_TString("x");
  // Empties the registry between writing and reading, so the reader meets a class name it cannot
  // find.
  QM_TClass::ForgetAllForTesting();
  bytes.Seek(0);
  EXPECT_TRUE(stream.UnpackNewObject());
}

TEST(QMExceptions, TheRootCastsToItselfAndItsThreeInterfaces) {
  const QM_EException exception(QM_TString("m"));
  EXPECT_EQ(exception.QM_DynamicInfo("QM_EException"), &exception);
  EXPECT_EQ(exception.QM_DynamicInfo("QM_TObject"), &exception);
  EXPECT_EQ(exception.QM_DynamicInfo("QM_IThrowable"), static_cast<const QM_IThrowable*>(&exception));
  EXPECT_EQ(exception.QM_DynamicInfo("QM_IPackable"), static_cast<const QM_IPackable*>(&exception));
  EXPECT_EQ(exception.QM_DynamicInfo("QM_IPrintable"), static_cast<const QM_IPrintable*>(&exception));
  EXPECT_EQ(exception.QM_DynamicInfo("QM_IHashable"), nullptr);
  EXPECT_EQ(InterfaceNames(QM_EException::QM_ClassObject()),
            (std::vector<std::string>{"QM_IThrowable", "QM_IPackable", "QM_IPrintable"}));
  EXPECT_EQ(QM_EException::QM_ClassObject()->Size(), sizeof(QM_EException));
}

TEST(QMExceptions, ThrowingThroughAnInterfaceThrowsTheCompleteClass) {
  TestGroupException::QM_ClassObject();
  TestGroupException group;
  group.SetMessage(QM_TString("typed"));
  QM_IThrowable& throwable = group;
  try {
    throwable.QM_Throw();
    // Reached if nothing was thrown, which the handler alone would not notice.
    FAIL();
  } catch (const TestGroupException& caught) {
    EXPECT_EQ(caught.QM_Message(), "typed");
    EXPECT_STREQ(caught.ClassName(), "TestGroupException");
  }
  QM_EException& root = group;
  EXPECT_THROW(root.QM_Throw(), TestGroupException);
  EXPECT_THROW(QM_EException().QM_Throw(), QM_EException);
}

TEST(QMExceptions, RaiseThrowsTheRegisteredClassOrTheRoot) {
  // Raising by name finds the class only once it is registered; an unknown name falls back to
  // QM_EException with the message kept, as checked below.
  TestGroupException::QM_ClassObject();
  try {
    QM_RAISE("TestGroupException", QM_TString("by name"));
    FAIL();
  } catch (const TestGroupException& caught) {
    EXPECT_EQ(caught.QM_Message(), "by name");
    EXPECT_GT(caught.QM_ExceptionLine(), 0);
  }
  try {
    QM_Raise("QM_ENotRegisteredHere", QM_TString("plain"));
    FAIL();
  } catch (const QM_EException& caught) {
    EXPECT_STREQ(caught.ClassName(), "QM_EException");
    EXPECT_EQ(caught.QM_Message(), "plain");
  }
  // A registered class that is not an exception is not raised.
  EXPECT_THROW(QM_Raise("QM_TString", QM_TString("x")), QM_EException);
}

TEST(QMExceptions, ACloneIsANewEqualObjectAndLeavesTheArgumentAlone) {
  TestGroupException original;
  original.SetMessage(QM_TString("m"));
  original.QM_Data() = QM_TAny(3);
  // Passed as the clone argument to show that QM_Clone does not write through it.
  int untouched = 12345;
  std::unique_ptr<QM_IPackable> clone(static_cast<QM_IPackable&>(original).QM_Clone(&untouched));
  EXPECT_EQ(untouched, 12345);
  EXPECT_NE(clone->QM_MostDerivedObject(), original.QM_MostDerivedObject());
  EXPECT_STREQ(clone->ClassName(), "TestGroupException");
  EXPECT_TRUE(clone->QM_IsIdent(original));
  std::unique_ptr<QM_IPackable> moved(static_cast<QM_IPackable&>(original).QM_Move(nullptr));
  // The original is still whole after QM_Move, which here gives an equal object and does not empty
  // its source.
  EXPECT_TRUE(moved->QM_IsIdent(original));
}

TEST(QMExceptions, ARegisteredSubclassRoundTripsWithItsSectionsAndPrintsItsClass) {
  // The library registers its own classes when a name is missing, but cannot know this one, so
  // reading it back needs this call.
  TestGroupException::QM_ClassObject();
  TestGroupException original;
  original.SetMessage(QM_TString("no disk"));
  original.SetLocation("disk.cpp", 9);
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << original;
  bytes.Seek(0);
  std::unique_ptr<QM_IPackable> read = stream.UnpackNewObject();
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->QM_IsIdent(original));
  std::ostringstream printed;
  // UnpackNewObject returns a QM_IPackable, so printing needs a cast across to the other
  // interface.
  dynamic_cast<const QM_IPrintable&>(*read).PrintOn(printed);
  EXPECT_EQ(printed.str(), "TestGroupException: no disk (disk.cpp:9)");
}

} // namespace
