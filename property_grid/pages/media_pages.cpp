// The pages of the media kinds: web browser, media player, Flash player and
// PDF reader. Their rows only store what the player uses when it loads the
// object: the designer opens, loads and plays nothing.

#include "property_grid/pages/pages.h"
#include "model/kinds/media.h"
#include "platform/dialogs.h"

namespace {
// The file choosers: the open-file dialog with the row's filter, starting at
// fileName; true and the chosen path when confirmed.
bool chooseFile(const QString& filter, QString& fileName) {
    TOpenDialogRequest request;
    request.Filter = filter;
    request.FileName = fileName;
    QString chosen;
    if (!Dialogs().OpenFileName(request, chosen)) return false;
    fileName = chosen;
    return true;
}
bool GetWebBrowserFile(QString& fileName) { return chooseFile(QStringLiteral("All files (*.*)|*.*"), fileName); }
bool GetMediaFile(QString& fileName) { return chooseFile(QStringLiteral("All files (*.*)|*.*"), fileName); }
bool GetFlashFile(QString& fileName) { return chooseFile(QStringLiteral("Flash files (*.swf)|*.swf"), fileName); }
bool GetPDFFile(QString& fileName) { return chooseFile(QStringLiteral("Adobe PDF files (*.pdf)|*.pdf"), fileName); }

// A file or address typed into the cell, stored at every change; the button
// chooses a file starting at start(cell) and stores it the same way. A
// cancelled chooser leaves the cell and the block as they were.
template <typename B>
TPropertyRow fileRow(TKindPage& page, const QString& key, QString B::*field, bool (*choose)(QString&),
                     TRepaint repaint, std::function<QString(const QString& cell)> start) {
    TPropertyRow row = page.Text<B>(key, field, repaint);
    row.EditStyle = TEditStyle::Ellipsis;
    row.Edit = [&page, field, choose, repaint, start](QString& cell) {
        QString fileName = start(cell);
        if (!choose(fileName)) return false;
        page.Edit<B>([&fileName, field](B& b) { b.*field = fileName; });
        page.Changed(repaint);
        cell = fileName;
        return true;
    };
    return row;
}

QString cellText(const QString& cell) { return cell; }
} // namespace

void ShowWebBrowserProperties(TKindPage& page) {
    using B = TZxWebBrowserBlock;
    page.Add(fileRow<B>(page, QStringLiteral("URL, Folder or File"), &B::URL, GetWebBrowserFile, TRepaint::No, cellText));
}

void ShowMediaPlayerProperties(TKindPage& page) {
    using B = TZxMediaPlayerBlock;
    // the chooser starts at the stored name, whatever the cell shows
    page.Add(fileRow<B>(page, QStringLiteral("FileName"), &B::MediaFile, GetMediaFile, TRepaint::Yes,
                        [&page](const QString&) { return page.Block<B>().MediaFile; }));
    page.Add(page.Bool<B>(QStringLiteral("Play"), &B::Active, TRepaint::No));
    page.Add(page.Bool<B>(QStringLiteral("Loop"), &B::IsRepeat, TRepaint::No));
    page.Add(page.Bool<B>(QStringLiteral("ControlBar"), &B::ControlBar));
    page.Add(page.Bool<B>(QStringLiteral("Border"), &B::Border));
}

void ShowFlashPlayerProperties(TKindPage& page) {
    using B = TZxFlashPlayerBlock;
    page.Add(fileRow<B>(page, QStringLiteral("FileName"), &B::MovieFile, GetFlashFile, TRepaint::No, cellText));
    page.Add(page.Bool<B>(QStringLiteral("Loop"), &B::Loop, TRepaint::No));
    page.Add(page.Bool<B>(QStringLiteral("ContextMenu"), &B::ContextMenu, TRepaint::No));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}

void ShowPDFReaderProperties(TKindPage& page) {
    using B = TZxPDFReaderBlock;
    page.Add(fileRow<B>(page, QStringLiteral("FileName"), &B::FileName, GetPDFFile, TRepaint::No, cellText));
    page.Add(page.Border<B>(QStringLiteral("Border"), &B::BorderStyle));
}
