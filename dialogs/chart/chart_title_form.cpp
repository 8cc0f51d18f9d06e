/*
 * Edits a chart title in a live editor: each row binds a control to a field of the referenced
 * TChartTitle, and the memo writes its lines back into Title.Text as the user types. The memo also
 * previews the title's font, font colour and back colour. That preview is refreshed when the text
 * row is filled and after the font or back-colour button is clicked.
 */
#include "dialogs/chart/chart_title_form.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {
// Memo text as lines: a break at the very end adds no line, an empty memo
// has none.
QStringList memoLines(const QString& text) {
    // For example, "a\nb\n" gives {"a","b"}, and "\n" gives {""}.
    if (text.isEmpty()) return {};
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}
} // namespace

TChartTitleForm::TChartTitleForm(TChartTitle& title, QWidget* parent) : TChartLiveEditor(parent), Title(title) {
    TextMemo = new QPlainTextEdit(this);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->setMinimumSize(260, 80);
    AddRow(QStringLiteral("Text:"), TextMemo, [this] {
        // The title's lines are joined with single line breaks, the form memoLines splits back.
        TextMemo->setPlainText(Title.Text.join(u'\n'));
        showLook();
    });
    connect(TextMemo, &QPlainTextEdit::textChanged, this, [this] {
        // Text set while Showing is set is not written back into the title.
        if (Showing) return;
        Title.Text = memoLines(TextMemo->toPlainText());
        Written();
    });
    // the list's order is its own: left, centre, right
    AddList(QStringLiteral("Alignment:"),
            {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, {0, kTitleCenter, 1},
            Title.Alignment);
    AddSpin(QStringLiteral("Shadow Size:"), Title.ShadowSize, 0, 9999);
    AddCheck(QStringLiteral("Adjust Frame"), Title.AdjustFrame);
    AddCheck(QStringLiteral("Transparent"), Title.Transparent);
    connect(AddFontButton(QStringLiteral("Font..."), Title.Font), &QPushButton::clicked, this,
            [this] { showLook(); });
    connect(AddColorButton(QStringLiteral("Back Color..."), Title.Color), &QPushButton::clicked, this,
            [this] { showLook(); });
    AddPenButton(QStringLiteral("Border..."), Title.Frame, QStringLiteral("Border"));
    AddBrushButton(QStringLiteral("Pattern..."), Title.Brush, QStringLiteral("Pattern"));
    AddColorButton(QStringLiteral("Shadow Color..."), Title.ShadowColor);
    Finish();
}

void TChartTitleForm::showLook() {
    TextMemo->setFont(Title.Font.ToQFont());
    QPalette palette = TextMemo->palette();
    palette.setColor(QPalette::Base, ColorToQColor(Title.Color));
    palette.setColor(QPalette::Text, Title.Font.QtColor());
    TextMemo->setPalette(palette);
}

bool TChartTitleForm::EditChartTitle() { return Run(); }

// An empty caption keeps the form's own window title.
bool EditChartTitle(TChartTitle& title, const QString& caption) {
    TChartTitleForm form(title);
    if (!caption.isEmpty()) form.setWindowTitle(caption);
    return form.EditChartTitle();
}
