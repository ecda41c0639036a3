/*
 * Maps class-name texts to class objects that hold size, superclass, interfaces and the functions
 * for creating and initialising. GetClassObject registers a class on first request, AddInterface
 * extends it, and Find and CreateObject look it up later by text. Lookups and changes take the
 * registry's one mutex, but creators, initialisers and the hook run outside it, so they may call
 * back into the registry.
 */
#include "QMTypes/QM_TClass.h"
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// The registry is shared by the main thread and the stand-in server's threads in tests, so its
// map is locked; class objects themselves are set up once at start-up and only read afterwards.
struct QM_TClassRegistry {
  // Guards both containers below and the adding of interfaces. The two atomics are used without
  // it.
  std::mutex mutex;
  // The transparent comparison lets Find search with a string_view without building a string.
  std::map<std::string, std::unique_ptr<QM_TClass>, std::less<>> classes;
  std::vector<std::unique_ptr<QM_TClass>> forgotten;
  std::atomic<unsigned long> calls{0};
  std::atomic<QM_TClass::InitializeHook> hook{nullptr};

  // Never destroyed: a thread still running as the process ends (a server check being
  // stopped, a stand-in's connection) raises exceptions, and each looks its class up here.
  static QM_TClassRegistry& Instance() {
    static auto* registry = new QM_TClassRegistry;
    return *registry;
  }
  // The constructor of QM_TClass is private; this struct reaches it as a friend.
  static QM_TClass* Make(bool isInterface, const char* name, unsigned size,
                         const QM_TClass* superclass, QM_TClass::CreateFunction create,
                         QM_TClass::InitializeFunction initialize) {
    return new QM_TClass(isInterface, name, size, superclass, create, initialize);
  }
};

QM_TClass::QM_TClass(bool isInterface, const char* className, unsigned size,
                     const QM_TClass* superclass, CreateFunction create,
                     InitializeFunction initialize)
    : m_name(className ? className : ""), m_isInterface(isInterface), m_size(size),
      m_superclass(superclass), m_create(create), m_initialize(initialize) {
  // Points into this object's own string, which works because class objects cannot be copied and
  // m_name is not changed afterwards.
  name = m_name.c_str();
}

QM_TClass* QM_TClass::GetClassObject(bool isInterface, const char* className, unsigned size,
                                     const QM_TClass* superclass, CreateFunction create,
                                     InitializeFunction initialize) {
  QM_TClassRegistry& registry = QM_TClassRegistry::Instance();
  // Counts requests, not creations: a call that finds an existing class adds one too.
  ++registry.calls;
  const std::string key(className ? className : "");
  // Held from the search to the insertion, so two threads asking for the same new name cannot both
  // create it.
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto found = registry.classes.find(key);
  if (found != registry.classes.end())
    return found->second.get();
  std::unique_ptr<QM_TClass> made(QM_TClassRegistry::Make(isInterface, key.c_str(), size,
                                                          superclass, create, initialize));
  // Taken before the move, which leaves the unique pointer null.
  QM_TClass* result = made.get();
  registry.classes.emplace(key, std::move(made));
  return result;
}

QM_TClass* QM_TClass::Find(const char* className) {
  if (!className)
    return nullptr;
  QM_TClassRegistry& registry = QM_TClassRegistry::Instance();
  std::lock_guard<std::mutex> lock(registry.mutex);
  auto found = registry.classes.find(std::string_view(className));
  return found == registry.classes.end() ? nullptr : found->second.get();
}

// Find has released the lock by the time Create runs. The mutex is not recursive, so a create
// function that registers classes would otherwise deadlock.
QM_TObject* QM_TClass::CreateObject(const char* className) {
  const QM_TClass* classObject = Find(className);
  return classObject ? classObject->Create() : nullptr;
}

void QM_TClass::AddInterface(const QM_TClass* interfaceClass) {
  if (!interfaceClass)
    return;
  std::lock_guard<std::mutex> lock(QM_TClassRegistry::Instance().mutex);
  // Duplicates are recognised by pointer, not by name.
  for (const QM_TClass* present : m_interfaces)
    if (present == interfaceClass)
      return;
  m_interfaces.push_back(interfaceClass);
}

bool QM_TClass::Initialize() const {
  // Loaded once into a local, so the pointer tested is the pointer called even if another thread
  // changes the hook. A hook that returns false keeps the class's own initialiser from running.
  if (InitializeHook hook = QM_TClassRegistry::Instance().hook.load())
    if (!hook(*this))
      return false;
  return m_initialize ? m_initialize() : true;
}

bool QM_TClass::HasSuperclass(const char* className) const {
  if (!className)
    return false;
  // The walk starts at this class, so its own name counts as a match.
  for (const QM_TClass* current = this; current; current = current->m_superclass)
    if (std::strcmp(current->name, className) == 0)
      return true;
  return false;
}

bool QM_TClass::Implements(const char* className) const {
  if (!className)
    return false;
  // At each level of the superclass chain the listed interfaces are tested by name and then
  // searched in turn, which also covers what an interface inherits. The class's own name is not
  // tested, so asking a class for itself gives false unless an interface has that name.
  for (const QM_TClass* current = this; current; current = current->m_superclass) {
    for (const QM_TClass* interfaceClass : current->m_interfaces)
      if (std::strcmp(interfaceClass->name, className) == 0 || interfaceClass->Implements(className))
        return true;
  }
  return false;
}

QM_TObject* QM_TClass::Create() const { return m_create ? m_create() : nullptr; }

unsigned long QM_TClass::GetClassObjectCalls() { return QM_TClassRegistry::Instance().calls.load(); }

void QM_TClass::SetInitializeHook(InitializeHook hook) { QM_TClassRegistry::Instance().hook = hook; }

void QM_TClass::ForgetAllForTesting() {
  QM_TClassRegistry& registry = QM_TClassRegistry::Instance();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // Ownership moves to the forgotten list before the map is cleared; clearing alone would delete
  // objects that cached pointers still refer to. Until a name is registered again, Find returns
  // null for it.
  for (auto& entry : registry.classes)
    registry.forgotten.push_back(std::move(entry.second));
  registry.classes.clear();
}
