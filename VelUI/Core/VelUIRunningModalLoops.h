#pragma once
// The application-modal loops that run, each for its window. Main thread only.

namespace VelUI {

class VelUIWindow;

// Asks every loop running for the window that was not asked to end since it started to end;
// answers whether there was one: the window goes without an answer.
bool QuitUnansweredModalLoops(const VelUIWindow* window);

} // namespace VelUI
