// A window drawn on the processor sends the display only the bands of rows that changed.
#include "engine/render/software_render_device.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kW = 40, kH = 50;

TEST(ShownBandsTest, OnlyWhatDiffersFromTheShownPictureIsSent) {
    std::vector<uint32_t> frame(kW * kH, 0xFF000000u), shown;
    auto bands = SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, false);
    ASSERT_EQ(bands.size(), 4u) << "nothing shown yet: every band (of 16 rows)";
    EXPECT_EQ(bands.back().y1, kH);
    EXPECT_EQ(bands[0].x1, kW);
    EXPECT_TRUE(SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, false).empty()) << "a still picture sends nothing";

    frame[20 * kW + 7] = 0xFF0000FFu;
    frame[25 * kW + 30] = 0xFF00FF00u;
    frame[47 * kW + 0] = 0xFFFFFFFFu;
    bands = SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, false);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x0, 7);
    EXPECT_EQ(bands[0].x1, 31) << "from the first to the last changed column of rows 16-31";
    EXPECT_EQ(bands[0].y0, 16);
    EXPECT_EQ(bands[0].y1, 32);
    EXPECT_EQ(bands[1].x0, 0);
    EXPECT_EQ(bands[1].x1, 1);
    EXPECT_EQ(bands[1].y0, 32);
    EXPECT_EQ(bands[1].y1, 48) << "row 47 is in the band of rows 32-47";
    EXPECT_EQ(shown, frame);
    EXPECT_TRUE(SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, false).empty());

    EXPECT_EQ(SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, true).size(), 4u) << "asked for everything";
    std::vector<uint32_t> bigger(kW * (kH + 10), 0xFF000000u);
    EXPECT_EQ(SoftwareRenderDevice::ChangedBands(bigger, shown, kW, kH + 10, false).size(), 4u) << "a new size";
}

}  // namespace
