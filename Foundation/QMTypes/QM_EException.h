#pragma once
// The root of the middleware's exceptions. Subclasses add no data: every exception has the
// layout of QM_EException and packs the root's data inside one class section per ancestor.
#include "QMTypes/QM_TAny.h"
#include "QMTypes/QM_TList.h"
#include <string>

class QM_EException : public QM_TObject,
                      public virtual QM_IThrowable,
                      public virtual QM_IPackable,
                      public virtual QM_IPrintable {
public:
  QM_EException();
  QM_EException(const QM_EException& other);
  // An exception with a message and the place that raised it.
  explicit QM_EException(const QM_TString& message, const char* file = nullptr, int line = 0);
  QM_EException& operator=(const QM_EException& other);
  ~QM_EException() override;

  static QM_TObject* QM_Create();
  // The class object, as QM_DynamicInfo gives it for a null name.
  static QM_TClass* QM_ClassObject();

  // Virtual operations after QM_TObject's, in slot order.
  const void* QM_MostDerivedObject() const override;
  // Null gives the class object "QM_EException" (superclass QM_TObject; interfaces
  // QM_IThrowable, QM_IPackable, QM_IPrintable, added once). A name: "QM_EException" gives the
  // object, then QM_TObject's cast, then each interface's search; else null.
  void* QM_DynamicInfo(const char* name) const override;
  void QM_Throw() override;
  // The root's data, with no section of its own: message, file, line, stack trace, data.
  void QM_Pack(QM_IPacking& packer) const override;
  void QM_Unpack(QM_IUnpacking& unpacker) override;
  QM_IPackable* QM_Clone(void* where) const override;
  // Same class, message, file, line and data.
  bool QM_IsIdent(const QM_IPackable& other) const override;
  virtual int QM_ExceptionLine() const;
  virtual const char* QM_ExceptionFile() const;
  // QM_TStackEntry values, innermost first.
  virtual const QM_TList& QM_StackTrace() const;
  virtual QM_TString& QM_Message();
  virtual const QM_TString& QM_Message() const;
  // A value the raiser attached, or an empty QM_TAny.
  virtual QM_TAny& QM_Data();
  virtual const QM_TAny& QM_Data() const;
  // "ClassName: message (file:line)".
  void PrintOn(std::ostream& stream) const override;

  void SetMessage(const QM_TString& message) { m_message = message; }
  void SetLocation(const char* file, int line);
  void AddStackEntry(const QM_TString& function, const QM_TString& file, int line);

private:
  QM_TString m_message;
  QM_TString m_file;
  int m_line = 0;
  QM_TList m_stackTrace;
  QM_TAny m_data;
};

// Raises the exception registered under the class name (made by the registry and thrown through
// its QM_Throw, so typed as that class) with the message and place; a plain QM_EException when no
// exception class of that name is registered.
[[noreturn]] void QM_Raise(const char* className, const QM_TString& message,
                           const char* file = nullptr, int line = 0);

#define QM_RAISE(className, message) QM_Raise(className, message, __FILE__, __LINE__)
