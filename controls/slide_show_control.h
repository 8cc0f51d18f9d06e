#pragma once
// The slide show: the pictures of a folder one after another on a timer,
// cross-faded through its fade image when Fade is on (the picture changes at
// the turning point of a fade-circulate).

#include "controls/fading_controls.h"

class TZxSlideShow : public TFadeImageControl {
public:
    explicit TZxSlideShow(QWidget* parent = nullptr);
    void ApplyProperties() override;
    void StoreProperties() override;

    QString Folder;
    QString FolderPath;   // Folder resolved, without a trailing "\"; '' when it does not resolve
    QStringList FileList;  // picture file names of FolderPath, sorted
    int Index = -1;        // the picture shown; -1 for none
    int32_t Interval = 2000;
    bool Play = true;
    bool Loop = true;
    QTimer SlideTimer;  // its tick shows the next picture
    const TPicture& Picture() const { return look_.Picture; }

    void DoFileList();
    void SetIndex(int index);
    void DoFirst();
    void DoLast();
    void DoPrior();
    void DoNext();
    void DoPlay() { SlideTimer.start(); }
    void DoStop() { SlideTimer.stop(); }
    // Loads a picture file at once (an action error when it cannot be read)
    // and re-renders; with run "OnChange" afterwards.
    void LoadPicture(const QString& fileName, bool notify);
    // Loads a picture file, through a fade when Fade is on and the image
    // shows (the page form loads it at the turning point and runs
    // "OnChange"); at once otherwise, running "OnChange" only when notify
    // is set.
    void ChangePicture(const QString& fileName, bool notify);
    // Takes the picture (an empty one clears it) and re-renders.
    void SetPicture(const TPicture& picture);

protected:
    QImage Render(int w, int h) const override;

private:
    QString filePath(int index) const;
    TFrameLook look_;
};

// Whether a file name is one of the picture formats a slide show lists.
bool IsSlideShowPicture(const QString& fileName);
