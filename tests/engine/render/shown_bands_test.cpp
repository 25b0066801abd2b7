// A window drawn on the processor sends the display only the bands of rows that changed, looking
// only where the frame's draws went, and writes them straight into the window's pixels in the
// window's own layout.
#include "engine/render/software_render_device.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kW = 40, kH = 50;

std::vector<PixelBox> Changed(const std::vector<uint32_t>& frame, std::vector<uint32_t>& shown, bool everything = false,
                              const DirtyTiles* touched = nullptr) {
    shown.resize(frame.size());
    return SoftwareRenderDevice::ShowChanges(frame.data(), kW, kH, {shown.data(), kW, false}, everything, touched);
}

TEST(ShownBandsTest, OnlyWhatDiffersFromTheShownPictureIsSent) {
    static_assert(SoftwareRenderDevice::kBandRows == 16);
    std::vector<uint32_t> frame(kW * kH, 0xFF000000u), shown;
    auto bands = Changed(frame, shown, true);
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
    frame[kW * kH - 1] = 0xFF123456u;  // the last pixel, past the last group of four
    bands = Changed(frame, shown);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x0, kW - 1);
    EXPECT_EQ(bands[0].x1, kW);
}

TEST(ShownBandsTest, OnlyTheColumnsTheDrawsTouchedAreCompared) {
    std::vector<uint32_t> frame(kW * kH, 0xFF000000u), shown;
    Changed(frame, shown, true);
    frame[2 * kW + 5] = 0xFF0000FFu;    // band 0, inside what was touched
    frame[3 * kW + 35] = 0xFF0000FFu;   // band 0, in a tile outside it
    frame[40 * kW + 10] = 0xFF0000FFu;  // band 2, which nothing touched
    frame[10 * kW + 12] = 0xFF0000FFu;  // in a touched tile, below what was touched in it
    DirtyTiles touched;
    touched.Resize(kW, kH);
    touched.Clear();
    touched.Mark({0, 2, 20, 5});  // rows 2-4 of the tiles of columns 0-15 and 16-31
    const auto bands = Changed(frame, shown, false, &touched);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x0, 5);
    EXPECT_EQ(bands[0].x1, 6);
    EXPECT_EQ(Changed(frame, shown).size(), 2u) << "a look at everything finds the rest";
    EXPECT_EQ(Changed(frame, shown, true, &touched).size(), 4u) << "a window that lost its picture gets all of it";
}

// A window surface of 0xAARRGGBB pixels whose rows are longer than the picture.
TEST(ShownBandsTest, WritesTheWindowsLayoutAndLeavesItsRowEndsAlone) {
    constexpr int kPitch = kW + 3;
    constexpr uint32_t kPadding = 0x5A5A5A5Au;
    std::vector<uint32_t> frame(kW * kH), window(static_cast<size_t>(kPitch) * kH, kPadding);
    for (int i = 0; i < kW * kH; ++i) frame[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    const SoftwareRenderDevice::ShownPicture shown{window.data(), kPitch, true};
    EXPECT_EQ(SoftwareRenderDevice::ShowChanges(frame.data(), kW, kH, shown, true, nullptr).size(), 4u);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kPitch; ++x) {
            const uint32_t got = window[static_cast<size_t>(y) * kPitch + x];
            if (x >= kW) {
                EXPECT_EQ(got, kPadding) << x << "," << y;
                continue;
            }
            const uint32_t p = frame[static_cast<size_t>(y) * kW + x];
            const uint32_t expected = (p & 0xFF00FF00u) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
            ASSERT_EQ(got, expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(SoftwareRenderDevice::ShowChanges(frame.data(), kW, kH, shown, false, nullptr).empty())
        << "compared in the window's layout, the same frame has no changes";
    frame[33 * kW + 21] ^= 0x000000FFu;  // red only
    const auto bands = SoftwareRenderDevice::ShowChanges(frame.data(), kW, kH, shown, false, nullptr);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].x0, 21);
    EXPECT_EQ(bands[0].x1, 22);
    EXPECT_EQ(bands[0].y0, 32);
}

}  // namespace
