// AutoSize on the text boxes (their height follows the font) and on the
// fading label and text (their size follows the text).

#include "controls/data_aware_controls.h"
#include "controls/fading_controls.h"
#include "controls/text_entry_controls.h"
#include "model/aa_text.h"
#include "model/kinds/data_controls.h"
#include "model/kinds/fading.h"
#include "model/kinds/text_entry.h"
#include "tests/controls/control_fixture.h"

#include <functional>

namespace {
// A 24-point font makes an autosized box clearly taller than the 12-pixel height it is loaded
// with.
TFont bigFont() {
    TFont f;
    f.Size = 24;
    return f;
}
} // namespace

class AutoSize : public ControlTest {
protected:
    // The control's size once the page shows it.
    QSize Shown(TZxObject& object) {
        // The page is resized and shown first so that layout and AutoSize have acted before the
        // size is read; the control is assumed to be a QWidget.
        page.resize(400, 400);
        page.show();
        return qobject_cast<QWidget*>(object.ObjectControl.data())->size();
    }
};

TEST_F(AutoSize, TextBoxesAreAsTallAsTheirFont) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TKindBlock>(bool)> block;
    };
    // textBox copies a block kind into a maker; the maker is mutable because it sets Font and
    // AutoSize on its own copy before cloning, and each call returns a new clone.
    const auto textBox = [](auto block) {
        return [block](bool autoSize) mutable -> std::unique_ptr<TKindBlock> {
            block.Font = bigFont();
            block.AutoSize = autoSize;
            return block.Clone();
        };
    };
    const std::vector<Case> cases = {{"edit", textBox(TZxEditBlock{})},
                                     {"mask edit", textBox(TZxMaskEditBlock{})},
                                     {"spin edit", textBox(TZxSpinEditBlock{})},
                                     {"DB edit", textBox(TZxDBEditBlock{})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool autoSize : {true, false}) {
            const auto block = c.block(autoSize);
            // The requested height of 12 is below what the font needs, while the width of 120 must
            // hold whether or not AutoSize is on.
            auto object = Load(block->ObjectType(), *block, {10, 20, 120, 12});
            auto* w = qobject_cast<QWidget*>(object->ObjectControl.data());
            ASSERT_NE(w, nullptr);
            const QSize shown = Shown(*object);
            EXPECT_EQ(shown.width(), 120);
            if (autoSize) {
                // taller than the 24-point font, as the box itself asks
                EXPECT_EQ(shown.height(), w->sizeHint().height());
                EXPECT_GT(shown.height(), 30);
                // and it stays so when the page places it anew
                w->setGeometry(10, 20, 150, 200);
                EXPECT_EQ(w->size(), QSize(150, shown.height()));
            } else {
                EXPECT_EQ(shown.height(), 12);
            }
            // Each control is deleted after its run, which also takes it off the page before the
            // next Load.
            delete object->ObjectControl.data();
        }
    }
}

TEST_F(AutoSize, TheFadingLabelAndTextFollowTheirText) {
    const QString caption = QStringLiteral("AutoSize follows the caption");
    for (bool autoSize : {true, false}) {
        SCOPED_TRACE(autoSize);
        TZxLabelBlock label;
        label.Caption = caption;
        label.AutoSize = autoSize;
        auto object = Load(otLabel, label, {10, 20, 40, 15});
        auto& control = ControlOf<TZxLabel>(*object);
        // A width of 1 << 20 measures the caption unwrapped, on one line.
        const QSize whole = MeasureAAText(1 << 20, {caption}, label.Font, {});
        EXPECT_GT(whole.width(), 40);
        EXPECT_EQ(Shown(*object), autoSize ? whole : QSize(40, 15));
        // a new caption sizes it again
        control.SetCaption(QStringLiteral("Hi"));
        if (autoSize) {
            EXPECT_LT(control.width(), whole.width());
        }
        delete object->ObjectControl.data();

        TZxTextBlock text;
        text.Lines = {caption, caption, caption};
        text.AutoSize = autoSize;
        object = Load(otText, text, {10, 20, 100, 15});
        auto& shownText = ControlOf<TZxText>(*object);
        TAATextLayout wrapped;
        wrapped.WordWrap = true;
        // The same three lines measured wrapped at the control's width of 100 give the height an
        // autosized text must take.
        const int tall = MeasureAAText(100, text.Lines, text.Font, wrapped).height();
        // three lines that each wrap at least once
        EXPECT_GT(tall, 6 * QFontMetrics(text.Font.ToQFont()).height() - 6);
        EXPECT_EQ(Shown(*object), QSize(100, autoSize ? tall : 15));
        // the height follows a new width
        shownText.resize(300, 15);
        if (autoSize) {
            EXPECT_EQ(shownText.height(), MeasureAAText(300, text.Lines, text.Font, wrapped).height());
            EXPECT_LT(shownText.height(), tall);
        }
        delete object->ObjectControl.data();
    }
}
