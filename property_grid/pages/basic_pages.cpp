// The pages of the basic display and command kinds: standard button, image
// button, image, simple text, memo, rich text and bevel.

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "controls/text_button_controls.h"
#include "model/globals.h"
#include "model/kinds/image.h"
#include "model/kinds/text_button.h"

#include <QtWidgets/QTextEdit>

// Each row is bound to a member of the block type B. TabStop alone passes TRepaint::No.
void ShowStandardButtonProperties(TKindPage& page) {
    using B = TZxStandardButtonBlock;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Bool<B>(QStringLiteral("Default"), &B::Default));
    page.Add(page.Bool<B>(QStringLiteral("Cancel"), &B::Cancel));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop, TRepaint::No));
    page.Add(page.Bool<B>(QStringLiteral("WordWrap"), &B::WordWrap));
}

namespace {
// A font row whose change also shows the new font's colour in the row below.
TPropertyRow fontWithColorRow(TKindPage& page, TPropertyRow font, std::function<TColor()> color) {
    // The font row will take the next row index, so the colour row must be added directly after
    // it, as the image button page does. The original Edit runs first, and only when it succeeds
    // is the colour text written into that row's cell. Page is captured by reference and must
    // outlive the row.
    const int colorRow = page.NextRow() + 1;
    font.Edit = [edit = font.Edit, &page, color, colorRow](QString& text) {
        if (!edit(text)) return false;
        page.Inspector.Model().SetCellText(colorRow, ColorRowText(color()));
        return true;
    };
    return font;
}

// A picture row whose cell takes typing that sets nothing.
TPropertyRow typablePicture(TPropertyRow row) {
    // Clearing ReadOnly lets the cell take typing, while the row's own setter is unchanged.
    row.ReadOnly = false;
    return row;
}
} // namespace

void ShowImageButtonProperties(TKindPage& page) {
    using B = TZxImageButtonBlock;
    // The colour lambdas hold this reference and read the block when a font edit succeeds, so they
    // see the new colour.
    const B& b = page.Block<B>();
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(fontWithColorRow(page, page.Font<B>(QStringLiteral("Font"), &B::Font), [&b] { return b.Font.Color; }));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(typablePicture(page.Picture<B>(QStringLiteral("Image"), &B::Image)));
    page.Add(fontWithColorRow(page, page.Font<B>(QStringLiteral("MouseOverFont"), &B::FontOver, TRepaint::No),
                              [&b] { return b.FontOver.Color; }));
    page.Add(page.FontColor<B>(QStringLiteral("MouseOverFontColor"), &B::FontOver, TRepaint::No));
    page.Add(typablePicture(page.Picture<B>(QStringLiteral("MouseOverImage"), &B::ImageOver, TRepaint::No)));
    // TWords pairs each word with its enum value, so the list order does not have to follow the
    // enum's order.
    page.Add(page.Pick<B>(QStringLiteral("ButtonStyle"),
                          TWords<TButtonStyle>{{QStringLiteral("Normal"), bsNormal},
                                               {QStringLiteral("NormalFlat"), bsNormalFlat},
                                               {QStringLiteral("Themes"), bsThemes},
                                               {QStringLiteral("ThemesFlat"), bsThemesFlat},
                                               {QStringLiteral("Transparent"), bsTransparent}},
                          &B::ButtonStyle));
    // Margin has bounds {std::nullopt, 0}, while Spacing, stored in Space, has none.
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Margin, {std::nullopt, 0}));
    page.Add(page.Int<B>(QStringLiteral("Spacing"), &B::Space));
    page.Add(page.Pick<B>(QStringLiteral("ImageLayout"),
                          TWords<TImageLayout>{{QStringLiteral("Left"), ilLeft},
                                               {QStringLiteral("Top"), ilTop},
                                               {QStringLiteral("Right"), ilRight},
                                               {QStringLiteral("Bottom"), ilBottom},
                                               {QStringLiteral("Center"), ilCenter},
                                               {QStringLiteral("Stretch"), ilCenterStretch}},
                          &B::Layout));
    page.Add(page.Bool<B>(QStringLiteral("DownSlide"), &B::Slide));
}

