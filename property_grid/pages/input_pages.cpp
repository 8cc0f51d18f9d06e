// The pages of the text-entry and choice kinds: edit, check box, radio
// button, list box, combo box, mask edit, spin edit and colour box.

#include "editors/editor_service.h"
#include "property_grid/property_pane.h"
#include "property_grid/pages/pages.h"
#include "model/block_io.h"
#include "model/kinds/choice.h"
#include "model/kinds/text_entry.h"

namespace {
// The words of the "CharCase" pick row, in the order they are offered: the index picked in the
// cell selects the pair at that position, so index 1 stores ecUpperCase.
const TWords<TEditCharCase> kCharCases = {
    {QStringLiteral("Normal"), ecNormal}, {QStringLiteral("UpperCase"), ecUpperCase}, {QStringLiteral("LowerCase"), ecLowerCase}};

// The shared rows of the text boxes, in the order each page puts them.
template <typename B> TPropertyRow passwordRow(TKindPage& page) {
    // The cell shows True for any non-zero password character, but setting the row stores only '*'
    // or 0, so a block holding another character becomes '*' once the row is set to True again.
    return BoolRow(QStringLiteral("Password"), page.Block<B>().PasswordChar != 0, [&page](bool v) {
        // Edit takes the control's live state into the block first and shows the block on the
        // control again afterwards, so other fields the control changed are not lost.
        page.Edit<B>([v](B& b) { b.PasswordChar = v ? u'*' : 0; });
        page.Changed(TRepaint::Yes);
    });
}

// "Items" and "Values": the list's lines as one text in the text editor.
template <typename B> TPropertyRow linesRow(TKindPage& page, const QString& key, QStringList TItemListFields::*lines) {
    // The marker is rebuilt from the block on each call, once for the first cell and again after
    // an edit; it captures page by reference, so the page must outlive the row.
    auto marker = [&page, key, lines] {
        return CollectionRowText(!(page.Block<B>().*lines).isEmpty(), key);
    };
    return ButtonRow(key, marker(), [&page, lines, marker](QString& cell) {
        // The control's live state is taken into the block first, so the editor opens on the lines
        // the control holds now rather than on older block contents.
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        // Lines are joined with CR LF for the editor and split back with SplitStoredLines, so
        // {"a", "b"} opens as "a\r\nb".
        QString text = (page.Block<B>().*lines).join(QStringLiteral("\r\n"));
        // A cancelled editor returns false before anything is written, leaving the block, the
        // control and the cell as they were.
        if (!Editors().EditText(text)) return false;
        // the selected index is kept: the block's index is shown again on the new items
        page.Edit<B>([&](B& b) {
            // The index is not clamped to the new count: an index of 3 stays 3 even if the new
            // list has only two lines.
            const int index = b.ItemIndex;
            b.*lines = SplitStoredLines(text);
            b.ItemIndex = index;
        });
        // The button handler writes the cell itself, because the cell then reflects whether the
        // new list is empty.
        cell = marker();
        page.Changed(TRepaint::Yes);
        return true;
    });
}

// The index the control reports after a new one was set.
template <typename B> TPropertyRow selectedIndexRow(TKindPage& page) {
    // After the new index is applied, the after callback takes the control's state back into the
    // block, so the block ends up holding whatever index the control reports, and Changed runs
    // only after that.
    return page.Int<B>(QStringLiteral("SelectedIndex"), &B::ItemIndex, {std::nullopt, -1}, TRepaint::Yes, [&page] {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
    });
}
} // namespace

// The order of the rows matters here: rows are numbered from one and "Name" comes first, so
// "Text", the first row added, is row 2, which is the row the CharCase handler below writes
// directly.
void ShowEditProperties(TKindPage& page) {
    using B = TZxEditBlock;
    page.Add(page.Text<B>(QStringLiteral("Text"), &B::Text));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Bool<B>(QStringLiteral("AutoHeight"), &B::AutoSize));
    TPropertyRow charCase = page.Pick<B>(QStringLiteral("CharCase"), kCharCases, &B::CharCase);
    // Wraps the change handler that Pick built: the new case is applied first, and only then is
    // the converted text read back from the control.
    charCase.Change = [change = charCase.Change, &page](const QString& text) {
        change(text);
        // row 2 shows the converted text without applying it again
        if (TObjectControl* control = page.Control()) control->StoreProperties();
        // The cell is written directly, so the Text row's change handler does not run, and the
        // converted text is not applied a second time.
        page.Inspector.Model().SetCellText(2, page.Block<B>().Text);
    };
    page.Add(std::move(charCase));
    // The password and max-length rows share their makers with the other text boxes; MaxLength's
    // bounds are passed on to IntRow unchanged.
    page.Add(passwordRow<B>(page));
    page.Add(page.Int<B>(QStringLiteral("MaxLength"), &B::MaxLength, {std::nullopt, 0}));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

