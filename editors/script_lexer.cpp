/*
 * Syntax colouring of the script editor as a QScintilla custom lexer. styleText restyles every
 * line the requested range touches, one pass per line. A line whose first non-blank is a backquote
 * is all comment; any other line is cut into quoted constants, a leading bracketed kind, words and
 * single other bytes. Style names and colours come from the Style enum through description and
 * defaultColor.
 */
#include "editors/script_lexer.h"

#include <Qsci/qsciscintilla.h>

TScriptLexer::TScriptLexer(QObject* parent) : QsciLexerCustom(parent) {
    setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
}

QString TScriptLexer::description(int style) const {
    switch (style) {
    case Default: return QStringLiteral("Default");
    case Comment: return QStringLiteral("Comment");
    case Constant: return QStringLiteral("Constant");
    case Keyword: return QStringLiteral("Keyword");
    case Kind: return QStringLiteral("Kind");
    default: return {};
    }
}

QColor TScriptLexer::defaultColor(int style) const {
    switch (style) {
    case Comment: return QColor(0, 0x80, 0);
    case Constant: return QColor(0x80, 0, 0);
    case Keyword: return QColor(Qt::blue);
    case Kind: return QColor(0, 0x80, 0x80);
    default: return QColor(Qt::black);
    }
}

void TScriptLexer::styleText(int start, int end) {
    QsciScintilla* editor = this->editor();
    if (!editor || end <= start) return;
    // Whole lines: a statement's colours depend only on its own line.
    const int firstLine = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    for (int line = firstLine; line <= lastLine; ++line) {
        const int lineStart = static_cast<int>(editor->positionFromLineIndex(line, 0));
        // Scintilla positions count bytes, so the line is measured as UTF-8, which matches an
        // editor set to UTF-8; each byte of a non-ASCII character gets its own Default run.
        const QByteArray bytes = editor->text(line).toUtf8();
        startStyling(lineStart);
        int i = 0;
        const int n = static_cast<int>(bytes.size());
        int firstNonBlank = 0;
        while (firstNonBlank < n && (bytes[firstNonBlank] == ' ' || bytes[firstNonBlank] == '\t')) ++firstNonBlank;
        if (firstNonBlank < n && bytes[firstNonBlank] == '`') {
            // The line's text includes its line end, so the comment style covers that too.
            setStyling(n, Comment);
            continue;
        }
        while (i < n) {
            const char ch = bytes[i];
            if (ch == '\'' || ch == '"') {
                int j = i + 1;
                while (j < n && bytes[j] != ch && bytes[j] != '\n' && bytes[j] != '\r') ++j;
                // An unterminated constant is coloured to the line end; a closed one includes both
                // quotes.
                if (j < n && bytes[j] == ch) ++j;
                setStyling(j - i, Constant);
                i = j;
            } else if (ch == '[' && i == firstNonBlank) {
                int j = i + 1;
                while (j < n && bytes[j] != ']' && bytes[j] != '\n') ++j;
                if (j < n && bytes[j] == ']') ++j;
                setStyling(j - i, Kind);
                i = j;
            } else if (std::isalpha(static_cast<unsigned char>(ch))) {
                int j = i;
                while (j < n && (std::isalnum(static_cast<unsigned char>(bytes[j])) || bytes[j] == '_')) ++j;
                const QByteArray word = bytes.mid(i, j - i).toLower();
                // Keywords match without regard to case and only as the line's first word, so in
                // "x = loop" the word stays Default.
                const bool keyword = i == firstNonBlank && (word == "if" || word == "else" || word == "loop");
                setStyling(j - i, keyword ? Keyword : Default);
                i = j;
            } else {
                setStyling(1, Default);
                ++i;
            }
        }
    }
}