void ShowImageProperties(TKindPage& page) {
    using B = TZxImageBlock;
    page.Add(page.Picture<B>(QStringLiteral("Image"), &B::Picture));
    const B& b = page.Block<B>();
    // The checks run in order of precedence. Choosing Proportional also sets Stretch and Center,
    // so it must be tested first or it would show as "Stretch". A block with no flags shows
    // "Normal".
    const QString shown = b.Proportional ? QStringLiteral("Proportional")
                          : b.Stretch    ? QStringLiteral("Stretch")
                          : b.Center     ? QStringLiteral("Center")
                          : b.AutoSize   ? QStringLiteral("AutoSize")
                                         : QStringLiteral("Normal");
    // The list is built at run time and captured by value in the setter, so the chosen index
    // always points into the list that was shown.
    QStringList words = {QStringLiteral("Normal"), QStringLiteral("Center"), QStringLiteral("Stretch")};
    // a web page cannot keep the proportions; it still shows a stored one
    if (Project.ApplicationType != atWebStandAlone) words << QStringLiteral("Proportional");
    words << QStringLiteral("AutoSize");
    page.Add(PickRow(QStringLiteral("ImageStyle"), words, shown, [&page, words](int i) {
        if (i >= 0) {
            const QString word = words[i];
            // Every word rewrites all four flags. For example, "Center" sets only Center,
            // "Proportional" sets Proportional, Stretch and Center, and "Normal" clears all four.
            page.Edit<B>([&word](B& b) {
                const bool proportional = word == QStringLiteral("Proportional");
                const bool stretch = proportional || word == QStringLiteral("Stretch");
                const bool center = proportional || word == QStringLiteral("Center");
                b.AutoSize = word == QStringLiteral("AutoSize");
                b.Stretch = stretch;
                b.Proportional = proportional;
                b.Center = center;
            });
        }
        // Repaints even when nothing was picked (i below zero).
        page.Changed(TRepaint::Yes);
    }));
    page.Add(page.Bool<B>(QStringLiteral("Transparent"), &B::Transparent));
    page.Add(page.WindowTitleBar());
}

void ShowSimpleTextProperties(TKindPage& page) {
    using B = TZxSimpleTextBlock;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Pick<B>(QStringLiteral("Layout"), LayoutWords(), &B::Layout));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Bool<B>(QStringLiteral("Transparent"), &B::Transparent));
    page.Add(page.WindowTitleBar());
}

void ShowMemoProperties(TKindPage& page) {
    using B = TZxMemoBlock;
    // The marker depends only on whether the memo's Lines are empty. It is recomputed after a
    // successful edit.
    auto marker = [&page] { return CollectionRowText(!page.Block<B>().Lines.isEmpty(), QStringLiteral("Text")); };
    page.Add(ButtonRow(QStringLiteral("Text"), marker(), [&page, marker](QString& cell) {
        // The control stores its properties before Lines is read, so the editor opens on the block
        // as it stands after that store. A cancel returns false with only that store done.
        TObjectControl* control = page.Control();
        if (control) control->StoreProperties();
        QString text = page.Block<B>().Lines;
        if (!Editors().EditText(text)) return false;
        page.Edit<B>([&text](B& b) { b.Lines = text; });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Bool<B>(QStringLiteral("WordWrap"), &B::WordWrap));
    page.Add(page.Bool<B>(QStringLiteral("ReadOnly"), &B::ReadOnly));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Pick<B>(QStringLiteral("ScrollBars"), ScrollBarWords(), &B::ScrollBars));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

void ShowRichTextProperties(TKindPage& page) {
    using B = TZxRichTextBlock;
    // Emptiness is read from the control's QTextEdit document, not from the block. With no control
    // or no text edit widget, the marker shows empty.
    auto marker = [&page] {
        auto* edit = dynamic_cast<QTextEdit*>(page.Control() ? page.Control()->Widget() : nullptr);
        return CollectionRowText(edit && !edit->document()->isEmpty(), QStringLiteral("RichText"));
    };
    page.Add(ButtonRow(QStringLiteral("RichText"), marker(), [&page, marker](QString& cell) {
        auto* edit = dynamic_cast<QTextEdit*>(page.Control() ? page.Control()->Widget() : nullptr);
        // Without a text edit widget, or on cancel, the row returns false and the cell keeps its
        // text. EditRichText works on the widget itself, and the block is not edited here.
        if (!edit || !Editors().EditRichText(edit)) return false;
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(page.Bool<B>(QStringLiteral("WordWrap"), &B::WordWrap));
    page.Add(page.Pick<B>(QStringLiteral("ScrollBars"), ScrollBarWords(), &B::ScrollBars));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

void ShowBevelProperties(TKindPage& page) {
    using B = TZxBevelBlock;
    // The seven shapes and two styles are given as word and value pairs, so their order is
    // independent of the enums.
    page.Add(page.Pick<B>(QStringLiteral("Shape"),
                          TWords<TBevelShape>{{QStringLiteral("Box"), bsBox},
                                              {QStringLiteral("Frame"), bsFrame},
                                              {QStringLiteral("LeftLine"), bsLeftLine},
                                              {QStringLiteral("TopLine"), bsTopLine},
                                              {QStringLiteral("RightLine"), bsRightLine},
                                              {QStringLiteral("BottomLine"), bsBottomLine},
                                              {QStringLiteral("Spacer"), bsSpacer}},
                          &B::Shape));
    page.Add(page.Pick<B>(QStringLiteral("Style"),
                          TWords<TBevelStyle>{{QStringLiteral("Lowered"), bsLowered}, {QStringLiteral("Raised"), bsRaised}},
                          &B::Style));
}
