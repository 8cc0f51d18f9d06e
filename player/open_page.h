#pragma once
// Opening a page of the project in a window of its own: a new window, a
// modal window, or the full-screen background behind the other windows.
// Also minimising and restoring the application's page windows.

class TZentrixForm;

// Opens page pageIndex: mode 0 in a new window, 1 (and 3) as a modal window,
// 2 as the full-screen background, which closes the one open before. A page
// with anyKeyClose closes on any key or click; one with closeAfterMs above
// 100 closes that long after it has faded in. The page's show actions run
// as it is shown, before this returns (for a modal page before its modal
// run), so the caller's next action sees what they did; its fade-in follows
// from the event loop.
//
// Modal: returns once the page has closed, with the closed page form; the
// caller reads its FormResult and then frees it with ReleaseModalPage. The
// other modes show the page and return it when the project uses script
// syntax (null otherwise); those pages free themselves when they close.
// Null for a page index out of range.
TZentrixForm* OpenPage(int pageIndex, int mode, bool anyKeyClose, int closeAfterMs);

// Frees a modal page form that OpenPage returned; other pages free
// themselves and are left alone.
void ReleaseModalPage(TZentrixForm* page);

// Minimises, or restores, every top-level page window that is shown.
void MinimizePageWindows();
void RestorePageWindows();
