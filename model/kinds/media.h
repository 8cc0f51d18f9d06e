#pragma once
// Stored properties of the media kinds: the PDF reader, the Flash player,
// the media player and the web browser. Each class block reports its
// failures with site code 0.

#include "model/kind_block.h"
#include "platform/vcl_types.h"

class TZxPDFReaderBlock final : public TKindBlockOf<TZxPDFReaderBlock, otPDFReader, 0, 0, 0> {
public:
    TColor Color = clWhite;
    TBorderStyle BorderStyle = bsSingle;
    QString FileName;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.String(FileName);
    }
};

class TZxFlashPlayerBlock final : public TKindBlockOf<TZxFlashPlayerBlock, otFlashPlayer, 0, 0, 0> {
public:
    TColor Color = clWhite;
    TBorderStyle BorderStyle = bsSingle;
    bool Loop = true;
    bool ContextMenu = true;
    QString MovieFile;

    template <typename Io> void Fields(Io& io) {
        io.Color(Color);
        io.Enum(BorderStyle, kBorderStyleCount);
        io.Bool(Loop);
        io.Bool(ContextMenu);
        io.String(MovieFile);
    }
};

class TZxMediaPlayerBlock final : public TKindBlockOf<TZxMediaPlayerBlock, otMediaPlayer, 0, 0, 0> {
public:
    bool Active = true;      // starts playing once the page has loaded
    bool ControlBar = true;  // the control bar is shown
    bool Border = true;
    bool IsRepeat = true;    // plays again when the media ends
    QString MediaFile;

    template <typename Io> void Fields(Io& io) {
        io.Bool(Active);
        io.Bool(ControlBar);
        io.Bool(Border);
        io.Bool(IsRepeat);
        io.String(MediaFile);
    }
};

class TZxWebBrowserBlock final : public TKindBlockOf<TZxWebBrowserBlock, otWebBrowser, 0, 0, 0> {
public:
    QString URL;

    template <typename Io> void Fields(Io& io) { io.String(URL); }
};
