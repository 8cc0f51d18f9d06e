/*
 * Maps frame sides to indices, converts a rich-text element between its stored RTF bytes and plain
 * text through a QTextDocument, and finds sub-detail bands among a report's direct children by
 * name.
 */
#include "model/kinds/report_elements.h"

#include "model/records.h"
#include "platform/rtf.h"

#include <QtGui/QTextDocument>

// An index outside 0 to 3 is ignored; this index order differs from the order in which the sides
// are stored.
void TReportFrame::SetDraw(int index, bool value) {
    switch (index) {
    case 0: DrawTop = value; break;
    case 1: DrawBottom = value; break;
    case 2: DrawLeft = value; break;
    case 3: DrawRight = value; break;
    default: break;
    }
}

bool TReportFrame::Draw(int index) const {
    switch (index) {
    case 0: return DrawTop;
    case 1: return DrawBottom;
    case 2: return DrawLeft;
    case 3: return DrawRight;
    default: return false;
    }
}

TZxRepRichTextBlock::TZxRepRichTextBlock() {
    // a new element holds an empty rich-text document
    QTextDocument empty;
    Rtf = DocumentToRtf(empty);
}

QString TZxRepRichTextBlock::PlainText() const {
    QTextDocument doc;
    // Bytes that fail to load give an empty string.
    if (!LoadRichTextBytes(Rtf, doc)) return QString();
    return doc.toPlainText();
}

void TZxRepRichTextBlock::SetPlainText(const QString& text) {
    // Equal text returns early, so the RTF bytes as read, with their formatting, stay untouched.
    if (text == PlainText()) return;
    QTextDocument doc;
    doc.setPlainText(text);
    Rtf = DocumentToRtf(doc);
}

TZxObject* GetSubDetailBandFromName(const TZxObject& report, const QString& objectName) {
    for (const auto& child : report.Objects)
        if (child->ObjectType == otRepSubDetailBand && child->ObjectName == objectName) return child.get();
    return nullptr;
}

void GetSubDetailBandNames(const TZxObject& report, QStringList& names, const QString& exceptName) {
    // The list is cleared first, so it holds only this call's names.
    names.clear();
    for (const auto& child : report.Objects)
        if (child->ObjectType == otRepSubDetailBand && child->ObjectName != exceptName) names << child->ObjectName;
}
