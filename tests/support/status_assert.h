// Asserting on a Status or a Result so that a failure shows its reason:
//
//     ASSERT_TRUE(Succeeded(SetField(*component, "speed", 2.5)));
#pragma once

#include "engine/base/status.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult Succeeded(const engine::Status& status) {
    if (status) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << status.error();
}

template <class T>
::testing::AssertionResult Succeeded(const engine::Result<T>& result) {
    return Succeeded(result.status());
}
