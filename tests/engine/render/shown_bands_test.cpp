// A window drawn on the processor sends the display only the bands of rows that changed, looking
// only where the frame's draws went.
#include "engine/render/software_render_device.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kW = 40, kH = 50;
using Bands = std::vector<SoftwareRenderDevice::Span>;

std::vector<PixelBox> Changed(const std::vector<uint32_t>& frame, std::vector<uint32_t>& shown,
                              const Bands* touched = nullptr) {
    return SoftwareRenderDevice::ChangedBands(frame, shown, kW, kH, touched);
}

TEST(ShownBandsTest, OnlyWhatDiffersFromTheShownPictureIsSent) {
    static_assert(SoftwareRenderDevice::kBandRows == 16);
    std::vector<uint32_t> frame(kW * kH, 0xFF000000u), shown;
    auto bands = Changed(frame, shown);
    ASSERT_EQ(bands.size(), 4u) << "nothing shown yet: every band";
    EXPECT_EQ(bands.back().y1, kH) << "the last band is cut at the picture's edge";
    EXPECT_EQ(bands[0].x1, kW);
    EXPECT_TRUE(Changed(frame, shown).empty()) << "a still picture sends nothing";

    frame[20 * kW + 7] = 0xFF0000FFu;
    frame[25 * kW + 30] = 0xFF00FF00u;
    frame[47 * kW + 0] = 0xFFFFFFFFu;
    bands = Changed(frame, shown);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x0, 7);
    EXPECT_EQ(bands[0].x1, 31) << "from the first to the last changed column of rows 16-31";
    EXPECT_EQ(bands[0].y0, 16);
    EXPECT_EQ(bands[0].y1, 32);
    EXPECT_EQ(bands[1].x0, 0);
    EXPECT_EQ(bands[1].x1, 1);
    EXPECT_EQ(bands[1].y0, 32) << "row 47 is in the band of rows 32-47";
    EXPECT_EQ(bands[1].y1, 48);
    EXPECT_EQ(shown, frame);

    std::vector<uint32_t> bigger(kW * (kH + 10), 0xFF000000u);
    EXPECT_EQ(SoftwareRenderDevice::ChangedBands(bigger, shown, kW, kH + 10, nullptr).size(), 4u) << "a new size";
}

TEST(ShownBandsTest, OnlyTheColumnsTheDrawsTouchedAreCompared) {
    std::vector<uint32_t> frame(kW * kH, 0xFF000000u), shown;
    Changed(frame, shown);
    frame[2 * kW + 5] = 0xFF0000FFu;    // band 0, inside what was touched
    frame[3 * kW + 30] = 0xFF0000FFu;   // band 0, outside it
    frame[40 * kW + 10] = 0xFF0000FFu;  // band 2, which nothing touched
    const Bands touched = {{0, 20}, {kW, 0}, {kW, 0}, {kW, 0}};
    const auto bands = Changed(frame, shown, &touched);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x0, 5);
    EXPECT_EQ(bands[0].x1, 6);
    EXPECT_EQ(Changed(frame, shown).size(), 2u) << "a look at everything finds the rest";
}

}  // namespace
