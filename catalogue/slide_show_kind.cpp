/*
 * Runs the slide show kind's methods on a TZxSlideShow receiver taken from slot 0. Play, stop and
 * stepping need only the receiver. Getters write slot 1 and setters read it, changing the show's
 * folder, index, timer interval or shown picture. Web projects get no names, rows or actions.
 */
#include "catalogue/slide_show_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "catalogue/method_rows.h"
#include "model/block_io.h"
#include "controls/slide_show_control.h"
#include "model/paths.h"

#include <array>

namespace {
const std::array<TMethodRows, 15> kSlideShowMethods = {{
    {"Play", {}},
    {"Stop", {}},
    {"First", {}},
    {"Last", {}},
    {"Prior", {}},
    {"Next", {}},
    {"GetFolder", {"vsor:~~ResultFolder"}},
    {"SetFolder", {"sor:~~Folder"}},
    {"GetFileNames", {"vsor:~~ResultFileNames"}},
    {"GetCount", {"vior:~~ResultCount"}},
    {"GetIndex", {"vior:~~ResultIndex"}},
    {"SetIndex", {"ior:~~Index"}},
    {"GetInterval", {"vior:~~ResultInterval"}},
    {"SetInterval", {"ior:~~Interval"}},
    {"LoadImageFile", {"sor:~~FileName"}},
}};
} // namespace

void SlideShowGetMethodNames(QStringList& list, bool isWeb) {
    if (!isWeb) AppendMethodNames(list, kSlideShowMethods);
}

void SlideShowGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (isWeb) return;
    rows << QStringLiteral("vor:~i100~~SlideShow");
    if (const TMethodRows* method = FindMethodRows(kSlideShowMethods, m)) AppendMethodRows(rows, *method);
}

void SlideShowExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) return;
    auto* show = ReceiverAs<TZxSlideShow>(MethodSlot(args, count, 0));
    if (!show) return;
    if (m == QLatin1String("Play")) return show->DoPlay();
    if (m == QLatin1String("Stop")) return show->DoStop();
    if (m == QLatin1String("First")) return show->DoFirst();
    if (m == QLatin1String("Last")) return show->DoLast();
    if (m == QLatin1String("Prior")) return show->DoPrior();
    if (m == QLatin1String("Next")) return show->DoNext();
    // The six control methods above return before this point, so only the getters and setters need
    // a slot 1.
    if (count < 2) return;
    TVariable* slot = MethodSlot(args, count, 1);
    if (m == QLatin1String("GetFolder")) {
        // FolderPath is preferred; when it is empty, Folder is returned as it was set.
        SetStringResult(slot, show->FolderPath.isEmpty() ? show->Folder : show->FolderPath);
    } else if (m == QLatin1String("SetFolder")) {
        QString folder;
        if (!GetStringArgument(slot, folder)) return;
        // Folder is assigned before DoFileList is called, so that call sees the new folder.
        show->Folder = folder;
        show->DoFileList();
    } else if (m == QLatin1String("GetFileNames")) {
        // FileList comes back as one string joined by JoinStoredLines, the same joining that
        // TStrings::Text uses.
        SetStringResult(slot, JoinStoredLines(show->FileList));
    } else if (m == QLatin1String("GetCount")) {
        SetIntegerResult(slot, int32_t(show->FileList.size()));
    } else if (m == QLatin1String("GetIndex")) {
        SetIntegerResult(slot, show->Index);
    } else if (m == QLatin1String("SetIndex")) {
        int32_t index = 0;
        if (GetIntegerArgument(slot, index)) show->SetIndex(index);
    } else if (m == QLatin1String("GetInterval")) {
        SetIntegerResult(slot, show->SlideTimer.interval());
    } else if (m == QLatin1String("SetInterval")) {
        int32_t interval = 0;
        // Negative intervals are clamped to 0: -500 becomes 0, and 1500 stays 1500.
        if (GetIntegerArgument(slot, interval)) show->SlideTimer.setInterval(std::max(0, interval));
    } else if (m == QLatin1String("LoadImageFile")) {
        QString fileName;
        if (!GetStringArgument(slot, fileName)) return;
        // the show's position stays: the next step continues from it
        show->ChangePicture(ResolveRelativePath(fileName, QStringLiteral("SlideShow"), false), false);
    }
}
