#include "FrequencyAxis.h"

#include "RasterCanvas.h"

#include <gtest/gtest.h>

using station::DrawFrequencyAxis;
using station_test::RasterCanvas;

namespace {

std::vector<double> Ramp(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = 100.0 + i;
    return v;
}

} // namespace

TEST(FrequencyAxis, TicksLabelsTitleNameAndCaption) {
    RasterCanvas c(900, 200);
    std::string caption;
    // 16 steps of 45.9375 px: every tick has room for its label (36 + 5 px).
    DrawFrequencyAxis(c, 100, 50, 785, Ramp(1001), 1000, "C:\\Data\\OVS_1.prn",
                      [&](const std::string& text) { caption = text; }, 412);
    EXPECT_EQ(caption, "Intensity of C:\\Data\\OVS_1.prn");
    ASSERT_EQ(c.texts.size(), 19u);
    // The first tick shows element 1, tick i element (last - 1) * i / 16.
    EXPECT_EQ(c.texts[0].text, " 101.00");
    EXPECT_EQ(c.texts[0].x, 50 - 18);
    EXPECT_EQ(c.texts[0].y, 111);
    EXPECT_EQ(c.texts[8].text, " 599.00"); // 999 * 8 / 16 = 499
    EXPECT_EQ(c.texts[8].x, 399);          // trunc(50 + 8 * 45.9375 - 18)
    EXPECT_EQ(c.texts[16].text, "1099.00");
    EXPECT_EQ(c.texts[17].text, "Frequency [MHz]");
    EXPECT_EQ(c.texts[17].x, 417 - 45);
    EXPECT_EQ(c.texts[17].y, 100 + 9 + 13);
    // The name over the plot in size 9, centred on the given x.
    EXPECT_EQ(c.texts[18].text, "File->OVS_1.prn");
    EXPECT_EQ(c.texts[18].fontSize, 9);
    EXPECT_EQ(c.texts[18].x, 412 - 105 / 2 + 5);
    EXPECT_EQ(c.texts[18].y, 2);
    // A labelled tick runs from y to y + 8 in gray.
    for (int y = 100; y <= 108; ++y)
        EXPECT_EQ(c.Pixel(95, y), station::kGray) << y; // trunc(50 + 45.9375)
    EXPECT_NE(c.Pixel(95, 109), station::kGray);
}

TEST(FrequencyAxis, CrowdedLabelsAreLeftOutAndTheirShortTicksStay) {
    RasterCanvas c(400, 100);
    DrawFrequencyAxis(c, 20, 10, 330, Ramp(100), 99, "a.prn", nullptr, 100);
    // 20 px a step: a label needs more than 41 px after the last one.
    std::vector<int> xs;
    for (const auto& t : c.texts)
        if (t.y == 31) xs.push_back(t.x + 18);
    EXPECT_EQ(xs, (std::vector<int>{10, 70, 130, 190, 250, 310}));
    EXPECT_EQ(c.Pixel(30, 24), station::kGray);
    EXPECT_NE(c.Pixel(30, 26), station::kGray);
    EXPECT_EQ(c.Pixel(70, 28), station::kGray);
}

TEST(FrequencyAxis, ACountBeyondTheArrayReadsNoFurther) {
    RasterCanvas c(400, 100);
    DrawFrequencyAxis(c, 20, 10, 330, Ramp(2), 5000, "a.prn", nullptr, 100);
    EXPECT_EQ(c.texts.back().text, "File->a.prn");
    EXPECT_EQ(c.texts[0].text, " 101.00");
    EXPECT_EQ(c.texts[1].text, "   0.00");
}
