#pragma once
// The 16 x 16 pictures of the command tool bar's buttons, drawn here.

#include <QtGui/QIcon>

enum class TCommandIcon {
    NewProject,
    Open,
    Save,
    Build,
    Run,
    Database,
    BurnDisc,
    Copy,
    Paste,
    AddForm,
    PreviewForm,
};

QIcon CommandIcon(TCommandIcon which);
