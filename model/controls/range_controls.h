#pragma once
// Controls of the range kinds and the calendar: track bar, progress bar,
// scroll bar and month calendar. Each shows its block's position clamped to
// its range; the block keeps what it read until the user or a method moves it.

#include "model/controls/object_control.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>

// A slider that also shows the selection range and can hide its thumb.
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
    QScrollBar* bar_;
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
