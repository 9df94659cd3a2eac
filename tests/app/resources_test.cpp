/*
 * Looks up one known string, then an id that no resource has, for which each getter gives an empty
 * result.
 */
#include "app/resources.h"

#include <gtest/gtest.h>

TEST(BuiltinResources, CarriesTheCompatibilityTag) {
    EXPECT_EQ(resources().String(181), "first");
    EXPECT_TRUE(resources().String(99999).isEmpty());
    EXPECT_FALSE(resources().Menu(99999).has_value());
    EXPECT_TRUE(resources().Accelerators(99999).empty());
    EXPECT_TRUE(resources().DialogText(99999, 0).isEmpty());
    EXPECT_TRUE(resources().Bitmap(99999).isNull());
}
