// The page's side of the game's start: the player's files live in the
// browser's IndexedDB (read before main runs; written after each save and
// when the page is hidden), and the game's command line comes from the
// address (?autoplay&stories=1 -> --autoplay --stories 1).
if (typeof document !== 'undefined' && location.search.length > 1) {
  Module['arguments'] = Module['arguments'] || [];
  for (const part of location.search.substring(1).split('&')) {
    const [name, value] = part.split('=').map(decodeURIComponent);
    if (!/^[a-z][a-z-]*$/.test(name)) continue; // only option names, never paths or other text
    Module['arguments'].push('--' + name);
    if (value !== undefined && value !== '') Module['arguments'].push(value);
  }
}
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  if (typeof indexedDB === 'undefined' || typeof document === 'undefined') {
    Module['flushData'] = function () {};
    return; // Node: the run's files stay in memory
  }
  // The game's per-user folder is $HOME/.local/share/streamer.
  const folder = '/home/web_user/.local/share';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  let busy = false, again = false;
  Module['flushData'] = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error('The save could not be stored in the browser: ' + error);
      if (again) { again = false; Module['flushData'](); }
    });
  };
  addRunDependency('player-files');
  FS.syncfs(true, function (error) {
    if (error) console.error('The saved game could not be read from the browser: ' + error);
    removeRunDependency('player-files');
  });
  const leave = function () { Module['flushData'](); };
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') leave(); });
  window.addEventListener('pagehide', leave);
});
