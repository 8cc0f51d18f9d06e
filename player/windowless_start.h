#pragma once
// Whether a player's start can run before the window system is set up: the
// player then starts on a core application and makes the GUI one only when
// a window, box or picture is first needed (platform/program_application.h).

struct TZxActions;

// True when the list, its branches and loop bodies, and the project's custom
// methods it calls are made only of commands that never show, draw or ask
// anything: the variable commands, branches, loops, exit, and method calls
// of the string, file and folder, and random kinds. Any other command, or a
// custom method that is not found, makes the answer false.
bool RunsWithoutWindows(const TZxActions& list);

// True when the project asks for a user name and password before its start
// actions: a desktop project with a user name (a web project asks on its
// pages).
bool LoginBoxAtStart();

// True when the project's start needs no window: no login box, and start
// actions that run without windows.
bool StartRunsWithoutWindows();
