/*
 * Builds the HTTP server by loading its module's exported factory function at run time.
 */
#include "web/http_server.h"

#include "platform/module_loader.h"

std::unique_ptr<IHttpServer> CreateHttpServer(QString* error) {
    return CreateFromModule<IHttpServer>("libquell_http.so", "QuellCreateHttpServer", error);
}
