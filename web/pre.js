// Runs inside the game's script before main: the data folder in the browser's persistent storage.
//
// SDL keeps the user data folder under /libsdl (/libsdl/Wickwater/Wickwater/). It is an IndexedDB-backed
// file system: read in before main starts, written back after every save (the game writes a save to a
// new file and renames it over the old one; the rename asks for a write-back), every few seconds for
// the log, and when the page is hidden or left (the game is paused first, which saves its settings). A write-back stores every changed file in one IndexedDB transaction, so the stored folder is
// always a whole earlier state of the game's folder, never a half-written save.
var wwData = { root: '/libsdl', busy: false, again: false, timer: 0, ready: false };

function wwPersist() {
  if (!wwData.ready) return;
  if (wwData.busy) { wwData.again = true; return; }
  wwData.busy = true;
  FS.syncfs(false, function (err) {
    wwData.busy = false;
    if (err) console.error('[web] could not store the data folder: ' + err);
    if (wwData.again) { wwData.again = false; wwPersist(); }
  });
}

function wwPersistSoon() {
  if (wwData.timer) return;
  wwData.timer = setTimeout(function () { wwData.timer = 0; wwPersist(); }, 100);
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(wwData.root);
  FS.mount(IDBFS, {}, wwData.root);
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var r = rename.apply(this, arguments);
    if (String(to).indexOf(wwData.root + '/') === 0) wwPersistSoon();
    return r;
  };
  addRunDependency('wickwater-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('[web] could not read the data folder, starting without it: ' + err);
    wwData.ready = true;
    removeRunDependency('wickwater-data');
  });
  setInterval(wwPersist, 5000);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) wwLeave();
    else if (Module.calledRun) Module._ww_web_page_hidden(0);
  });
  window.addEventListener('pagehide', wwLeave);
});

// The page is hidden or left: the game pauses as an app sent to the background does (the framework saves
// the settings that changed), then the data folder is written back.
function wwLeave() {
  if (Module.calledRun) Module._ww_web_page_hidden(1);
  wwPersist();
}

// The page's hooks (docs/web.md): the game's state and the hint replay, for the page and its test.
Module.wickwater = {
  state: function () { return JSON.parse(UTF8ToString(Module._ww_web_state())); },
  playHint: function () { return Module._ww_web_play_hint() === 1; },
  playLevel: function (mainLv, subLv) { return Module._ww_web_play_level(mainLv, subLv) === 1; },
  persist: wwPersist,
  leave: wwLeave,
};
