// The ordered undo list: last first, appended lists keep their order, destruction ignores failures.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "vul_common/finalizer_list.h"

namespace {

TEST(FinalizerList, RunsLastFirstAndEmptiesItself) {
  // Declared before the lists, because their steps write to it by reference.
  std::string order;
  vul::FinalizerList list;
  list.Add([&] { order += "a"; });
  list.Add([&] { order += "b"; });
  vul::FinalizerList other;
  other.Add([&] { order += "c"; });
  other.Add([&] { order += "d"; });
  // The list now holds a, b, c, d and runs backwards. The other list is left empty, so its steps
  // cannot run twice.
  list.Append(other);
  EXPECT_TRUE(other.Empty());
  EXPECT_EQ(list.Size(), 4u);
  list.Run();
  EXPECT_EQ(order, "dcba");
  EXPECT_TRUE(list.Empty());
  list.Run();
  EXPECT_EQ(order, "dcba");
}

TEST(FinalizerList, RunLetsAFailurePassAndDoesNotRepeatTheFailedStep) {
  std::string order;
  {
    // The inner block ends the list's life before the last check.
    vul::FinalizerList list;
    list.Add([&] { order += "a"; });
    list.Add([&] {
      order += "b";
      throw std::runtime_error("undo failed");
    });
    list.Add([&] { order += "c"; });
    // "c" ran, and "b" left the list although it threw, so only "a" remains.
    EXPECT_THROW(list.Run(), std::runtime_error);
    EXPECT_EQ(order, "cb");
    EXPECT_EQ(list.Size(), 1u);
  }
  // The destruction ran what was left.
  EXPECT_EQ(order, "cba");
}

TEST(FinalizerList, DestructionRunsEveryStepDespiteFailures) {
  std::string order;
  {
    vul::FinalizerList list;
    list.Add([&] { order += "a"; });
    // Adds nothing to the text; "ca" therefore shows that the walk went on past the failure.
    list.Add([&] { throw std::runtime_error("ignored"); });
    list.Add([&] { order += "c"; });
  }
  EXPECT_EQ(order, "ca");
}

}  // namespace
