#pragma once
// How a menu shows a stored caption.

#include <QtCore/QString>

// A caption as a menu shows it: an "&" marks the next letter as the access
// key and is not shown, "&&" shows one "&".
QString MenuCaptionText(const QString& caption);
