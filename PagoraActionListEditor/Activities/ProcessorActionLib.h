#pragma once
// Registers the 72 processor activity kinds with the activity framework, each once, in their
// fixed order. Called once at start-up; later calls do nothing.
void ProcessorActionLibInitialize();
