#include "platform/store/SaveFolder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "platform/store/KeyValueStore.h"
#endif

namespace th {

#ifdef __EMSCRIPTEN__

void SaveFolderWritten() {
    EM_ASM({
        if (Module.trailheadSaveWritten) Module.trailheadSaveWritten();
    });
}

#else

void SaveFolderWritten() {}

#endif

}  // namespace th

#ifdef __EMSCRIPTEN__

namespace {

// The last call's error, kept for the page to read (empty: it went through).
std::string g_error;

}  // namespace

// The page's export: the saved game at `storePath` copied to `file`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* th_web_export_save(const char* storePath,
                                                               const char* file) {
    g_error.clear();
    if (!th::ExportSqliteStore(storePath, file, &g_error) && g_error.empty())
        g_error = "the copy failed";
    return g_error.c_str();
}

// The page's import: `file` replaces the saved game at `storePath` (unchanged on failure).
extern "C" EMSCRIPTEN_KEEPALIVE const char* th_web_import_save(const char* file,
                                                               const char* storePath) {
    g_error.clear();
    if (!th::ImportSqliteStore(file, storePath, &g_error) && g_error.empty())
        g_error = "the copy failed";
    return g_error.c_str();
}

#endif
