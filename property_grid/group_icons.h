#pragma once
// The icons that mark the first row of each row group in the property grid,
// by their numbers in the designer's image list (alpha 4, location 5, events
// 6, menu bar 7, cursor 8, align 9, background 22, login 24, text effect 26,
// database 29, web 69, variables 70, tray icon 101). The main window's image
// list draws the project, page and kind icons; these are drawn here.

#include <QtGui/QIcon>

// The group icon of a number; an empty icon for any other number.
QIcon DrawGroupIcon(int index);
