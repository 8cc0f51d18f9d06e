#pragma once
// The table and query objects of a page that read through a connection:
// counted before a connection is closed or deleted, and let go of it first,
// so that no data set keeps a handle on a connection that is gone.

class TZxDBConnection;
struct TZxObject;

// The data sets under root (at any depth) that use the open connection.
int CountAttachedDataSets(const TZxObject* root, const TZxDBConnection& connection);
// Closes those data sets and clears their handle (their DatabaseName stays).
void DetachDataSets(TZxObject* root, const TZxDBConnection& connection);
