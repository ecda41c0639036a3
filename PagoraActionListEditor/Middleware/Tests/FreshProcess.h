#pragma once
// Runs a check in a freshly started copy of the test program, so the class registry and the
// registration flags start empty whatever ran before in this process. The body reports a
// failure with FailFreshCheck.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

inline void FailFreshCheck(const char* what)
{
  std::fprintf(stderr, "failed: %s\n", what);
  std::exit(1);
}

inline void CheckFresh(bool condition, const char* what)
{
  if (!condition)
    FailFreshCheck(what);
}

inline void RunInFreshProcess(void (*body)())
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT({ body(); std::exit(0); }, testing::ExitedWithCode(0), "");
}
