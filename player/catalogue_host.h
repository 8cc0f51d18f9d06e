#pragma once
// The player's side of what the method catalogue asks of the interpreter:
// the calling page, the main page, opening and releasing pages, the
// project's custom methods and the application's windows. Installed at
// start-up, before the project's start actions run.

#include "catalogue/host.h"

class TPlayerCatalogueHost final : public ICatalogueHost {
public:
    QObject* CallingPage() override;
    QObject* MainPage() override;
    QObject* OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs) override;
    void ReleasePage(QObject* page) override;
    bool CallProjectCustomMethod(const QString& methodName) override;
    void MinimizeApplication() override;
    void RestoreApplication() override;
    void PreviewReport(QObject* report) override;
    void PrintReport(QObject* report) override;
    void ReportPrinterSetup(QObject* report) override;
    void ExportReportToFile(QObject* report, int filterId, const QString& fileName) override;
};
