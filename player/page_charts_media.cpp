// The page window's work on its charts and media players: the charts' points
// once the page is read, the media players' start after the fade-in, and
// the command that prints a chart.

#include "player/page_window.h"

#include "model/action_error.h"
#include "controls/chart_control.h"
#include "controls/media_controls.h"
#include "model/kinds/media.h"
#include "platform/printing.h"

#include <QtGui/QPagedPaintDevice>

void TZentrixForm::loadCharts(TZxObject& parent) {
    for (const auto& child : parent.Objects) {
        if (auto* chart = child->ObjectType == otDBChart ? dynamic_cast<TZxDBChart*>(ObjectControlOf(*child)) : nullptr)
            chart->BindDataSources([this](const QString& name) { return GetDataSourceFromName(name); });
        loadCharts(*child);
    }
}

void TZentrixForm::afterLoadDoObjects(TZxObject& parent) {
    for (const auto& child : parent.Objects) {
        if (auto* player = dynamic_cast<TZxMediaPlayer*>(ObjectControlOf(*child))) {
            const QString& file = static_cast<const TZxMediaPlayerBlock&>(*child->Properties).MediaFile;
            if (!file.isEmpty()) {
                player->SetFilename(file);
                player->SetRunMode();
                if (player->Active) player->Play();
            }
        }
        afterLoadDoObjects(*child);
    }
}

void TZentrixForm::printChart(const TZxAction& action) {
    TZxObject* object = GetZxObjectFromName(action.Param1);
    auto* chart = object && object->ObjectType == otDBChart ? dynamic_cast<TZxDBChart*>(ObjectControlOf(*object)) : nullptr;
    if (!chart) return;
    // the print job is titled with the chart's name
    QString error;
    const std::unique_ptr<QPagedPaintDevice> printer =
        OpenPrintJob(QString(), object->ObjectName, QStringLiteral("No printer is installed."), error);
    if (!printer) {
        RaiseActionError(error);
        return;
    }
    if (!PrintChart(chart->Chart(), chart->size(), *printer))
        RaiseActionError(QStringLiteral("The chart could not be printed."));
}
