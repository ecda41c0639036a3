#pragma once
// The library's entry function calls the middleware type library's initialisation through this
// pointer; tests replace it to count and to fail the calls.

namespace eventpostlib::detail {

using TypeLibraryInitializer = bool (*)();

// Answers the initialiser it replaces.
TypeLibraryInitializer SetTypeLibraryInitializer(TypeLibraryInitializer initializer);

} // namespace eventpostlib::detail
