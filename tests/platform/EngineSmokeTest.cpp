/*
 * Checks that an engine can be built and stepped once.
 */
#include <gtest/gtest.h>
#include "platform/Engine.h"
using namespace slicefall;
TEST(Smoke, Builds) { Engine e; e.Step(1/60.f); SUCCEED(); }
