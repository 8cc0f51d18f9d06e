// The data-bound rich text shows a plain-text field in its Alignment, field
// after field; a field that holds an RTF document keeps the document's own.

#include "controls/data_aware_controls.h"
#include "model/kinds/data_controls.h"
#include "tests/controls/data_controls_fixture.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

namespace {
// Gives each paragraph's horizontal alignment in document order; the mask drops vertical flags so
// only left, right or centre is compared.
QList<Qt::Alignment> paragraphAlignments(const QTextDocument& doc) {
    QList<Qt::Alignment> all;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) all << (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    return all;
}
} // namespace

class RichTextAlignment : public DataControlTest {};

TEST_F(RichTextAlignment, EveryLoadedFieldShowsTheAlignment) {
    // Row 2's name becomes two lines joined by CR LF, shown as two paragraphs that must each take
    // the Alignment.
    Exec("UPDATE items SET name = 'first' || char(13) || char(10) || 'second' WHERE id = 2");
    // Row 3 holds an RTF document whose own paragraph is centred, whatever the control's
    // Alignment.
    Exec("UPDATE items SET name = '{\\rtf1 {\\qc centred\\par}}' WHERE id = 3");
    // The table is opened after the updates so it reads the changed rows.
    Items = Table("items");
    ItemsSource.SetDataSet(Items.get());
    for (auto [alignment, expected] : {std::pair{taRightJustify, Qt::Alignment(Qt::AlignRight)},
                                       {taCenter, Qt::Alignment(Qt::AlignHCenter)}}) {
        TZxDBRichTextBlock r;
        r.DataSetName = QStringLiteral("Items");
        r.DataField = QStringLiteral("name");
        r.Alignment = alignment;
        auto object = Load(otDBRichText, r, {0, 0, 100, 60});
        auto& rich = ControlOf<TZxDBRichText>(*object);
        // The first record is current before binding, so the control's first load is record 1.
        Items->First();
        Bind(&rich);
        EXPECT_EQ(rich.toPlainText(), QStringLiteral("Ada"));
        EXPECT_EQ(rich.textCursor().position(), 0);
        EXPECT_EQ(paragraphAlignments(*rich.document()), QList<Qt::Alignment>({expected}));
        Items->Next();
        EXPECT_EQ(rich.toPlainText(), QStringLiteral("first\nsecond"));
        EXPECT_EQ(paragraphAlignments(*rich.document()), QList<Qt::Alignment>({expected, expected}));
        Items->Next();
        EXPECT_EQ(rich.toPlainText(), QStringLiteral("centred"));
        // In the right-justify pass this shows the document's centring wins over the control's
        // Alignment.
        EXPECT_EQ(paragraphAlignments(*rich.document()).value(0), Qt::Alignment(Qt::AlignHCenter));
        delete object->ObjectControl.data();
    }
}
