/*
 * Supplies the class registrations, destructors and start-up hooks of the system types, most of
 * them through one macro.
 */
#include "QMTypes/QM_TSystemTypes.h"
#include "QMTypes/QM_ValueClass.h"

// The constructor needs an argument, so QM_Create is written by hand here and passes null.
QM_DEFINE_VALUE_CLASS_INFO(QM_TThread, &QM_TThread::QM_Initialize, QM_IRunnable)
QM_TObject* QM_TThread::QM_Create() { return new QM_TThread(nullptr); }
QM_TThread::~QM_TThread() = default;
bool QM_TThread::QM_Initialize() { return true; }

QM_DEFINE_VALUE_CLASS(QM_TProcess, &QM_TProcess::QM_Initialize)
QM_TProcess::~QM_TProcess() = default;
bool QM_TProcess::QM_Initialize() { return true; }

// __VA_OPT__ puts the comma in only when interfaces follow, so a type without them expands to a
// valid call.
#define QM_EMPTY_SYSTEM_TYPE_DEFINITION(X, ...)                                                    \
  QM_DEFINE_VALUE_CLASS(X, nullptr __VA_OPT__(, ) __VA_ARGS__)                                     \
  X::~X() = default;

// The interfaces listed for a type match the bases its class has in the header; change both
// together.
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TSemaphore)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TMutex)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TEvent)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TDynamicObject)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TTextStream, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TCxxStream, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_THumanReadableStream, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TBufferedStream, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TFile, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TBlockStream, QM_IStream)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TDictIterationInfo, QM_IIterationInfo)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TListIterationInfo, QM_IIterationInfo)
QM_EMPTY_SYSTEM_TYPE_DEFINITION(QM_TArrayIterationInfo, QM_IIterationInfo)
