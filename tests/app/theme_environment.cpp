// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/stylemanager.h"

#include <gtest/gtest.h>

namespace {

// The window is tested with the theme the program applies at start-up: margins and
// borders of the controls come from it.
class ThemeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(platform::StyleManager::TrySetStyle(QStringLiteral("Aqua Light Slate")));
    }
};

[[maybe_unused]] ::testing::Environment* const theme =
    ::testing::AddGlobalTestEnvironment(new ThemeEnvironment);

} // namespace
