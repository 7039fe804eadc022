#pragma once
// The folder the saved game lives in, as the platform keeps it. On the desktop a file is on
// disk once written. In a browser the folder is in memory, backed by the browser's storage:
// after each write the store has made durable it calls SaveFolderWritten(), and the page copies
// the folder to storage (tools/web/pre.js). The page's export and import of a save file call
// ExportSqliteStore and ImportSqliteStore through entry points defined beside it.
namespace th {

void SaveFolderWritten();

}  // namespace th
