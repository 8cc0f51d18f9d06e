#pragma once
// Talking to the window system outside the event loop.

// Sends what the program has asked of the window system so far (window
// properties such as the opacity, pictures painted) at once, without running
// the event loop. The X11 connection holds requests until the event loop
// would wait; a program that blocks its thread between changes (a fade)
// calls this after each. Nothing on window systems that send at once.
void FlushWindowSystem();
