#pragma once
// Controls of the kinds that show text or a plain shape: memo, rich text,
// simple text, standard button and bevel.

#include "controls/object_control.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

class TZxMemo : public TZxWidget<QPlainTextEdit> {
public:
    explicit TZxMemo(QWidget* parent = nullptr);
    ~TZxMemo() override;
    void TakeNewObjectDefaults() override;
    void ApplyProperties() override;
    void StoreProperties() override;
};

// Formatted text for reading: read-only for the user, changed only by its
// methods. The stored content is written back unchanged while the document
// still holds what was loaded, so RTF this reader does not understand survives.
class TZxRichText : public TZxWidget<QTextEdit> {
public:
    explicit TZxRichText(QWidget* parent = nullptr);
    void TakeNewObjectDefaults() override;
    void ApplyProperties() override;
    void StoreProperties() override;

private:
    QByteArray loaded_;   // the document as it stood after loading, in RTF
    bool loadedAsRtf_ = false;
};

// A label: no mouse notifications of its own, and an "&" in the caption is an
// ordinary character.
class TZxSimpleText : public QLabel, public TObjectControl {
public:
    explicit TZxSimpleText(QWidget* parent = nullptr);
    QWidget* Widget() override { return this; }
    void ApplyProperties() override;
    void StoreProperties() override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A push button. Enter presses the default button and Esc the cancel button
// anywhere in its window, unless the focused control takes the key itself. A
// focused button answers Enter too; the default button stays the default
// after it had the focus and lost it.
class TZxStandardButton : public TZxWidget<QPushButton> {
public:
    explicit TZxStandardButton(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void watchWindow();
    void updateShownText();

    QString caption_;
    bool cancel_ = false;
    bool default_ = false;
    bool wordWrap_ = false;
    QPointer<QWidget> watched_;  // the window whose Enter and Esc the button answers
};

// A framed box or a line in two colours, painted by the control itself.
class TZxBevel : public TZxWidget<QWidget> {
public:
    explicit TZxBevel(QWidget* parent = nullptr);
    void ApplyProperties() override;

protected:
    void paintEvent(QPaintEvent* e) override;
};
