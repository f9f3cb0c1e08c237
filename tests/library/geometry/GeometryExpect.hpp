#pragma once

#include "library/geometry/QVVector2.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <type_traits>

// Geometric comparison for tests: passes when areNear(actual, expected, tolerance) holds for the
// type, and otherwise prints both values and the tolerance. Without a tolerance, the type's own
// (the point tolerance for points).
template <typename T>
::testing::AssertionResult near(const T& actual, const std::type_identity_t<T>& expected, double tolerance)
{
    if (areNear(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << actual << " is not within " << tolerance << " of " << expected;
    return ::testing::AssertionFailure() << text.str();
}

template <typename T>
::testing::AssertionResult near(const T& actual, const std::type_identity_t<T>& expected)
{
    if (areNear(actual, expected))
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << actual << " is not within the type's tolerance of " << expected;
    return ::testing::AssertionFailure() << text.str();
}

