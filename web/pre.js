// Runs inside the game's script before main: the data folder in the browser's persistent storage.
//
// SDL keeps the user data folder under /libsdl (/libsdl/Wickwater/Wickwater/). It lives in memory and is
// read from IndexedDB before main starts (the database of emcc's IDBFS, whose entries this keeps). Each
// save is stored on its own as soon as it is made: the game writes a save to a new file and renames it
// over the old one, and the rename stores that one file, with its folders, in one IndexedDB transaction
// started at once, so the stored folder always holds whole saves. Nothing else is written back, except the
// log when the page is hidden or left.
//
// One tab writes at a time. A page that starts takes the writer's lock (Web Locks, stealing it); the tab
// that held it is told, stops writing and shows a notice. Every store also carries a generation number,
// read with the folder and announced to the other tabs: a tab that has heard of a newer generation than
// its own never writes again (it stops and says so), also where a browser has no Web Locks. Where IndexedDB refuses (a private window), the game
// plays on and the page says that progress will not be kept.
var wwData = {
  root: '/libsdl',
  generationFile: '/libsdl/.ww-generation',
  generation: 0,        // of the folder this tab read or last stored
  ready: false,         // the folder has been read
  writing: true,        // this tab may store (false: another tab took over, or storage refused)
  inFlight: 0,          // stores made that IndexedDB has not completed yet
  heard: 0,             // the newest generation another tab announced
  channel: null,        // where the tabs announce their stores
  lock: null,           // resolves the held writer's lock when called
};

// A line over the game for what the player must know about their progress (web/shell.html shows it), in
// the browser's language where the game speaks it.
var wwZh = /^zh/i.test(navigator.language || '');
var wwWords = wwZh ? {
  takenOver: 'Wickwater 已在另一个标签页中打开,进度由那里保存。此标签页不再保存进度;重新加载即可在这里继续。',
  newer: 'Wickwater 在另一个标签页中保存了更新的进度。此标签页不再保存;重新加载即可带着那份进度继续。',
  noStorage: '此浏览器窗口不保存数据(无痕浏览或已关闭存储):可以游玩,但进度不会保留。',
} : {
  takenOver: 'Wickwater was opened in another tab, which saves the progress now. This tab no longer saves; ' +
             'reload it to play here.',
  newer: 'Wickwater saved newer progress in another tab. This tab no longer saves; reload it to play on with ' +
         'that progress.',
  noStorage: 'This browser window does not keep data (private browsing, or storage is switched off): you can ' +
             'play, but your progress will not be kept.',
};
function wwNotice(text) {
  if (typeof Module.notice === 'function') Module.notice(text);
  console.warn('[web] ' + text);
}

function wwStopWriting(why) {
  if (!wwData.writing) return;
  wwData.writing = false;
  wwNotice(why);
}

// The folders above path (inside the data root) and path itself, as IDBFS stores them.
function wwEntries(path) {
  var out = [];
  var parts = path.substring(wwData.root.length + 1).split('/');
  var at = wwData.root;
  for (var i = 0; i < parts.length; i++) {
    at += '/' + parts[i];
    var stat;
    try { stat = FS.stat(at); } catch (e) { return null; }  // gone meanwhile
    if (FS.isDir(stat.mode)) {
      out.push([at, { timestamp: stat.mtime, mode: stat.mode }]);
    } else if (FS.isFile(stat.mode)) {
      out.push([at, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(at) }]);
    }
  }
  return out;
}

function wwGenerationEntry(n) {
  return { timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(String(n)) };
}

function wwReadGeneration(entry) {
  if (!entry || !entry.contents) return 0;
  var n = parseInt(new TextDecoder().decode(entry.contents), 10);
  return isFinite(n) ? n : 0;
}

// Stores the file at path (or removes it: removed = true) and the next generation, in one transaction
// whose requests are all made now and which is committed at once, so that a page closed or reloaded right
// after a save still completes it: nothing in it waits for this page to answer. Before it, the generation
// it follows is compared with the newest another tab has announced (each store announces its own on a
// broadcast channel): a tab never writes after a newer folder than the one it read or wrote.
function wwStore(path, removed) {
  if (!wwData.ready || !wwData.writing) return;
  if (wwData.heard > wwData.generation) {
    wwStopWriting(wwWords.newer);
    return;
  }
  var entries = removed ? [] : wwEntries(path);
  if (!entries) return;
  var db = IDBFS.dbs[wwData.root];
  if (!db) return;
  var next = wwData.generation + 1;
  var tx;
  try {
    tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    entries.forEach(function (pair) { store.put(pair[1], pair[0]); });
    if (removed) store.delete(path);
    store.put(wwGenerationEntry(next), wwData.generationFile);
    if (tx.commit) tx.commit();
  } catch (e) {
    console.error('[web] could not store ' + path + ': ' + e);
    return;
  }
  wwData.generation = next;
  wwData.inFlight++;
  if (wwData.channel) wwData.channel.postMessage({ generation: next });
  tx.oncomplete = function () { wwData.inFlight--; };
  tx.onabort = tx.onerror = function (e) {
    if (e && e.preventDefault) e.preventDefault();
    wwData.inFlight--;
    console.error('[web] could not store ' + path + ': ' + (tx.error || 'refused'));
  };
}

