#include "app/shell/views/QtMainExecutor.h"
#include "app/testkit/XvfbSession.h"

#include <gtest/gtest.h>

#include <chrono>

namespace orv {
namespace {

TEST(QtMainExecutorTest, ADelayAlreadyPastRunsAtOnce) {
  testing::XvfbSession::ensure();
  QtMainExecutor main(qApp);
  std::vector<int> ran;
  main.postAfter(std::chrono::milliseconds(-5), [&] { ran.push_back(1); });
  main.postAfter(std::chrono::milliseconds(0), [&] { ran.push_back(2); });
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return ran.size() == 2; }, 1000));
}

} // namespace
} // namespace orv
