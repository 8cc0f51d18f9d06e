/*
 * Supplies four control kinds with their method lists, argument rows and behaviour: a PDF reader,
 * a Flash player, a media player and a web browser. Each kind keeps a table of method rows. Its
 * GetMethodNames appends the table's names, and its GetMethodArguments appends a receiver row
 * followed by the named method's rows. Its ExecuteMethod turns slot 0 into the control and
 * dispatches on the method name. The PDF reader and Flash player list nothing for web projects,
 * and in web projects the PDF reader, Flash player and web browser execute nothing.
 */
#include "catalogue/media_kinds.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "controls/media_controls.h"

#include <array>

namespace {
const std::array<TMethodRows, 1> kPDFReaderMethods = {{{"LoadFile", {"sor:~~FileName"}}}};
const std::array<TMethodRows, 7> kFlashPlayerMethods = {{
    {"SetFileName", {"sor:~~FileName"}},
    {"GetFileName", {"vsor:~~ResultFileName"}},
    {"Play", {}},
    {"Stop", {}},
    {"Back", {}},
    {"Forward", {}},
    {"Rewind", {}},
}};
const std::array<TMethodRows, 5> kMediaPlayerMethods = {{
    {"SetFileName", {"sor:~~FileName"}},
    {"Play", {}},
    {"Pause", {}},
    {"Stop", {}},
    {"Close", {}},
}};
const std::array<TMethodRows, 5> kWebBrowserMethods = {{
    {"Navigate", {"sor:~~URL"}},
    {"GoBack", {}},
    {"GoForward", {}},
    {"Refresh", {}},
    {"Stop", {}},
}};

// Shared by every kind: the receiver row always comes first and describes slot 0, and a method
// name not in the table adds only that row.
template <std::size_t N>
void arguments(QStringList& rows, const char* receiver, const std::array<TMethodRows, N>& table, const QString& m) {
    rows << QLatin1String(receiver);
    if (const TMethodRows* method = FindMethodRows(table, m)) AppendMethodRows(rows, *method);
}

// slot 1 as a string when the call has it
bool text(TMethodArgs& args, int count, QString& value) {
    // The count check comes before slot 1 is read, so a call with only its receiver gives false
    // and the caller does nothing.
    return count >= 2 && GetStringArgument(MethodSlot(args, count, 1), value);
}
} // namespace

void PDFReaderGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kPDFReaderMethods);
}
void PDFReaderGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (!isWeb) arguments(rows, "vor:~i99~~PDFReader", kPDFReaderMethods, m);
}
void PDFReaderExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    auto* reader = isWeb ? nullptr : ReceiverAs<TZxPDFReader>(MethodSlot(args, count, 0));
    // A reader without its reader control ignores every call, even a well-formed LoadFile.
    if (!reader || !reader->HasReaderControl()) return;
    QString fileName;
    if (m == QLatin1String("LoadFile") && text(args, count, fileName)) reader->LoadFile(fileName);
}

void FlashPlayerGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kFlashPlayerMethods);
}
void FlashPlayerGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (!isWeb) arguments(rows, "vor:~i98~~FlashPlayer", kFlashPlayerMethods, m);
}
void FlashPlayerExecuteMethod(const QString&, TMethodArgs& args, int count, bool isWeb) {
    // without a Flash runtime no player has a live control: every method does nothing
    auto* flash = isWeb ? nullptr : ReceiverAs<TZxFlashPlayer>(MethodSlot(args, count, 0));
    if (!flash || !flash->HasFlashControl()) return;
}

void MediaPlayerGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kMediaPlayerMethods); }
void MediaPlayerGetMethodArguments(QStringList& rows, const QString& m, bool) {
    arguments(rows, "vor:~i78~~MediaPlayer", kMediaPlayerMethods, m);
}
void MediaPlayerExecuteMethod(const QString& m, TMethodArgs& args, int count, bool) {
    // Unlike the other kinds, the media player ignores isWeb, so its methods run the same way in
    // web projects. A receiver of another class does nothing, and so do names outside the table.
    auto* player = ReceiverAs<TZxMediaPlayer>(MethodSlot(args, count, 0));
    if (!player) return;
    QString fileName;
    if (m == QLatin1String("SetFileName")) {
        if (text(args, count, fileName)) player->SetFilename(fileName);
    } else if (m == QLatin1String("Play")) {
        player->DoctPlay();
    } else if (m == QLatin1String("Pause")) {
        player->DoctPause();
    } else if (m == QLatin1String("Stop")) {
        player->DoctStop();
    } else if (m == QLatin1String("Close")) {
        player->Close();
    }
}

void WebBrowserGetMethodNames(QStringList& list, bool) { AppendMethodNames(list, kWebBrowserMethods); }
void WebBrowserGetMethodArguments(QStringList& rows, const QString& m, bool) {
    arguments(rows, "vor:~i77~~WebBrowser", kWebBrowserMethods, m);
}
void WebBrowserExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    // In web projects browser stays null, so the listed browser methods do nothing there.
    auto* browser = isWeb ? nullptr : ReceiverAs<TZxWebBrowser>(MethodSlot(args, count, 0));
    if (!browser) return;
    QString url;
    if (m == QLatin1String("Navigate")) {
        if (text(args, count, url)) browser->Navigate(url);
    } else if (m == QLatin1String("GoBack")) {
        browser->GoBack();
    } else if (m == QLatin1String("GoForward")) {
        browser->GoForward();
    } else if (m == QLatin1String("Refresh")) {
        browser->Refresh();
    } else if (m == QLatin1String("Stop")) {
        browser->Stop();
    }
}
