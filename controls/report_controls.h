#pragma once
// Controls of the report kinds: the report (a white page), its bands and the
// elements on them. They show the design; the report engine (report/)
// prints from the records, never from these widgets.

#include "controls/object_control.h"

class TZxReport : public TZxWidget<QWidget> {
public:
    explicit TZxReport(QWidget* parent = nullptr);
    void ApplyProperties() override;
    // The printer chosen in the report's printer setup during this run;
    // empty: the default printer.
    QString PrinterName;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A band or a sub-detail band: its colour and frame, and in the designer its
// type written in a corner.
class TZxRepBand : public TZxWidget<QWidget> {
public:
    explicit TZxRepBand(QWidget* parent = nullptr) : TZxWidget<QWidget>(parent) {}
    void ApplyProperties() override { update(); }

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Any report element: text-like ones show what they print (a data field by
// its name), shapes their figure, pictures their picture, containers the name
// of the object they show.
class TZxReportElement : public TZxWidget<QWidget> {
public:
    explicit TZxReportElement(QWidget* parent = nullptr) : TZxWidget<QWidget>(parent) {}
    // An auto-sized picture takes its picture's size, as it prints.
    void ApplyProperties() override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The name a band of this type shows on the design surface; empty for a
// type without one (10, and types this build does not know).
QString ReportBandDesignName(uint8_t bandType);

// The text an element shows on the design surface.
QString ReportElementDesignText(const TZxObject& element);
