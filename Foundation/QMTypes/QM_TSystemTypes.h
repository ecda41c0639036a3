/*
 * Declares system types that derive from QM_TObject and, where they have one, a single interface,
 * without any operations of their own for threading, locking or streaming. QM_TThread and
 * QM_TProcess are written out because they have members beyond the common pattern; a macro
 * generates the rest.
 */
#pragma once
// Threads, processes, synchronisation and dynamic objects. The program only registers these;
// they hold nothing and do nothing here.
#include "QMTypes/QM_TObject.h"

// The one type here with a field: it carries a pointer for its user and starts no thread.
class QM_TThread : public QM_TObject, public virtual QM_IRunnable {
  QM_VALUE_CLASS_MEMBERS(QM_TThread)
public:
  explicit QM_TThread(void* argument) : m_argument(argument) {}
  ~QM_TThread() override;
  static bool QM_Initialize();
  void* GetArgument() const { return m_argument; }

private:
  // Not owned: the destructor leaves the target alone. It is null in an object made by QM_Create.
  void* m_argument;
};

// Bases are passed with their access and virtual keywords, as they are pasted straight into the
// class head. The destructor is only declared, so a new type also needs its line in the source
// file.
#define QM_EMPTY_SYSTEM_TYPE(X, ...)                                                               \
  class X : public QM_TObject __VA_OPT__(, ) __VA_ARGS__ {                                         \
    QM_VALUE_CLASS_MEMBERS(X)                                                                      \
  public:                                                                                          \
    ~X() override;                                                                                 \
  };

class QM_TProcess : public QM_TObject {
  QM_VALUE_CLASS_MEMBERS(QM_TProcess)
public:
  ~QM_TProcess() override;
  static bool QM_Initialize();
};

QM_EMPTY_SYSTEM_TYPE(QM_TSemaphore)
QM_EMPTY_SYSTEM_TYPE(QM_TMutex)
QM_EMPTY_SYSTEM_TYPE(QM_TEvent)
QM_EMPTY_SYSTEM_TYPE(QM_TDynamicObject)
QM_EMPTY_SYSTEM_TYPE(QM_TTextStream, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_TCxxStream, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_THumanReadableStream, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_TBufferedStream, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_TFile, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_TBlockStream, public virtual QM_IStream)
QM_EMPTY_SYSTEM_TYPE(QM_TDictIterationInfo, public virtual QM_IIterationInfo)
QM_EMPTY_SYSTEM_TYPE(QM_TListIterationInfo, public virtual QM_IIterationInfo)
QM_EMPTY_SYSTEM_TYPE(QM_TArrayIterationInfo, public virtual QM_IIterationInfo)

#undef QM_EMPTY_SYSTEM_TYPE