function wwInside(path) {
  return String(path).indexOf(wwData.root + '/') === 0;
}

// The writer's lock: held for the page's life; taken from an older tab, which is told. A tab that takes
// it from another waits (at most a second) for that tab to say it has stopped writing, so that a save the
// older tab made in its last moment as the writer (hidden by the new tab, it saves as a paused app does) is
// in the folder this tab reads, and not a newer generation than the one it read.
function wwTakeLock(then) {
  if (!navigator.locks || !navigator.locks.request) return then();
  var started = false;
  var start = function () { if (!started) { started = true; then(); } };
  navigator.locks.query().then(function (held) {
    var taken = (held.held || []).some(function (l) { return l.name === 'wickwater-saves'; });
    navigator.locks.request('wickwater-saves', { steal: true }, function () {
      if (!taken) start();
      else {
        wwData.onReleased = start;
        setTimeout(start, 1000);
      }
      return new Promise(function (resolve) { wwData.lock = resolve; });
    }).catch(function () {
      if (!started) return start();
      wwStopWriting(wwWords.takenOver);
      // Told once every store made so far is complete, so the new writer reads them.
      var tell = function () {
        if (wwData.inFlight > 0) return setTimeout(tell, 10);
        if (wwData.channel) wwData.channel.postMessage({ released: true, generation: wwData.generation });
      };
      tell();
    });
  }, start);
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(wwData.root);
  FS.mount(IDBFS, {}, wwData.root);
  var rename = FS.rename, unlink = FS.unlink;
  FS.rename = function (from, to) {
    var r = rename.apply(this, arguments);
    if (wwInside(to)) wwStore(String(to), false);
    if (wwInside(from)) wwStore(String(from), true);
    return r;
  };
  FS.unlink = function (path) {
    var r = unlink.apply(this, arguments);
    if (wwInside(path)) wwStore(String(path), true);
    return r;
  };
  addRunDependency('wickwater-data');
  if (typeof BroadcastChannel === 'function') {
    wwData.channel = new BroadcastChannel('wickwater-saves');
    wwData.channel.onmessage = function (e) {
      if (e.data && e.data.generation > wwData.heard) wwData.heard = e.data.generation;
      if (e.data && e.data.released && wwData.onReleased) wwData.onReleased();
    };
  }
  wwTakeLock(function () {
    FS.syncfs(true, function (err) {
      if (err) {
        wwData.writing = false;
        wwNotice(wwWords.noStorage);
        console.error('[web] could not read the data folder, starting without it: ' + err);
      } else {
        try { wwData.generation = wwReadGeneration({ contents: FS.readFile(wwData.generationFile) }); } catch (e) {}
        // What was announced before this tab read the folder is in what it read.
        wwData.heard = Math.min(wwData.heard, wwData.generation);
      }
      wwData.ready = true;
      removeRunDependency('wickwater-data');
    });
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) wwLeave();
    else if (Module.calledRun) Module._ww_web_page_hidden(0);
  });
  window.addEventListener('pagehide', wwLeave);
});

// The page is hidden or left: the game pauses as an app sent to the background does (the framework saves
// the settings that changed, each save stored as it is renamed), then the log is stored.
function wwLeave() {
  if (Module.calledRun) Module._ww_web_page_hidden(1);
  var logs = ['wickwater.log'];
  try {
    FS.readdir(wwData.root + '/Wickwater/Wickwater');
    logs.forEach(function (name) {
      var path = wwData.root + '/Wickwater/Wickwater/' + name;
      try { FS.stat(path); wwStore(path, false); } catch (e) {}
    });
  } catch (e) {}
}

