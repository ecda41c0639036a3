/*
 * Fills the class registry of the library at start-up by calling the class object function of each
 * listed class. Both exported initialisers lead to the same loop, so a program may call either one
 * or both, in any order. What counts is the side effect of each call, which leaves the class
 * object registered under its name; the returned pointers are dropped. Lookups by name, as
 * QM_Raise makes them, depend on that registration.
 */
#include "QMTypes/QMTypes.h"

namespace {

// Every class of the library, each after its superclass and its interfaces, so that values can
// be made by class name when they arrive.
bool RegisterLibraryClasses() {
  using ClassObjectFunction = QM_TClass* (*)();
  // A class missing from this table is registered only when something first calls its
  // QM_ClassObject, so until then a lookup by its name finds nothing. Add a new class after the
  // classes it derives from.
  static const ClassObjectFunction classes[] = {
      &QM_IInterface::QM_ClassObject, &QM_TObject::QM_ClassObject,
      &QM_IThrowable::QM_ClassObject, &QM_IPackable::QM_ClassObject,
      &QM_IPacking::QM_ClassObject, &QM_IUnpacking::QM_ClassObject,
      &QM_IPrintable::QM_ClassObject, &QM_IHashable::QM_ClassObject,
      &QM_IScanable::QM_ClassObject, &QM_IHumanReadable::QM_ClassObject,
      &QM_TString::QM_ClassObject, &QM_TAny::QM_ClassObject,
      &QM_IIterationInfo::QM_ClassObject, &QM_IIteratable::QM_ClassObject,
      &QM_TList::QM_ClassObject, &QM_TStackEntry::QM_ClassObject,
      &QM_EException::QM_ClassObject, &QM_IRunnable::QM_ClassObject,
      &QM_IStream::QM_ClassObject, &QM_TBool::QM_ClassObject,
      &QM_TInteger::QM_ClassObject, &QM_TReal::QM_ClassObject,
      &QM_TDict::QM_ClassObject, &QM_TUserInfo::QM_ClassObject,
      &QM_TThread::QM_ClassObject, &QM_TArray::QM_ClassObject,
      &QM_TProcess::QM_ClassObject, &QM_TSemaphore::QM_ClassObject,
      &QM_TMutex::QM_ClassObject, &QM_TEvent::QM_ClassObject,
      &QM_TDataStream::QM_ClassObject, &QM_TMemoryStream::QM_ClassObject,
      &QM_TPackage::QM_ClassObject, &QM_TSocket::QM_ClassObject,
      &QM_TSocketPair::QM_ClassObject, &QM_TSocketSet::QM_ClassObject,
      &QM_TTextStream::QM_ClassObject, &QM_TCxxStream::QM_ClassObject,
      &QM_THumanReadableStream::QM_ClassObject, &QM_TBufferedStream::QM_ClassObject,
      &QM_TTree::QM_ClassObject, &QM_TQueue::QM_ClassObject,
      &QM_TTime::QM_ClassObject, &QM_TInterval::QM_ClassObject,
      &QM_TConstIterator::QM_ClassObject, &QM_TIterator::QM_ClassObject,
      &QM_TURL::QM_ClassObject, &QM_TFile::QM_ClassObject,
      &QM_TDataBlock::QM_ClassObject, &QM_TUnknown::QM_ClassObject,
      &QM_TFileInfo::QM_ClassObject, &QM_TVolumeInfo::QM_ClassObject,
      &QM_TBlockStream::QM_ClassObject, &QM_TDynamicObject::QM_ClassObject,
      &QM_TDictIterationInfo::QM_ClassObject, &QM_TListIterationInfo::QM_ClassObject,
      &QM_TArrayIterationInfo::QM_ClassObject, &AT_ITypeInfo::QM_ClassObject,
      &AT_TSimpleType::QM_ClassObject, &AT_TUnitType::QM_ClassObject,
      &AT_TRPCType::QM_ClassObject, &AT_TListType::QM_ClassObject,
      &AT_TURLType::QM_ClassObject, &AT_TCustomSettingsType::QM_ClassObject,
      &AT_TInkSelectionType::QM_ClassObject, &AT_TPopupType::QM_ClassObject,
      &AT_TRestrictedValue::QM_ClassObject, &AT_TPublicParameter::QM_ClassObject,
      &AT_TPublicParameterGroup::QM_ClassObject, &AT_TTicket::QM_ClassObject,
  };
  // An interface's turn also completes it: QM_IHashable's function fetches QM_IPackable's class
  // object, which already exists by then because it stands earlier in the table.
  for (ClassObjectFunction classObject : classes)
    classObject();
  // No class object function reports failure by its result, so true means only that every call
  // returned; an exception raised on the way would leave through the initialiser instead.
  return true;
}

} // namespace

// Idempotent: a second run only looks the class objects up again.
extern "C" bool __QM_INITIALIZATION_FUNCTION_QMTypes__() { return RegisterLibraryClasses(); }

extern "C" bool __QM_INITIALIZATION_FUNCTION_QMMWare__() { return __QM_INITIALIZATION_FUNCTION_QMTypes__(); }
