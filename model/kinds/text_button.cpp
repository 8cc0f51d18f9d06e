#include "model/kinds/text_button.h"

#include "platform/exceptions.h"
#include "platform/rtf.h"

#include <QtGui/QTextDocument>

void TZxRichTextBlock::CheckContent() const {
    // plain text always loads; only a malformed RTF document is refused
    QTextDocument doc;
    if (!LoadRichTextBytes(Content, doc)) throw EInvalidData(QStringLiteral("Invalid rich text content"));
}

QByteArray TZxRichTextBlock::EmptyRichTextContent() {
    static const QByteArray empty = [] {
        QTextDocument doc;
        return DocumentToRtf(doc);
    }();
    return empty;
}
