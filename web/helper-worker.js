// The page's helper process (web/pre.js starts one per job): runs wickwater-helper.wasm's main once with
// the job's arguments, in a file system holding the files the page sent (the package and the job's
// input), and answers with the exit code and the file the helper wrote.
self.onmessage = function (e) {
  var job = e.data;
  function done(code, error) {
    var out = null;
    try { out = Module.FS.readFile(job.out); } catch (err) {}
    self.postMessage({ code: code, error: error || '', out: out, seconds: (performance.now() - started) / 1000 },
                     out ? [out.buffer] : []);
  }
  var started = performance.now();
  self.Module = {
    noInitialRun: true,
    locateFile: function (path) { return /\.wasm$/.test(path) ? job.wasm : path; },
    print: function (text) { self.postMessage({ log: text }); },
    printErr: function (text) { self.postMessage({ log: text }); },
    onAbort: function (what) { done(-2, 'the helper stopped: ' + what); },
    onRuntimeInitialized: function () {
      self.postMessage({ log: 'running ' + job.args.join(' ') });
      var FS = Module.FS;
      job.files.forEach(function (f) {
        var dir = f[0].substring(0, f[0].lastIndexOf('/'));
        if (dir) FS.mkdirTree(dir);
        FS.writeFile(f[0], f[1]);
      });
      var outDir = job.out.substring(0, job.out.lastIndexOf('/'));
      if (outDir) FS.mkdirTree(outDir);
      started = performance.now();
      var code;
      try {
        code = Module.callMain(job.args);
      } catch (err) {
        code = typeof err === 'object' && err && typeof err.status === 'number' ? err.status : -2;
        if (code === -2) return done(-2, 'the helper stopped: ' + err);
      }
      done(typeof code === 'number' ? code : 0);
    },
  };
  importScripts(job.js);
};
