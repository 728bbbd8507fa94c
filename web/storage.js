// The game's files on the browser's storage. /persist holds the data folder and the preference
// file beside it; IndexedDB keeps a copy, read back before the game starts and written after
// every durable change the game makes. Each copy is one IndexedDB transaction, so a reload in
// the middle of one leaves the previous copy whole; one copy runs at a time, and changes made
// meanwhile start the next when it ends.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("slidelock-storage");
  FS.syncfs(true, function (error) {
    if (error) {
      Module.slidelockStorage.problem(
        "Saved progress could not be read from this browser's storage (" + error + ").");
    }
    removeRunDependency("slidelock-storage");
  });
});

Module.slidelockStorage = {
  copying: false,
  changedMeanwhile: false,
  failed: false,
  save: function () {
    var storage = Module.slidelockStorage;
    if (storage.copying) {
      storage.changedMeanwhile = true;
      return;
    }
    storage.copying = true;
    FS.syncfs(false, function (error) {
      storage.copying = false;
      if (error && !storage.failed) {
        storage.failed = true;
        storage.problem("Progress cannot be kept in this browser's storage (" + error + ").");
      }
      if (storage.changedMeanwhile) {
        storage.changedMeanwhile = false;
        storage.save();
      }
    });
  },
  // Whether a change is still on its way to IndexedDB.
  pending: function () {
    var storage = Module.slidelockStorage;
    return storage.copying || storage.changedMeanwhile;
  },
  problem: function (text) {
    if (Module.showNote) Module.showNote(text);
    else console.warn("Slidelock: " + text);
  },
};
