#pragma once
// Installs the database dialogs as the property dialogs the model calls
// (the "Database..." command, the project page's row and the offer of
// GetDBConnectionNames all reach EditDBConnections through it).

#include <functional>

struct TZxObject;

// pageRoot gives the edited page's root object, whose table and query
// objects let go of a connection before it is closed or deleted.
void InstallDBDialogs(std::function<TZxObject*()> pageRoot);
