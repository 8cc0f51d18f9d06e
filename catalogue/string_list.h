#pragma once
// String lists as the "Strings" kind sees them: a list of lines reached
// through an object variable. TStrings is the interface; TStringList owns
// its lines; ItemStrings gives the item list of a list widget or a combo box
// as a TStrings, so that the item methods of list and combo boxes can put it
// into slot 0 and call the "Strings" executor.
//
// Text of a list: every line followed by CR LF. Setting the text splits it at
// CR LF, a lone CR or a lone LF; a break at the very end starts no extra
// line, so "a\r\n" is one line and "" none: the stored text of a list
// (JoinStoredLines and SplitStoredLines).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QComboBox;
class QListWidget;

class TStrings : public QObject {
public:
    using QObject::QObject;

    virtual int Count() const = 0;
    // Line index, 0 <= index < Count().
    virtual QString Get(int index) const = 0;
    // Appends one line; the text is kept whole, line breaks included.
    virtual void Add(const QString& line) = 0;
    // Removes line index, 0 <= index < Count().
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Replaces every line at once.
    virtual void SetLines(const QStringList& lines) = 0;

    QStringList Lines() const;
    QString Text() const;
    void SetText(const QString& text);
};

// A list that owns its lines.
class TStringList final : public TStrings {
public:
    using TStrings::TStrings;

    int Count() const override { return static_cast<int>(lines_.size()); }
    QString Get(int index) const override { return lines_.at(index); }
    void Add(const QString& line) override { lines_.append(line); }
    void Delete(int index) override { lines_.removeAt(index); }
    void Clear() override { lines_.clear(); }
    void SetLines(const QStringList& lines) override { lines_ = lines; }

private:
    QStringList lines_;
};

// A string list over lines another object owns (the items of a web list box).
class TStringsView final : public TStrings {
public:
    explicit TStringsView(QStringList& lines, QObject* parent = nullptr) : TStrings(parent), lines_(lines) {}

    int Count() const override { return static_cast<int>(lines_.size()); }
    QString Get(int index) const override { return lines_.at(index); }
    void Add(const QString& line) override { lines_.append(line); }
    void Delete(int index) override { lines_.removeAt(index); }
    void Clear() override { lines_.clear(); }
    void SetLines(const QStringList& lines) override { lines_ = lines; }

private:
    QStringList& lines_;
};

// The items of the widget as a string list. The list is a child of the
// widget, made on the first call and the same object afterwards, so an
// object variable holding it reads as nil once the widget is gone.
TStrings* ItemStrings(QListWidget* widget);
TStrings* ItemStrings(QComboBox* widget);
