#pragma once
// Controls of the range kinds and the calendar: track bar, progress bar,
// scroll bar and month calendar. Each shows its block's position clamped to
// its range; the block keeps what it read until the user or a method moves it.

#include "controls/object_control.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

class TThumbStyle;

// A slider that also shows the selection range and can hide its thumb. Its
// thumb is ThumbLength across the groove, and the slider keeps BorderWidth
// clear on every side.
class TZxTrackBar : public TZxWidget<QSlider> {
public:
    explicit TZxTrackBar(QWidget* parent = nullptr);
    ~TZxTrackBar() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    // Position through the control: kept within the range.
    void SetPosition(int position);

protected:
    void paintEvent(QPaintEvent* e) override;
    // the slider lies inside the border, for painting and the mouse alike
    void initStyleOption(QStyleOptionSlider* option) const override;

private:
    // The tick marks beside the groove, in the text colour.
    void drawTicks(QPainter& p, const QStyleOptionSlider& opt) const;
    TThumbStyle* thumbStyle_;
    int border_ = 0;
};

class TZxProgressBar : public TZxWidget<QProgressBar> {
public:
    explicit TZxProgressBar(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    void SetPosition(int position);

protected:
    // Without Smooth the bar fills with separate blocks, as the classic
    // progress bar does; with it, one even band.
    void paintEvent(QPaintEvent* e) override;

private:
    bool smooth_ = false;
};

// The inner bar of a scroll bar object: its thumb shows PageSize out of the
// range (the style's least thumb for 0), while a page step still moves it by
// LargeChange.
class TPagedScrollBar final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    int PageSize = 0;

protected:
    void initStyleOption(QStyleOptionSlider* option) const override;
};

// A borderless host holding a scroll bar that fills it: range, position and
// steps belong to the inner bar, the tab stop and the object to the host.
class TZxScrollBar : public TZxWidget<QWidget> {
public:
    explicit TZxScrollBar(QWidget* parent = nullptr);
    ~TZxScrollBar() override;
    void ApplyProperties() override;
    void StoreProperties() override;
    QScrollBar* ScrollBar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TPagedScrollBar* bar_;
};

class TZxMonthCalendar : public TZxWidget<QCalendarWidget> {
public:
    explicit TZxMonthCalendar(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;
    // The selected date as days since 30 December 1899 (a whole day).
    double Date() const;
    void SetDate(double date);
};
