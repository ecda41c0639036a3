#pragma once
// Registers the query filters DB_TFilter and DB_TFilterSet with the middleware's class registry,
// each with the packable interface, and initialises them. After a success every later call
// answers true at once; after a failure the next call tries again.
extern "C" bool __QM_INITIALIZATION_FUNCTION_bsclientplugin__();
