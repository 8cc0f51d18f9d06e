// The pages of the anti-aliased label and text: their own rows, then the
// text-effect and fade groups. A new font or font colour also starts the
// text's gradient, so that a gradient runs from the font colour to
// "GradientColor".

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/block_io.h"
#include "model/kinds/fading.h"

namespace {
// Unlike page.Font, this also copies the new font's colour into the gradient start, in the same
// Edit, so the control is stored and reapplied only once.
template <typename B> TPropertyRow fontRow(TKindPage& page) {
    return FontRow(
        QStringLiteral("Font"), [&page] { return page.Block<B>().Font; },
        [&page](const TFont& f) {
            page.Edit<B>([&f](B& b) {
                b.Font = f;
                // The colour is read from b.Font after it is assigned, so the gradient starts at
                // the colour the new font carries.
                b.Effect.Gradual.StartColor = b.Font.Color;
            });
            page.Changed(TRepaint::Yes);
        });
}

// Sets the font colour and the gradient start together, so the gradient always begins at the
// current font colour.
template <typename B> TPropertyRow fontColorRow(TKindPage& page) {
    return ColorRow(
        QStringLiteral("FontColor"), [&page] { return page.Block<B>().Font.Color; },
        [&page](TColor c) {
            page.Edit<B>([c](B& b) {
                b.Font.Color = c;
                b.Effect.Gradual.StartColor = c;
            });
            page.Changed(TRepaint::Yes);
        });
}
} // namespace

// The label's own rows come first; the shared text-effect and fade groups are appended after
// "WindowTitleBar".
void ShowLabelProperties(TKindPage& page) {
    using B = TZxLabelBlock;
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(fontRow<B>(page));
    page.Add(fontColorRow<B>(page));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Pick<B>(QStringLiteral("Layout"), LayoutWords(), &B::Layout));
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Border, {std::nullopt, 0}));
    // This row writes MoveHandle on the object record and repaints nothing.
    page.Add(page.WindowTitleBar());
    ShowFontEffectProperties(page);
    ShowFadeParamProperties(page);
}

void ShowTextProperties(TKindPage& page) {
    using B = TZxTextBlock;
    auto marker = [&page] { return CollectionRowText(!page.Block<B>().Lines.isEmpty(), QStringLiteral("Text")); };
    // Works like the list rows of the choice pages but with no index to keep: the control's state
    // is stored first, the lines are edited as one CR LF text, and a cancel leaves everything
    // unchanged.
    page.Add(ButtonRow(QStringLiteral("Text"), marker(), [&page, marker](QString& cell) {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        QString text = page.Block<B>().Lines.join(QStringLiteral("\r\n"));
        if (!Editors().EditText(text)) return false;
        // SplitStoredLines turns the edited text back into the list; an empty result makes the
        // marker show the empty-collection text.
        page.Edit<B>([&text](B& b) { b.Lines = SplitStoredLines(text); });
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    }));
    page.Add(fontRow<B>(page));
    page.Add(fontColorRow<B>(page));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"), AlignmentWords(), &B::Alignment));
    page.Add(page.Int<B>(QStringLiteral("RowPitch"), &B::RowPitch));
    page.Add(page.Int<B>(QStringLiteral("Margin"), &B::Border, {std::nullopt, 0}));
    ShowFontEffectProperties(page);
    ShowFadeParamProperties(page);
}
