#pragma once
// The start-up registration of the middleware classes that the program compiles. Each function
// registers its classes once, in an order in which every class follows its superclass and its
// interfaces, and initialises each; the first failure stops the run and answers false, and a
// later call starts again from the first class. After a complete run every call answers true at
// once, without touching the registry.

// The middleware's interfaces, value types and the 120 exception classes (173 classes).
extern "C" bool __QM_INITIALIZATION_FUNCTION_qmtypes__();
// The ticket interface and the twelve ticket types.
extern "C" bool __QM_INITIALIZATION_FUNCTION_Ticket__();

class QM_TClass;

namespace QMRegistration {

using ClassObjectFunction = QM_TClass* (*)();

// The steps of the two functions, in order; for tests and documentation.
const ClassObjectFunction* TypesSteps(unsigned& count);
const ClassObjectFunction* TicketSteps(unsigned& count);

} // namespace QMRegistration
