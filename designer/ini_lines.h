#pragma once
// A small ini text editor that keeps what it does not change: every line,
// comment, key and section stays in its place and order; a changed key keeps
// its line, a new key goes after the last line of its section, a new section
// at the end. Section and key names compare without regard to ASCII case.
// Text() ends every line with CR LF.

#include <QtCore/QString>
#include <QtCore/QStringList>

class TIniLines {
public:
    explicit TIniLines(const QString& text = {});
    QString Value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    QString Text() const;

private:
    // The line of "[section]", or -1.
    int sectionLine(const QString& section) const;
    // The line of key inside the section starting at line `from`, or -1;
    // end receives the line after the section's last non-empty line.
    int keyLine(int from, const QString& key, int* end = nullptr) const;
    QStringList lines_;
};