// The page's hooks (docs/web.md): the game's state and the hint replay, for the page and its test.
Module.wickwater = {
  state: function () { return JSON.parse(UTF8ToString(Module._ww_web_state())); },
  playHint: function () { return Module._ww_web_play_hint() === 1; },
  playLevel: function (mainLv, subLv) { return Module._ww_web_play_level(mainLv, subLv) === 1; },
  // Whether every store asked for has reached IndexedDB, and whether this tab still writes.
  storage: function () {
    return { stored: wwData.inFlight === 0, writing: wwData.writing, generation: wwData.generation };
  },
  leave: wwLeave,
  // My levels: a level file saved as a download, and one chosen with the file picker handed to the game
  // (through a file of its own in memory, read as a dropped file is; what is over 8 MB is cut there and
  // refused by the game as too large).
  downloadLevel: function (name, text) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  },
  pickLevelFile: function () {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.level,.json,application/json';
    input.onchange = function () {
      var f = input.files && input.files[0];
      if (!f) return;
      f.slice(0, 8 * 1024 * 1024 + 1).arrayBuffer().then(function (bytes) {
        var path = '/tmp/picked.level';
        FS.writeFile(path, new Uint8Array(bytes));
        Module.ccall('ww_web_level_picked', null, ['string', 'string'], [path, f.name]);
      });
    };
    input.click();
  },
};

// The page's helper process (src/game/web/PageHelper.h): each job is a Web Worker running
// wickwater-helper.wasm's main with the arguments the desktop's helper gets. The worker's file system gets
// the whole package (once every part of it is in) and every file the arguments name; when the helper
// ends, the file it wrote at `out` comes back into this file system at the same path (stored with the
// saves when it is in the data folder). The helper's files are fetched by checksum when a job first
// wants them, so the service worker's cache keeps them for the next time.
var wwHelperJobs = {}, wwHelperNext = 1;
function wwHelperUrl(name) {
  return name + '?v=' + Module.wwHelperFiles[name].sha256.slice(0, 16);
}
function wwPackageFiles(path, list) {
  FS.readdir(path).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var full = path + '/' + name, st = FS.stat(full);
    if (FS.isDir(st.mode)) wwPackageFiles(full, list);
    else list.push([full, FS.readFile(full)]);
  });
  return list;
}
function wwHelperRun(job) {
  if (job.stopped) return;
  if (Module.wwAllParts && !Module.wwAllParts()) return setTimeout(function () { wwHelperRun(job); }, 100);
  var files = wwPackageFiles('/package', []);
  job.args.forEach(function (a) {
    try { if (FS.isFile(FS.stat(a).mode)) files.push([a, FS.readFile(a)]); } catch (e) {}
  });
  var worker;
  try {
    worker = new Worker(wwHelperUrl('wickwater-helper-worker.js'));
  } catch (e) {
    job.code = -2;
    job.error = 'the helper could not be started: ' + e.message;
    return;
  }
  job.worker = worker;
  worker.onmessage = function (e) {
    var m = e.data;
    if (m.log !== undefined) return console.log('[helper] ' + m.log);
    if (m.out) {
      var dir = job.out.substring(0, job.out.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(job.out, m.out);
      if (job.out.indexOf(wwData.root + '/') === 0) wwStore(job.out, false);
    }
    job.seconds = m.seconds;
    job.total = (performance.now() - job.started) / 1000;
    job.code = m.code;
    if (m.error) job.error = m.error;
    worker.terminate();
    job.worker = null;
  };
  worker.onerror = function (e) {
    e.preventDefault();
    job.code = -2;
    job.error = 'the helper stopped: ' + (e.message || 'its script failed');
    worker.terminate();
    job.worker = null;
  };
  worker.postMessage({
    args: job.args, out: job.out, files: files,
    js: wwHelperUrl('wickwater-helper.js'), wasm: wwHelperUrl('wickwater-helper.wasm'),
  });
}
Module.wwHelper = {
  available: function () {
    return typeof Worker !== 'undefined' && !!Module.wwHelperFiles;
  },
  start: function (args, out) {
    if (!Module.wwHelper.available()) return 0;
    var id = wwHelperNext++;
    var job = wwHelperJobs[id] = { args: args, out: out, code: -1, error: '', started: performance.now() };
    wwHelperRun(job);
    return id;
  },
  poll: function (id) {
    var job = wwHelperJobs[id];
    if (!job) return { code: -2, error: 'no such helper job' };
    if (job.code !== -1) delete wwHelperJobs[id];
    Module.wwHelperLast = { args: job.args, code: job.code, seconds: job.seconds, total: job.total, error: job.error };
    return { code: job.code, error: job.error };
  },
  stop: function (id) {
    var job = wwHelperJobs[id];
    if (!job) return;
    job.stopped = true;
    if (job.worker) job.worker.terminate();
    delete wwHelperJobs[id];
  },
};
