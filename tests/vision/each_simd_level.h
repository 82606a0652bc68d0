#pragma once
// Tests that run once with each instruction set the vision engine has code for (a processor
// without one runs the next lower instead):
//
//   class FindPicRandom : public testing::EachSimdLevel {};
//   INSTANTIATE_TEST_SUITE_P(EachInstructionSet, FindPicRandom, testing::kSimdLevels,
//                            testing::SimdLevelName);

#include <gtest/gtest.h>

#include <string>

#include "vision/simd_level.h"

namespace orvo::vision::testing {

class EachSimdLevel : public ::testing::TestWithParam<SimdLevel> {
 protected:
  void SetUp() override { LimitSimdLevel(GetParam()); }
  void TearDown() override { LimitSimdLevel(SimdLevel::kAvx2); }
};

inline const auto kSimdLevels =
    ::testing::Values(SimdLevel::kPortable, SimdLevel::kSse2, SimdLevel::kAvx2);

inline std::string SimdLevelName(const ::testing::TestParamInfo<SimdLevel>& info) {
  static const char* const names[] = {"Portable", "Sse2", "Avx2"};
  return names[int(info.param)];
}

}  // namespace orvo::vision::testing
