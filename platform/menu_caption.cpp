/*
 * Turns a stored caption into menu text by dropping each access-key "&" and keeping one "&" for
 * each doubled pair.
 */
#include "platform/menu_caption.h"

QString MenuCaptionText(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            text += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            text += u'&';
            ++i;
        }
    }
    return text;
}
