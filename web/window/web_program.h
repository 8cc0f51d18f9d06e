#pragma once
// The player of a web project: serves the project appended to the running
// executable on the project's port until the program is told to end.

// Creates the web server window as the main window, which starts the server
// and writes the line "The application server started, listening on port: "
// and the port on stderr, and runs the event loop; an error box and exit
// code 1 when the port cannot be opened. "Shut Down...", SIGTERM and SIGINT
// end the loop; the sessions then end and the server stops.
int RunWebServer();
