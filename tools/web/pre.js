// The page side of the saved game (linked with --pre-js).
//
// /save is the game's data folder. Before the game starts it is mounted as IDBFS and filled from
// the browser's IndexedDB; after every write that the store makes durable, the game calls
// Module.trailheadSaveWritten() and the folder is copied back (one copy at a time; writes during
// a copy are taken by the next one). When the browser refuses storage (some private windows),
// /save stays an in-memory folder that cannot be written, so the game opens no saved game and
// plays on from memory, saying "Progress is not being saved".
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  addRunDependency('trailhead-save');
  var ready = function () { removeRunDependency('trailhead-save'); };
  var refuse = function (why) {
    console.warn('trailhead: browser storage unavailable (' + why + '); progress lasts this visit only');
    Module.trailheadStorage = 'refused';
    // Permissions hold from start-up on: the game cannot create its file here.
    FS.chmod('/save', 365 /* 0555 */);
    ready();
  };
  var idb = null;
  try { idb = typeof indexedDB != 'undefined' ? indexedDB : null; } catch (e) { idb = null; }
  if (!idb) return refuse('no IndexedDB');
  var probe;
  try { probe = idb.open('trailhead-probe'); } catch (e) { return refuse(String(e)); }
  probe.onerror = function (e) { e.preventDefault(); refuse('IndexedDB refused'); };
  probe.onsuccess = function () {
    probe.result.close();
    FS.mount(IDBFS, {}, '/save');
    FS.syncfs(true, function (err) {
      if (err) {
        FS.unmount('/save');
        return refuse(String(err));
      }
      Module.trailheadStorage = 'indexeddb';
      ready();
    });
  };
});

(function () {
  var syncing = false, again = false;
  Module.trailheadSyncs = 0;
  // Resolves once every write made so far is in IndexedDB (tests wait on it).
  var waiters = [];
  function sync() {
    if (Module.trailheadStorage !== 'indexeddb') return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('trailhead: cannot copy the saved game to browser storage: ' + err);
      else Module.trailheadSyncs++;
      if (again) { again = false; sync(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(!err); });
    });
  }
  Module.trailheadSaveWritten = sync;
  Module.trailheadSaved = function () {
    return new Promise(function (resolve) {
      if (!syncing) return resolve(true);
      waiters.push(resolve);
    });
  };

  var savePath = '/save/progress.db';
  // The saved game as one file, for the page's download: {ok, data} or {ok: false, error}.
  Module.trailheadExportSave = function () {
    var out = '/tmp/trailhead-export.db';
    var error = Module.ccall('th_web_export_save', 'string', ['string', 'string'], [savePath, out]);
    if (error) return { ok: false, error: error };
    var data = FS.readFile(out);
    FS.unlink(out);
    return { ok: true, data: data };
  };
  // Replaces the saved game with the file's bytes; on success the page reloads once the new
  // save is in browser storage, so the game starts over from it.
  Module.trailheadImportSave = function (bytes) {
    var file = '/tmp/trailhead-import.db';
    FS.writeFile(file, bytes);
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    var error = Module.ccall('th_web_import_save', 'string', ['string', 'string'], [file, savePath]);
    FS.unlink(file);
    if (error) {
      if (Module.resumeMainLoop) Module.resumeMainLoop();
      return { ok: false, error: error };
    }
    sync();
    Module.trailheadSaved().then(function () { location.reload(); });
    return { ok: true };
  };
})();

// A console line for the game (as typed into its on-screen console, opened with the ` key); it
// runs after the current frame and prints to the page's console log. False while no window.
Module.trailheadConsole = function (line) {
  return Module.ccall('th_web_console', 'number', ['string'], [line]) === 1;
};