namespace {
// Shared by check box and radio button blocks: B must have every field used below, but State is
// optional and is handled by the requires check.
template <typename B> void showChoiceButton(TKindPage& page) {
    page.Add(page.Text<B>(QStringLiteral("Caption"), &B::Caption));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Pick<B>(QStringLiteral("Alignment"),
                          TWords<TCheckBoxAlignment>{{QStringLiteral("Left"), caCaptionLeftOfBox},
                                                     {QStringLiteral("Right"), caCaptionRightOfBox}},
                          &B::Alignment));
    // the mark is set on the control without a click
    page.Add(BoolRow(QStringLiteral("Checked"), page.Block<B>().Checked, [&page](bool v) {
        page.Edit<B>([v](B& b) {
            b.Checked = v;
            // The requires expression is checked at compile time, so this line exists only for
            // blocks that have a State member; for those, True stores cbChecked and False stores
            // cbUnchecked.
            if constexpr (requires { b.State; }) b.State = v ? cbChecked : cbUnchecked;
        });
        page.Changed(TRepaint::Yes);
    }));
    page.Add(page.Bool<B>(QStringLiteral("WordWrap"), &B::WordWrap));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Text<B>(QStringLiteral("ValueChecked"), &B::CheckedValue));
    page.Add(page.Text<B>(QStringLiteral("ValueUnchecked"), &B::UncheckedValue));
}
} // namespace

// Both kinds use one builder; the only difference between their pages comes from whether the block
// type has State.
void ShowCheckBoxProperties(TKindPage& page) { showChoiceButton<TZxCheckBoxBlock>(page); }
void ShowRadioButtonProperties(TKindPage& page) { showChoiceButton<TZxRadioButtonBlock>(page); }

// Items and Values are two separate lists edited with the same linesRow, and they share the single
// ItemIndex that the SelectedIndex row shows.
void ShowListBoxProperties(TKindPage& page) {
    using B = TZxListBoxBlock;
    page.Add(linesRow<B>(page, QStringLiteral("Items"), &TItemListFields::Items));
    page.Add(linesRow<B>(page, QStringLiteral("Values"), &TItemListFields::Values));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(selectedIndexRow<B>(page));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

void ShowComboBoxProperties(TKindPage& page) {
    using B = TZxComboBoxBlock;
    page.Add(linesRow<B>(page, QStringLiteral("Items"), &TItemListFields::Items));
    page.Add(linesRow<B>(page, QStringLiteral("Values"), &TItemListFields::Values));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(selectedIndexRow<B>(page));
    // DropDownCount's bounds go to IntRow as given; the Int row applies a value only when the cell
    // is left and the value differs.
    page.Add(page.Int<B>(QStringLiteral("DropDownCount"), &B::DropDownCount, {std::nullopt, 1}));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
}

void ShowMaskEditProperties(TKindPage& page) {
    using B = TZxMaskEditBlock;
    page.Add(page.Text<B>(QStringLiteral("Text"), &B::Text));
    // a new mask empties the text; the mask editor's choice is applied like
    // typing (a cell written by the button runs no change handler)
    auto applyMask = [&page](const QString& t) {
        // Setting the mask and clearing the text happen in one Edit, so the control never shows
        // the old text under the new mask.
        page.Edit<B>([&t](B& b) {
            b.EditMask = t;
            b.Text.clear();
        });
        page.Changed(TRepaint::Yes);
    };
    // Typing into the cell runs applyMask through the TypedRow handler.
    TPropertyRow mask = TypedRow(QStringLiteral("EditMask"), page.Block<B>().EditMask, applyMask);
    mask.EditStyle = TEditStyle::Ellipsis;
    // The ellipsis button starts from the stored mask rather than the cell text, calls applyMask
    // itself, and returns false on cancel so nothing changes.
    mask.Edit = [&page, applyMask](QString& text) {
        QString value = page.Block<B>().EditMask;
        if (!Editors().EditMask(value)) return false;
        applyMask(value);
        // Writing the cell only displays the value here; the block was already updated by
        // applyMask.
        text = value;
        return true;
    };
    page.Add(std::move(mask));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Bool<B>(QStringLiteral("AutoHeight"), &B::AutoSize));
    page.Add(page.Int<B>(QStringLiteral("MaxLength"), &B::MaxLength, {std::nullopt, 0}));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

void ShowSpinEditProperties(TKindPage& page) {
    using B = TZxSpinEditBlock;
    // The after callback stores the control's state again, so the block keeps the value the
    // control shows after applying, not just the number that was typed.
    page.Add(page.Int<B>(QStringLiteral("Value"), &B::Value, {}, TRepaint::Yes, [&page] {
        if (TObjectControl* control = page.Control()) control->StoreProperties();
    }));
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Bool<B>(QStringLiteral("AutoHeight"), &B::AutoSize));
    page.Add(page.Int<B>(QStringLiteral("MaxLength"), &B::MaxLength, {std::nullopt, 0}));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
    page.Add(page.Color<B>(QStringLiteral("BackColor"), &B::Color));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

// The colour box page has no text, caption or border rows; it has only font, sizing and tab stop
// rows.
void ShowColorBoxProperties(TKindPage& page) {
    using B = TZxColorBoxBlock;
    page.Add(page.Font<B>(QStringLiteral("Font"), &B::Font));
    page.Add(page.FontColor<B>(QStringLiteral("FontColor"), &B::Font));
    page.Add(page.Int<B>(QStringLiteral("ItemHeight"), &B::ItemHeight, {std::nullopt, 1}));
    page.Add(page.Int<B>(QStringLiteral("DropDownCount"), &B::DropDownCount, {std::nullopt, 1}));
    page.Add(page.Bool<B>(QStringLiteral("TabStop"), &B::TabStop));
}
