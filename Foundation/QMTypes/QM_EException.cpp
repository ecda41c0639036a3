/*
 * Carries an exception's message, place, stack trace and attached data, and lets it be cast by
 * name, packed, compared, printed and thrown as its own class. QM_Raise ties this to the registry:
 * it finds a class by name, makes an empty object, fills it in and has it throw itself. Copying
 * matters throughout, since QM_Throw throws a copy and not the object it is called on.
 */
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TClass.h"
#include "QMTypes/QM_TStackEntry.h"
#include <cstring>
#include <memory>
#include <ostream>

QM_EException::QM_EException() = default;

// A new field has to be added here, in operator=, and in QM_Pack and QM_Unpack, or it is lost when
// the exception is thrown or sent.
QM_EException::QM_EException(const QM_EException& other)
    : QM_TObject(other), m_message(other.m_message), m_file(other.m_file), m_line(other.m_line),
      m_stackTrace(other.m_stackTrace), m_data(other.m_data) {}

QM_EException::QM_EException(const QM_TString& message, const char* file, int line)
    : m_message(message), m_file(file ? file : ""), m_line(line) {}

QM_EException& QM_EException::operator=(const QM_EException& other) {
  m_message = other.m_message;
  m_file = other.m_file;
  m_line = other.m_line;
  m_stackTrace = other.m_stackTrace;
  m_data = other.m_data;
  return *this;
}

QM_EException::~QM_EException() = default;

QM_TObject* QM_EException::QM_Create() { return new QM_EException(); }

QM_TClass* QM_EException::QM_ClassObject() {
  QM_TClass* classObject =
      QM_TClass::GetClassObject(false, "QM_EException", sizeof(QM_EException),
                                QM_TObject::QM_ClassObject(), &QM_EException::QM_Create, nullptr);
  // The flag keeps later calls from adding the three interfaces again.
  if (!classObject->complete) {
    classObject->AddInterface(QM_IThrowable::QM_ClassObject());
    classObject->AddInterface(QM_IPackable::QM_ClassObject());
    classObject->AddInterface(QM_IPrintable::QM_ClassObject());
    classObject->complete = true;
  }
  return classObject;
}

// A dynamic_cast to void pointer gives the start of the complete object, which can differ from
// this when called through a base part.
const void* QM_EException::QM_MostDerivedObject() const { return dynamic_cast<const void*>(this); }

// The result is an untyped pointer to the part that was named, so the caller must cast it to
// exactly that type; casting it to another base gives a wrong address.
void* QM_EException::QM_DynamicInfo(const char* name) const {
  if (!name)
    return QM_ClassObject();
  if (std::strcmp(name, "QM_EException") == 0)
    return const_cast<QM_EException*>(this);
  if (void* root = QM_TObject::QM_DynamicInfo(name))
    return root;
  // The qualified call runs the interface's own search. An unqualified one would dispatch back to
  // this function and never end.
  if (void* view = static_cast<const QM_IThrowable*>(this)->QM_IThrowable::QM_DynamicInfo(name))
    return view;
  if (void* view = static_cast<const QM_IPackable*>(this)->QM_IPackable::QM_DynamicInfo(name))
    return view;
  return static_cast<const QM_IPrintable*>(this)->QM_IPrintable::QM_DynamicInfo(name);
}

// Handlers match the static type in the throw expression, so a subclass needs its own override to
// be caught as itself; this one throws just the QM_EException part.
void QM_EException::QM_Throw() { throw QM_EException(*this); }

void QM_EException::QM_Pack(QM_IPacking& packer) const {
  packer.PackString(m_message.str());
  packer.PackString(m_file.str());
  packer.PackInt(m_line);
  packer.PackObject(m_stackTrace);
  m_data.QM_Pack(packer);
}

void QM_EException::QM_Unpack(QM_IUnpacking& unpacker) {
  m_message = QM_TString(unpacker.UnpackString());
  m_file = QM_TString(unpacker.UnpackString());
  const long long line = unpacker.UnpackInt();
  // A line number that does not fit a non-negative 32-bit int becomes 0: 2147483647 is kept, while
  // 2147483648 and -1 both give 0.
  m_line = line < 0 || line > 0x7FFFFFFF ? 0 : static_cast<int>(line);
  unpacker.UnpackObject(m_stackTrace);
  m_data.QM_Unpack(unpacker);
}

QM_IPackable* QM_EException::QM_Clone(void*) const { return new QM_EException(*this); }

// The cast also accepts subclasses, hence the comparison of class names. The stack trace is left
// out, so the same error reached along two call paths still compares equal.
bool QM_EException::QM_IsIdent(const QM_IPackable& other) const {
  const auto* exception = dynamic_cast<const QM_EException*>(&other);
  return exception && std::strcmp(ClassName(), exception->ClassName()) == 0 &&
         m_message == exception->m_message && m_file == exception->m_file &&
         m_line == exception->m_line && m_data.QM_IsIdent(exception->m_data);
}

int QM_EException::QM_ExceptionLine() const { return m_line; }

const char* QM_EException::QM_ExceptionFile() const { return m_file.c_str(); }

const QM_TList& QM_EException::QM_StackTrace() const { return m_stackTrace; }

QM_TString& QM_EException::QM_Message() { return m_message; }

const QM_TString& QM_EException::QM_Message() const { return m_message; }

QM_TAny& QM_EException::QM_Data() { return m_data; }

const QM_TAny& QM_EException::QM_Data() const { return m_data; }

void QM_EException::PrintOn(std::ostream& stream) const {
  stream << ClassName() << ": " << m_message.str();
  if (!m_file.IsEmpty())
    stream << " (" << m_file.str() << ':' << m_line << ')';
}

void QM_EException::SetLocation(const char* file, int line) {
  m_file = QM_TString(file ? file : "");
  m_line = line;
}

// Entries are kept in the order they are added, so callers add the innermost function first.
void QM_EException::AddStackEntry(const QM_TString& function, const QM_TString& file, int line) {
  m_stackTrace.AddAtTail(QM_TStackEntry(function, file, line));
}

void QM_Raise(const char* className, const QM_TString& message, const char* file, int line) {
  const QM_TClass* classObject = QM_TClass::Find(className);
  if (classObject && classObject->HasSuperclass("QM_EException")) {
    std::unique_ptr<QM_TObject> made(classObject->Create());
    if (auto* exception = dynamic_cast<QM_EException*>(made.get())) {
      exception->SetMessage(message);
      exception->SetLocation(file, line);
      // This does not return. The thrown object is a copy, so the unique_ptr can free the made one
      // while the stack unwinds.
      exception->QM_Throw();
    }
  }
  // Reached when the name is unknown, is no exception class, or its Create yields no
  // QM_EException; the message and place survive, only the specific type is lost.
  throw QM_EException(message, file, line);
}
