// Every kind stored through its control: what a control writes back for an
// untouched object is what the object held, and values a control shows
// differently from how they are stored (a password's mask, the far ends of a
// number, a signed cursor) come back as they were.

#include "model/kind_block.h"
#include "model/kinds/image.h"
#include "model/kinds/text_entry.h"
#include "tests/controls/control_fixture.h"

#include <gtest/gtest.h>
#include <climits>
#include <functional>

namespace {
QByteArray blockBytes(const TKindBlock& block) {
    TMemoryStream s;
    EXPECT_TRUE(block.SaveToStream(s));
    return s.Bytes();
}
} // namespace

class ControlRoundTrips : public ControlTest {
protected:
    // The block's bytes after the object has been read with its control and
    // stored again through it.
    QByteArray throughControl(TObjectType kind, const TKindBlock& block) {
        auto object = Load(kind, block);
        TWidgetObjectHost host(&page, {});
        TMemoryStream s;
        EXPECT_TRUE(host.SaveObjectBlock(*object, s));
        return s.Bytes();
    }
};

TEST_F(ControlRoundTrips, EveryKindStoresWhatItWasGivenThroughItsControl) {
    TestDialogs().AllowAny();
    int kinds = 0;
    for (int k = 0; k < kObjectTypeCount; ++k) {
        const auto kind = static_cast<TObjectType>(k);
        // a tab sheet lives only in a notebook (the notebook's tests store it)
        if (kind == otTabSheet) continue;
        auto block = CreateKindBlock(kind);
        if (!block) continue;
        SCOPED_TRACE(ObjectTypeName(kind).toStdString());
        ++kinds;
        // states a control always shows differently from a new block: a
        // spin edit's text is its value, a picker set to now shows the time
        // it was read
        if (auto* spin = dynamic_cast<TZxSpinEditBlock*>(block.get())) spin->Text = QStringLiteral("0");
        if (auto* picker = dynamic_cast<TZxDateTimePickerBlock*>(block.get())) picker->SetNow = false;
        EXPECT_EQ(throughControl(kind, *block), blockBytes(*block));
    }
    EXPECT_EQ(kinds, kObjectTypeCount - 1);
}

TEST_F(ControlRoundTrips, MaskedEmptyAndExtremeValuesComeBack) {
    struct Case {
        const char* what;
        TObjectType kind;
        std::function<void(TKindBlock&)> set;
    };
    const auto textBox = [](auto* b, uint16_t passwordChar, const QString& text) {
        b->PasswordChar = passwordChar;
        b->Text = text;
    };
    const auto spin = [](int32_t value, int32_t lo, int32_t hi, uint16_t passwordChar) {
        return [=](TKindBlock& k) {
            auto& b = static_cast<TZxSpinEditBlock&>(k);
            b.Value = value;
            b.MinValue = lo;
            b.MaxValue = hi;
            b.Text = QString::number(value);
            b.PasswordChar = passwordChar;
        };
    };
    const Case cases[] = {
        {"edit with a password", otEdit, [&](TKindBlock& k) { textBox(static_cast<TZxEditBlock*>(&k), u'*', QStringLiteral("secret")); }},
        {"empty edit with a password", otEdit, [&](TKindBlock& k) { textBox(static_cast<TZxEditBlock*>(&k), 0x2022, QString()); }},
        {"mask edit with a password", otMaskEdit,
         [&](TKindBlock& k) { textBox(static_cast<TZxMaskEditBlock*>(&k), u'#', QStringLiteral("abc")); }},
        {"spin edit with a password", otSpinEdit, spin(42, 0, 100, 0x2022)},
        {"spin edit at the lowest value", otSpinEdit, spin(INT_MIN, 0, 0, 0)},
        {"spin edit at the highest value", otSpinEdit, spin(INT_MAX, 0, 0, u'*')},
        {"spin edit outside its bounds", otSpinEdit, spin(-5, 1, 10, 0)},
        {"image button with a negative cursor", otImageButton,
         [](TKindBlock& k) { static_cast<TZxImageButtonBlock&>(k).Cursor = -21; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = CreateKindBlock(c.kind);
        c.set(*block);
        auto object = Load(c.kind, *block);
        if (c.kind == otImageButton) object->Cursor = -21;  // the button shows the record's cursor
        TWidgetObjectHost host(&page, {});
        TMemoryStream s;
        ASSERT_TRUE(host.SaveObjectBlock(*object, s));
        EXPECT_EQ(s.Bytes(), blockBytes(*block));
    }
}

// Every kind's control is made here, the media ones too: the web engine's own
// library frees some objects with a size other than the one it allocated them
// with, and it, the sound server's client, the font cache and the PDF view's
// kinetic scroller keep some objects until the process ends.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libpulse.so\nleak:libfontconfig.so\nleak:QScroller::grabGesture\nleak:libQt6Pdf.so\n";
}
