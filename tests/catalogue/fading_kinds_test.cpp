// Methods of the fading kinds, called through ExecuteMethod on live controls.

#include "catalogue/fading_kinds.h"
#include "controls/fading_controls.h"
#include "model/kinds/fading.h"
#include "tests/catalogue/control_methods_fixture.h"

#include <gtest/gtest.h>

// Uses ControlMethodsTest unchanged; its Load, Call, CallOn, Value and vars supply the live
// controls and the variables the calls read and write.
class FadingMethods : public ControlMethodsTest {};

TEST_F(FadingMethods, ListsAndRows) {
    QStringList list;
    GetMethodNames(otNote, list, false, false);
    // Only the first four names and the total of 8 are fixed for the note kind.
    EXPECT_EQ(list.mid(0, 4), QStringList({"SetText", "GetText", "SetAlpha", "GetAlpha"}));
    EXPECT_EQ(list.size(), 8);
    list.clear();
    GetMethodNames(otLabel, list, false, true);
    EXPECT_EQ(list.mid(0, 2), QStringList({"SetCaption", "GetCaption"}));
    QStringList rows;
    GetMethodArguments(rows, otFadeButton, QStringLiteral("GetAlpha"), false);
    EXPECT_EQ(rows, QStringList({"vor:~i83~~FadeButton", "vior:~~Alpha"}));
}

// Alpha is held to 0..100: setting 250 reads back 100 and -4 reads back 0; the text kind reads
// back "Hi" with a trailing line break.
TEST_F(FadingMethods, AlphaAndTextOfEveryKind) {
    const struct {
        TObjectType kind;
        const char* set;
        const char* get;
        const char* shown;  // what Get gives after setting "Hi"
    } rows[] = {
        {otFadeButton, "SetCaption", "GetCaption", "Hi"}, {otLabel, "SetCaption", "GetCaption", "Hi"},
        {otText, "SetText", "GetText", "Hi\r\n"},        {otShape, "SetText", "GetText", "Hi"},
        {otBalloon, "SetText", "GetText", "Hi"},         {otNote, "SetText", "GetText", "Hi"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(ObjectTypeName(r.kind).toStdString());
        auto block = CreateKindBlock(r.kind);
        // fading off: every change lands at once
        if (auto* b = dynamic_cast<TZxLabelBlock*>(block.get())) b->FadeParam.Fade = false;
        if (auto* b = dynamic_cast<TZxTextBlock*>(block.get())) b->FadeParam.Fade = false;
        if (auto* b = dynamic_cast<TZxFadeButtonBlock*>(block.get())) b->FadeParam.Fade = false;
        if (auto* b = dynamic_cast<TZxShapeBlock*>(block.get())) b->FadeParam.Fade = false;
        if (auto* b = dynamic_cast<TZxBalloonBlock*>(block.get())) b->FadeParam.Fade = false;
        if (auto* b = dynamic_cast<TZxNoteBlock*>(block.get())) b->FadeParam.Fade = false;
        auto object = Load(r.kind, *block);
        // Call is expected to return false for each call here, including the ones that change
        // nothing.
        EXPECT_FALSE(Call(*object, r.set, {"Hi"}));
        // Preset so that a Get with a "~" slot can be seen to write nothing.
        vars["s"]->StringValue = "untouched";
        EXPECT_FALSE(Call(*object, r.get, {"~"}));  // omitted: nothing written
        EXPECT_EQ(Value("s"), "untouched");
        EXPECT_FALSE(Call(*object, r.get, {"@s"}));
        EXPECT_EQ(Value("s"), r.shown);
        EXPECT_FALSE(Call(*object, "SetAlpha", {"250"}));
        EXPECT_FALSE(Call(*object, "GetAlpha", {"@n"}));
        EXPECT_EQ(Value("n"), "100");
        EXPECT_FALSE(Call(*object, "SetAlpha", {"-4"}));
        EXPECT_FALSE(Call(*object, "GetAlpha", {"@n"}));
        EXPECT_EQ(Value("n"), "0");
        // a web page or a receiver of another kind: nothing happens
        EXPECT_FALSE(Call(*object, "SetAlpha", {"70"}, true));
        EXPECT_FALSE(CallOn(r.kind == otNote ? otShape : otNote, object->ObjectControl.data(), "SetAlpha", {"70"}));
        EXPECT_FALSE(Call(*object, "GetAlpha", {"@n"}));
        EXPECT_EQ(Value("n"), "0");
    }
}

TEST_F(FadingMethods, CaptionChangesWaitForTheTurningPointOfTheFade) {
    auto object = Load(otShape, TZxShapeBlock());
    auto& shape = ControlOf<TZxShape>(*object);
    // A default shape block fades, so the new text waits instead of replacing the caption.
    EXPECT_FALSE(Call(*object, "SetText", {"Later"}));
    EXPECT_EQ(shape.Caption(), "");  // the old caption shows while fading out
    int turns = 0;
    shape.OnFadeOver = [&](QWidget*) { ++turns; };
    // Ten ticks bring the alpha to 0 while the old caption is still shown.
    for (int i = 0; i < 10; ++i) shape.Engine.Tick();
    EXPECT_EQ(shape.AlphaBlend(), 0);
    EXPECT_EQ(shape.Caption(), "");
    // the turning point is raised once; the page form puts the caption in place
    shape.Engine.Tick();
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(shape.Pending.ShowText);
    EXPECT_EQ(shape.Pending.ShowTextString, "Later");

    // a label whose alpha is at 0 takes the caption at once
    TZxLabelBlock label;
    // With the alpha already at 0 there is nothing to fade out, so the label takes the new caption
    // at once.
    label.FadeParam.NormalAlpha = 0;
    auto lo = Load(otLabel, label);
    EXPECT_FALSE(Call(*lo, "SetCaption", {"Now"}));
    EXPECT_EQ(ControlOf<TZxLabel>(*lo).Caption(), "Now");
}
