#pragma once
// The report preview window: a maximised, non-modal window that shows a
// report's pages as they are generated, one page per turn of the event loop,
// with zoom and paging buttons, a page counter and the progress. Closing it
// stops a generation still running and frees the window.

#include "report/report_generator.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QToolBar;
class QToolButton;

class TRepPreviewForm : public QWidget {
public:
    TRepPreviewForm();
    ~TRepPreviewForm() override;

    // Binds the window to the generation, shows it (not modally) and starts
    // taking pages; the preview zooms to fit.
    void PreviewReport(std::unique_ptr<TReportGenerator> generator);
    void ShowPageInfo();
    // One turn of the generation: the next page, if any (the timer's step).
    void GenerateNextPage();
    // Stops for good when what the report reads goes away (its page closed);
    // the pages shown so far stay.
    void Abandon();

    // The Print button: generates the pages still to come, then prints them
    // all through PrintPages; a failure is shown in an error box.
    void Print();
    std::function<bool(const std::vector<TReportPage>& pages, QString& error)> PrintPages;

    void QRPreview1PageAvailable(int pageNum);
    void QRPreview1ProgressUpdate(int progress);

    // The number of pages generated so far, and the page shown (from 1).
    int PageCount = 0;
    int PageNumber() const { return pageNumber_; }
    void SetPageNumber(int page);

    enum class TZoom { Fit, Full, Width };
    void SetZoom(TZoom zoom);
    double Zoom() const { return zoom_; }  // screen pixels per point

    QScrollArea* QRPreview1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton3 = nullptr, *ToolButton4 = nullptr,
                *ToolButton5 = nullptr, *ToolButton6 = nullptr, *ToolButton7 = nullptr, *ToolButton8 = nullptr,
                *ToolButton9 = nullptr, *ToolButton10 = nullptr;
    QLabel* Label1 = nullptr;  // page info
    QLabel* Label2 = nullptr;  // progress text
    QProgressBar* ProgressBar1 = nullptr;
    QTimer GenerationTimer;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showPage();
    std::unique_ptr<TReportGenerator> generator_;
    std::vector<TReportPage> pages_;
    QLabel* pageView_ = nullptr;
    int pageNumber_ = 1;
    TZoom zoomMode_ = TZoom::Fit;
    double zoom_ = 96.0 / 72.0;
};

// Opens a new preview window for the generation; it frees itself when closed.
TRepPreviewForm* ShowReportPreview(std::unique_ptr<TReportGenerator> generator);
