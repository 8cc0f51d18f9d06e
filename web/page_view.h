#pragma once
// Whether a request for the page shows it to the user. Only a page view
// takes what waits for the next page (the messages queued, the focus an
// action asked for) and gives a token that a post may bring back. A HEAD
// sends no body; a browser that loads the page as a picture, a script's
// fetch or a frame (the page refuses to be framed) says so in its fetch
// headers. A client that says nothing of what it loads (no browser, or an
// older one) is taken as a page view.

#include "web/http_server.h"

bool ShowsThePage(const THttpRequest& req);
