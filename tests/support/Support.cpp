// Test support lives in headers; this file gives the library a body.
#include "support/EngineTest.h"
