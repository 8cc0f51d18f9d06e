#pragma once
// The manual's reference pages, made from the catalogue's and the command
// table's own lists so that they can not drift from what the program offers:
// every method of every kind with its arguments, and every command.

#include <QtCore/QString>

// The page "methods.html": for each method kind with methods, its methods
// in the catalogue's order, each with its argument rows.
QString MethodReferenceHtml();
// The page "commands.html": every action command by its display name, with
// the lists that offer it.
QString CommandReferenceHtml();
