#include "model/time_text.h"

#include <gtest/gtest.h>

namespace olv::model {
namespace {

TEST(TimeTextTest, UsesTheUsersSeparators) {
    const platform::LocalTime t{2024, 7, 3, 15, 42, 10};
    EXPECT_EQ(DateTimeText(t, {}), "03/07/2024 15:42:10");
    EXPECT_EQ(DateTimeText(t, {'-', '.', ',', '.'}), "03-07-2024 15.42.10");
    EXPECT_EQ(CompactStamp(t), "240703154210");
}

TEST(TimeTextTest, ElapsedHoursWrapAtADay) {
    EXPECT_EQ(ElapsedText(0, {}), "00:00:00");
    EXPECT_EQ(ElapsedText(3661, {}), "01:01:01");
    EXPECT_EQ(ElapsedText(25 * 3600, {}), "01:00:00");
}

} // namespace
} // namespace olv::model
