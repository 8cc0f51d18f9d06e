// The fade animation on injected ticks and the alpha scale of a shown image.

#include "model/fade_engine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// param is declared before engine, so it exists when the engine is built on it. The tests change
// f.param after construction and expect the engine to act on the new values.
struct Fixture {
    TFadeParam param;
    TFadeEngine engine{param};
    std::vector<int> applied;
    int fadeOvers = 0;
    Fixture() {
        // Apply records every alpha the engine shows, and OnFadeOver counts the turning points.
        engine.Apply = [this](int32_t a) { applied.push_back(a); };
        engine.OnFadeOver = [this] { ++fadeOvers; };
    }
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) engine.Tick();
    }
};
} // namespace

// With default settings, the alpha falls 10 per tick from 100 to 0 and rises back, 20 values in
// all. The last 10 ticks apply nothing, and only the turn at 0 counts as a fade-over.
TEST(FadeEngine, CirculateFadesOutTurnsOnceAndFadesBackIn) {
    Fixture f;
    f.engine.DoFadeCirculate(false);
    f.run(30);
    const std::vector<int> expected = {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_EQ(f.applied, expected);
    EXPECT_EQ(f.fadeOvers, 1);
    EXPECT_TRUE(f.engine.AtRest());
}

// With fading off, SetAlpha(0) takes effect at once, and a circulation started from 0 never
// reports a turn in 20 ticks.
TEST(FadeEngine, CirculateAtAlphaZeroNeverTurns) {
    Fixture f;
    f.engine.SetFade(false);
    f.engine.SetAlpha(0);
    f.engine.SetFade(true);
    f.engine.DoFadeCirculate(false);
    f.run(20);
    EXPECT_EQ(f.fadeOvers, 0);
}

// Falling uses FadeOutStep and rising uses FadeInStep. A step of 30 from 100 gives 70 and then 50
// instead of overshooting to 40, and a step of 0 or -5 moves one point per tick. Three extra ticks
// show that nothing is applied after landing.
TEST(FadeEngine, StepsLandOnTheTargetAndNeverStall) {
    const struct {
        int in, out, from, to;
        std::vector<int> applied;
    } rows[] = {
        {30, 30, 100, 50, {70, 50}},      // a long step lands on the target
        {10, 0, 100, 97, {99, 98, 97}},   // a step of 0 moves one point
        {-5, 10, 97, 100, {98, 99, 100}}, // a negative one too
    };
    for (const auto& r : rows) {
        Fixture f;
        f.param.FadeInStep = r.in;
        f.param.FadeOutStep = r.out;
        f.param.NormalAlpha = r.from;
        f.engine.ShowRestAlpha();
        // The value shown by ShowRestAlpha is discarded so only the fade steps are compared.
        f.applied.clear();
        f.engine.SetAlpha(r.to);
        f.run(int(r.applied.size()) + 3);
        EXPECT_EQ(f.applied, r.applied);
        EXPECT_EQ(f.param.FadeInStep, r.in);  // stored as given
        EXPECT_EQ(f.fadeOvers, 0);
    }
}

// The resting alpha is clamped to 0..100 when shown, so 150 shows as 100 and -5 as 0, while
// NormalAlpha keeps the value given. SetAlpha clamps the same way.
TEST(FadeEngine, RestAlphaAndSetAlphaClamp) {
    const struct {
        int normal, shown;
    } rows[] = {{150, 100}, {-5, 0}, {40, 40}};
    for (const auto& r : rows) {
        Fixture f;
        f.param.NormalAlpha = r.normal;
        f.engine.ShowRestAlpha();
        EXPECT_EQ(f.applied, std::vector<int>{r.shown});
        EXPECT_EQ(f.param.NormalAlpha, r.normal);
        EXPECT_FALSE(f.engine.Tick());  // at rest: no spurious turning point
        EXPECT_EQ(f.fadeOvers, 0);
    }
    Fixture f;
    f.engine.SetAlpha(250);
    EXPECT_EQ(f.engine.Alpha(), 100);
    f.engine.SetFade(false);
    f.engine.SetAlpha(-3);
    EXPECT_EQ(f.engine.Alpha(), 0);
    EXPECT_EQ(f.applied.back(), 0);  // at once without fading
    EXPECT_FALSE(f.engine.Tick());
}

// Each pixel's alpha is scaled by the percentage and truncated, so 255 * 33 / 100 = 84.15 gives
// 84. A percentage of 150 acts as 100, and -5 acts as 0.
TEST(FadeEngine, AlphaBlendTruncatesAndClamps) {
    QImage src(3, 1, QImage::Format_ARGB32);
    src.setPixel(0, 0, qRgba(10, 20, 30, 255));
    src.setPixel(1, 0, qRgba(1, 2, 3, 199));
    src.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const QImage half = ApplyAlphaBlend(src, 33);
    EXPECT_EQ(qAlpha(half.pixel(0, 0)), 84);  // 255 * 33 / 100 = 84.15
    EXPECT_EQ(qAlpha(half.pixel(1, 0)), 65);  // 65.67
    EXPECT_EQ(qRed(half.pixel(1, 0)), 1);     // colours untouched
    EXPECT_EQ(ApplyAlphaBlend(src, 150), ApplyAlphaBlend(src, 100));
    EXPECT_EQ(qAlpha(ApplyAlphaBlend(src, -5).pixel(0, 0)), 0);
}
