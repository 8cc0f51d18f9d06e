#pragma once
// Colours of the action script in the script editor: comment lines (a
// backquote first), quoted constants, the words if, else and loop, and the
// "[Kind]" of a call of a built-in kind.

#include <Qsci/qscilexercustom.h>

class TScriptLexer final : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Comment = 1, Constant = 2, Keyword = 3, Kind = 4 };

    explicit TScriptLexer(QObject* parent = nullptr);
    const char* language() const override { return "ActionScript"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    void styleText(int start, int end) override;
};
