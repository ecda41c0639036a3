#include "Middleware/QMRegistration.h"

#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ValueClass {
  const char* name;
  std::vector<std::string> interfaces;
};

const std::vector<std::string> kContainer = {"QM_IPackable", "QM_IIteratable", "QM_IPrintable",
                                             "QM_IHumanReadable"};
const std::vector<std::string> kStream = {"QM_IStream"};
const std::vector<std::string> kTimeLike = {"QM_IPackable", "QM_IPrintable", "QM_IHumanReadable"};
const std::vector<std::string> kRecord = {"QM_IPackable", "QM_IHumanReadable"};
const std::vector<std::string> kIterationInfo = {"QM_IIterationInfo"};
const std::vector<std::string> kTypeInfo = {"QM_IPackable", "QM_IHumanReadable", "AT_ITypeInfo"};

// The value classes that the start-up registration enters, with their interfaces in the order
// in which they are added and tried by a cast.
const std::vector<ValueClass> kValueClasses = {
  {"QM_TString", {"QM_IHashable", "QM_IPrintable", "QM_IScanable", "QM_IHumanReadable"}},
  {"QM_TAny", {"QM_IHashable", "QM_IPrintable", "QM_IHumanReadable"}},
  {"QM_TList", kContainer},
  {"QM_TStackEntry", {"QM_IPackable", "QM_IPrintable"}},
  {"QM_TDict", kContainer},
  {"QM_TUserInfo", {"QM_IHashable", "QM_IHumanReadable", "QM_IPrintable"}},
  {"QM_TThread", {"QM_IRunnable"}},
  {"QM_TArray", kContainer},
  {"QM_TProcess", {}},
  {"QM_TSemaphore", {}},
  {"QM_TMutex", {}},
  {"QM_TEvent", {}},
  {"QM_TDataStream", {"QM_IStream", "QM_IPacking", "QM_IUnpacking"}},
  {"QM_TMemoryStream", kStream},
  {"QM_TPackage", {"QM_IPackable", "QM_IPacking", "QM_IUnpacking"}},
  {"QM_TSocket", kStream},
  {"QM_TSocketPair", {}},
  {"QM_TSocketSet", {}},
  {"QM_TTextStream", kStream},
  {"QM_TCxxStream", kStream},
  {"QM_THumanReadableStream", kStream},
  {"QM_TBufferedStream", kStream},
  {"QM_TTree", kContainer},
  {"QM_TQueue", kContainer},
  {"QM_TTime", kTimeLike},
  {"QM_TInterval", kTimeLike},
  {"QM_TConstIterator", {}},
  {"QM_TIterator", {}},
  {"QM_TURL", {"QM_IHashable", "QM_IPrintable", "QM_IScanable", "QM_IHumanReadable"}},
  {"QM_TFile", kStream},
  {"QM_TDataBlock", kRecord},
  {"QM_TUnknown", {"QM_IHashable"}},
  {"QM_TFileInfo", kRecord},
  {"QM_TVolumeInfo", kRecord},
  {"QM_TBlockStream", kStream},
  {"QM_TDynamicObject", {}},
  {"QM_TDictIterationInfo", kIterationInfo},
  {"QM_TListIterationInfo", kIterationInfo},
  {"QM_TArrayIterationInfo", kIterationInfo},
  {"AT_TSimpleType", kTypeInfo},
  {"AT_TUnitType", kTypeInfo},
  {"AT_TRPCType", kTypeInfo},
  {"AT_TListType", kTypeInfo},
  {"AT_TURLType", kTypeInfo},
  {"AT_TCustomSettingsType", kTypeInfo},
  {"AT_TInkSelectionType", kTypeInfo},
  {"AT_TPopupType", kTypeInfo},
  {"AT_TRestrictedValue", kRecord},
  {"AT_TPublicParameter", kRecord},
  {"AT_TPublicParameterGroup", kRecord},
  {"AT_TTicket", kRecord},
};

bool Has(const std::vector<std::string>& names, const char* name)
{
  for (const std::string& each : names)
    if (each == name)
      return true;
  return false;
}

class QMValueClasses : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_qmtypes__());
    ASSERT_TRUE(__QM_INITIALIZATION_FUNCTION_Ticket__());
  }
};

TEST_F(QMValueClasses, RegisterTheirInterfacesInDeclarationOrderUnderTheRoot)
{
  EXPECT_EQ(kValueClasses.size(), 39u + 12u);
  for (const ValueClass& entry : kValueClasses) {
    SCOPED_TRACE(entry.name);
    const QM_TClass* classObject = QM_TClass::Find(entry.name);
    ASSERT_NE(classObject, nullptr);
    EXPECT_TRUE(classObject->complete);
    ASSERT_NE(classObject->Superclass(), nullptr);
    EXPECT_STREQ(classObject->Superclass()->name, "QM_TObject");
    std::vector<std::string> interfaces;
    for (const QM_TClass* interfaceClass : classObject->Interfaces())
      interfaces.push_back(interfaceClass->name);
    EXPECT_EQ(interfaces, entry.interfaces);
  }
}

TEST_F(QMValueClasses, CreatedObjectsCastToTheirNameTheirInterfacesAndNothingElse)
{
  for (const ValueClass& entry : kValueClasses) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<QM_TObject> object(QM_TClass::CreateObject(entry.name));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->ClassName(), entry.name);
    EXPECT_EQ(object->QM_DynamicInfo(entry.name), object->QM_MostDerivedObject());
    EXPECT_EQ(object->QM_DynamicInfo("QM_TObject"), object->QM_MostDerivedObject());
    EXPECT_NE(object->QM_DynamicInfo("QM_IInterface"), nullptr);
    for (const std::string& interfaceName : entry.interfaces)
      EXPECT_NE(object->QM_DynamicInfo(interfaceName.c_str()), nullptr) << interfaceName;
    // Hashable values are packable through QM_IHashable.
    const bool packable = Has(entry.interfaces, "QM_IPackable") || Has(entry.interfaces, "QM_IHashable");
    EXPECT_EQ(object->QM_DynamicInfo("QM_IPackable") != nullptr, packable);
    EXPECT_EQ(object->QM_DynamicInfo("QM_EException"), nullptr);
    EXPECT_EQ(object->QM_DynamicInfo(""), nullptr);
    EXPECT_EQ(object->QM_Cast(nullptr), nullptr);
  }
}

TEST_F(QMValueClasses, HashableUrlAnswersThePackableViewThroughItsHashablePart)
{
  std::unique_ptr<QM_TObject> url(QM_TClass::CreateObject("QM_TURL"));
  const auto* hashable = static_cast<const QM_IHashable*>(url->QM_DynamicInfo("QM_IHashable"));
  ASSERT_NE(hashable, nullptr);
  EXPECT_EQ(url->QM_DynamicInfo("QM_IPackable"), static_cast<const QM_IPackable*>(hashable));
}

} // namespace
