#pragma once
// The process-wide registry of middleware classes: one class object per class-name text.
#include <cstddef>
#include <string>
#include <vector>

class QM_TObject;

class QM_TClass {
public:
  using CreateFunction = QM_TObject* (*)();
  using InitializeFunction = bool (*)();
  // Consulted by Initialize before the class's own initialiser; false fails the step.
  using InitializeHook = bool (*)(const QM_TClass&);

  // Get-or-create by name. The first call for a text creates the object with these attributes;
  // later calls return the same object unchanged, whatever they pass. Never null.
  static QM_TClass* GetClassObject(bool isInterface, const char* name, unsigned size,
                                   const QM_TClass* superclass, CreateFunction create,
                                   InitializeFunction initialize);
  // The class object registered under the text, or null. Creates nothing.
  static QM_TClass* Find(const char* name);
  // A new instance of the class registered under the text, or null when none is registered
  // or it has no create function. The caller owns the object.
  static QM_TObject* CreateObject(const char* name);

  // Adds an interface; adding one that the class already lists changes nothing.
  void AddInterface(const QM_TClass* interfaceClass);
  // Runs the hook (when set) and the class's initialiser (when it has one); false on failure.
  bool Initialize() const;
  // True when the named class is this class or one of its superclasses.
  bool HasSuperclass(const char* name) const;
  // True when the class, a superclass or one of their interfaces (recursively) is named so.
  bool Implements(const char* name) const;

  const char* Name() const { return name; }
  bool IsInterface() const { return m_isInterface; }
  unsigned Size() const { return m_size; }
  const QM_TClass* Superclass() const { return m_superclass; }
  const std::vector<const QM_TClass*>& Interfaces() const { return m_interfaces; }
  CreateFunction Creator() const { return m_create; }
  // A new instance through the create function, or null when there is none.
  QM_TObject* Create() const;

  // Test support: the number of GetClassObject calls so far, and the hook consulted by Initialize.
  static unsigned long GetClassObjectCalls();
  static void SetInitializeHook(InitializeHook hook);
  // Test support: empties the registry, so that the next GetClassObject of any name creates a
  // new class object. The old objects stay alive (unlisted) until the process ends, so pointers
  // to them stay valid.
  static void ForgetAllForTesting();

  // Read and written directly by the generated members: the set-up flag comes first (false at
  // creation), then the class-name text, which lives as long as the process.
  bool complete = false;
  const char* name = nullptr;

  QM_TClass(const QM_TClass&) = delete;
  QM_TClass& operator=(const QM_TClass&) = delete;

private:
  QM_TClass(bool isInterface, const char* name, unsigned size, const QM_TClass* superclass,
            CreateFunction create, InitializeFunction initialize);
  friend struct QM_TClassRegistry;

  std::string m_name;
  bool m_isInterface;
  unsigned m_size;
  const QM_TClass* m_superclass;
  CreateFunction m_create;
  InitializeFunction m_initialize;
  std::vector<const QM_TClass*> m_interfaces;
};
