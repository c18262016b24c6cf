// The data folder (progress, analytics, log) in the browser's own storage: IndexedDB, mounted at
// /data and read back before the game starts, and written through after every save the game makes.
// Also routes the game's log lines to the console by their level.
(function () {
  var kDataDir = '/data';  // app/main.cpp's kWebDataDir
  var sync = { queued: false, running: false, again: false };

  // Copies the data folder into IndexedDB once the current frame is over, so the saves of one frame
  // go in one copy; a copy asked for while one runs follows it.
  Module.persistData = function () {
    if (sync.queued) return;
    sync.queued = true;
    setTimeout(function () {
      sync.queued = false;
      if (sync.running) { sync.again = true; return; }
      sync.running = true;
      FS.syncfs(false, function (err) {
        sync.running = false;
        if (err) console.warn('rovanta: progress could not be written to the browser\'s storage: ' + err);
        else Module.persistedCount = (Module.persistedCount || 0) + 1;
        if (sync.again) { sync.again = false; Module.persistData(); }
      });
    }, 0);
  };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir(kDataDir);
    FS.mount(IDBFS, {}, kDataDir);
    // The game starts once what earlier visits stored is back in the folder.
    addRunDependency('rovanta-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('rovanta: the stored progress cannot be read (' + err + '); this visit starts afresh');
      removeRunDependency('rovanta-data');
    });
    // The log and analytics lines written since the last save, when the tab goes away or hides.
    addEventListener('pagehide', Module.persistData);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') Module.persistData();
    });
  });

  // "[error] STORE: ..." to console.error, warnings to console.warn, the rest to console.log.
  if (!Module.printErr) {
    Module.printErr = function (line) {
      if (/^\[error\]/.test(line)) console.error(line);
      else if (/^\[warning\]/.test(line)) console.warn(line);
      else console.log(line);
    };
  }
})();
