#include "Middleware/QMRegistration.h"

#include "Middleware/QMExceptions.h"
#include "Middleware/Tests/FreshProcess.h"
#include "QMTypes/QM_TClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

const char* gFailingClass = nullptr;

bool FailNamedClass(const QM_TClass& classObject)
{
  return gFailingClass == nullptr || std::strcmp(classObject.name, gFailingClass) != 0;
}


TEST(QMRegistration, TypesRegisterEveryClassAfterItsSuperclassAndInterfaces)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());

  unsigned count = 0;
  const QMRegistration::ClassObjectFunction* steps = QMRegistration::TypesSteps(count);
  ASSERT_EQ(count, 173u);
  std::map<const QM_TClass*, unsigned> position;
  unsigned interfaces = 0;
  unsigned exceptions = 0;
  for (unsigned i = 0; i < count; ++i) {
    const QM_TClass* classObject = steps[i]();
    SCOPED_TRACE(classObject->name);
    EXPECT_TRUE(classObject->complete);
    EXPECT_TRUE(position.emplace(classObject, i).second) << "registered twice";
    if (const QM_TClass* superclass = classObject->Superclass()) {
      EXPECT_TRUE(position.count(superclass)) << "superclass " << superclass->name << " comes later";
    }
    for (const QM_TClass* interfaceClass : classObject->Interfaces()) {
      EXPECT_TRUE(position.count(interfaceClass)) << "interface " << interfaceClass->name << " comes later";
    }
    if (classObject->IsInterface()) {
      ++interfaces;
      // Every interface derives from QM_IInterface alone, but QM_IHashable from QM_IPackable.
      const char* expected = std::strcmp(classObject->name, "QM_IHashable") == 0 ? "QM_IPackable" : "QM_IInterface";
      if (std::strcmp(classObject->name, "QM_IInterface") == 0) {
        EXPECT_TRUE(classObject->Interfaces().empty());
      } else {
        ASSERT_EQ(classObject->Interfaces().size(), 1u);
        EXPECT_STREQ(classObject->Interfaces()[0]->name, expected);
      }
    }
    exceptions += classObject->HasSuperclass("QM_EException");
  }
  EXPECT_EQ(interfaces, 13u);
  EXPECT_EQ(exceptions, 120u);
  EXPECT_STREQ(steps[0]()->name, "QM_IInterface");
  EXPECT_STREQ(steps[16]()->name, "QM_EException");
  EXPECT_STREQ(steps[108]()->name, "QM_ESocketTimeOutException");
  EXPECT_STREQ(steps[172]()->name, "QM_TArrayIterationInfo");
}

TEST(QMRegistration, TicketTypesFollowTheirInterface)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_Ticket__());
  unsigned count = 0;
  const QMRegistration::ClassObjectFunction* steps = QMRegistration::TicketSteps(count);
  ASSERT_EQ(count, 13u);
  EXPECT_STREQ(steps[0]()->name, "AT_ITypeInfo");
  EXPECT_TRUE(steps[0]()->IsInterface());
  EXPECT_STREQ(steps[12]()->name, "AT_TTicket");
  EXPECT_TRUE(steps[1]()->Implements("AT_ITypeInfo"));
}

TEST(QMRegistration, SecondCallAfterSuccessMakesNoRegistryCall)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_Ticket__());
  const unsigned long calls = QM_TClass::GetClassObjectCalls();
  gFailingClass = "QM_TString";
  QM_TClass::SetInitializeHook(&FailNamedClass);
  EXPECT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
  EXPECT_TRUE(__QM_INITIALIZATION_FUNCTION_Ticket__());
  QM_TClass::SetInitializeHook(nullptr);
  gFailingClass = nullptr;
  EXPECT_EQ(QM_TClass::GetClassObjectCalls(), calls);
}

TEST(QMRegistration, FirstFailingStepStopsTheRunAndALaterCallStartsAgain)
{
  RunInFreshProcess([] {
    gFailingClass = "QM_TMutex";
    QM_TClass::SetInitializeHook(&FailNamedClass);
    CheckFresh(!__QM_INITIALIZATION_FUNCTION_qmtypes__(), "a failing step answers false");
    CheckFresh(QM_TClass::Find("QM_ECouldNotUnlockMutex") != nullptr, "earlier classes are registered");
    CheckFresh(QM_TClass::Find("QM_TMutex") != nullptr, "the failing class exists");
    CheckFresh(QM_TClass::Find("QM_EEventException") == nullptr, "the next class is not registered");
    CheckFresh(QM_TClass::Find("QM_ECouldNotCreateEvent") == nullptr, "later exceptions are not registered");
    CheckFresh(QM_TClass::Find("QM_TArrayIterationInfo") == nullptr, "the last class is not registered");

    gFailingClass = nullptr;
    CheckFresh(__QM_INITIALIZATION_FUNCTION_qmtypes__(), "a later call completes");
    CheckFresh(QM_TClass::Find("QM_TArrayIterationInfo") != nullptr, "the last class is registered");
    CheckFresh(QM_TClass::Find("QM_TArray")->Interfaces().size() == 4, "interfaces are added once");
    CheckFresh(QM_TClass::Find("QM_EException")->Interfaces().size() == 3,
          "the root's interfaces are added once");
    QM_TClass::SetInitializeHook(nullptr);
  });
}

TEST(QMRegistration, FailingTicketStepLeavesLaterTicketTypesUnregistered)
{
  RunInFreshProcess([] {
    gFailingClass = "AT_TPopupType";
    QM_TClass::SetInitializeHook(&FailNamedClass);
    CheckFresh(!__QM_INITIALIZATION_FUNCTION_Ticket__(), "a failing step answers false");
    CheckFresh(QM_TClass::Find("AT_TInkSelectionType") != nullptr, "earlier types are registered");
    CheckFresh(QM_TClass::Find("AT_TRestrictedValue") == nullptr, "later types are not registered");
    QM_TClass::SetInitializeHook(nullptr);
  });
}

TEST(QMRegistration, RegisteredExceptionsArriveTypedFromTheLibrary)
{
  ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
  try {
    QM_Raise("QM_ENotADirectory", QM_TString("/data"));
  } catch (QM_EFileInfoException& caught) {
    EXPECT_STREQ(caught.ClassName(), "QM_ENotADirectory");
    EXPECT_EQ(caught.QM_Message(), QM_TString("/data"));
    return;
  } catch (...) {
  }
  ADD_FAILURE() << "not caught as QM_EFileInfoException";
}

} // namespace
