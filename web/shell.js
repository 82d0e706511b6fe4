// The page around the game: loads it into the canvas, keeps the player's files in the
// browser's database (IndexedDB) with one tab at a time writing them, turns the back gesture
// into the game's back key, opens links in a new tab, shares pictures (the browser's share
// sheet, or a download), keeps the game for offline play (sw.js), and says on the page, in a
// bar above the game that never covers its controls, when something fails.
'use strict';

(function () {
  const statusBox = document.getElementById('status');
  const notices = document.getElementById('notices');
  const canvas = document.getElementById('canvas');
  // The folder the browser's database is mounted over. Every file the game keeps below it
  // (the save, the preferences, any further file such as an album of drawings) is copied
  // into the database after each write, and is back in place before the game starts.
  const saveRoot = '/save';

  // Every line the game printed, for whoever looks at the page (and for its tests).
  const lines = [];
  // How the player's files fare: copies to the database finished, failed, under way.
  const storage = { synced: 0, failed: 0, busy: false, lastError: '', skipped: 0 };
  const state = {
    lines, storage, firstFrameMs: null,
    owner: null,          // true: this tab writes the player's files; false: another tab does
    renderer: 'webgl',    // 'software' where the browser has no WebGL
    kept: [],             // files the game kept aside because it could not read them
    offlineReady: false,  // the service worker has the game for offline play
    where: null,          // (name) -> {x, y, w, h} in page pixels, for the page's tests
  };
  window.missingLine = state;

  function print(text) {
    lines.push(text);
    console.log(text);
  }

  function setStatus(text) {
    statusBox.textContent = text || '';
    statusBox.style.display = text ? 'block' : 'none';
  }

  // The bar of notices above the game: one line per kind, each closed by a tap. The game
  // gets the room that is left, so no notice covers a control.
  const shown = new Map();
  function notice(kind, text, { problem = true, action = null } = {}) {
    let row = shown.get(kind);
    if (!row) {
      row = document.createElement('div');
      row.className = 'notice';
      row.dataset.kind = kind;
      row.setAttribute('role', problem ? 'alert' : 'status');
      row.addEventListener('click', (e) => {
        if (e.target.tagName !== 'BUTTON') clearNotice(kind);
      });
      notices.appendChild(row);
      shown.set(kind, row);
    }
    row.classList.toggle('problem', problem);
    row.textContent = text;
    if (action) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = action.label;
      button.addEventListener('click', action.run);
      row.appendChild(button);
    }
    if (problem) console.error(text);
    layoutChanged();
  }
  function clearNotice(kind) {
    const row = shown.get(kind);
    if (!row) return;
    row.remove();
    shown.delete(kind);
    layoutChanged();
  }
  // The game takes its size from the canvas when the window's size changes; the bar moving
  // the canvas is such a change.
  function layoutChanged() {
    requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
  }

  // ---- Can this browser run the game at all?

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    setStatus('');
    notice('browser', 'This browser cannot run Missing Line: it has no WebAssembly. ' +
      'Open the page in a recent Chrome, Firefox, Safari or Edge.');
    return;
  }
  if (typeof indexedDB === 'undefined') {
    notice('storage', 'This browser keeps no files for the page, so your progress cannot be ' +
      'saved here: it lasts until the page closes.');
  }
  // Without WebGL the game draws in software into a canvas of the page's own pixels: drawn at
  // the screen's full density it would fill a corner of the screen. The game is told the
  // screen has one pixel per page pixel, and the browser scales the picture up.
  (function checkWebGl() {
    let gl = null;
    try {
      gl = document.createElement('canvas').getContext('webgl');
    } catch (e) {
      gl = null;
    }
    if (gl) {
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return;
    }
    state.renderer = 'software';
    try {
      Object.defineProperty(window, 'devicePixelRatio', { get: () => 1, configurable: true });
    } catch (e) {
      // an old browser: the game then draws at the page's own density anyway
    }
  })();

  // ---- One tab at a time writes the player's files.
  // A second tab plays with what was saved when it opened and saves nothing, so that it never
  // writes its older copy over the first tab's progress. A Web Lock decides (held for as long
  // as the owning page lives); where the page has none (not a secure context), a
  // BroadcastChannel handshake; where it has neither, the tab writes.

  const lockName = 'missing-line-save';
  let ownerKnown;
  const ownerDecided = new Promise((ok) => { ownerKnown = ok; });
  function decideOwner(owner) {
    if (state.owner !== null) return;
    state.owner = owner;
    print('[page] ' + (owner ? 'this tab keeps the saved progress'
      : 'another tab has the game open: this one saves nothing'));
    if (!owner) {
      notice('tabs', 'Missing Line is open in another tab or window. This one plays, but ' +
        'saves nothing, so that your progress there is kept. Close this one, or close the ' +
        'other and reload this one.', { problem: false });
      watchOtherTab();
    }
    ownerKnown(owner);
  }

  let channel = null;
  function claimByChannel() {
    if (typeof BroadcastChannel !== 'function') return decideOwner(true);
    channel = new BroadcastChannel(lockName);
    const me = { id: Math.random().toString(36).slice(2), since: performance.timeOrigin };
    // The earlier page wins a tie of two pages opening together.
    const before = (m) => m.since < me.since || (m.since === me.since && m.id < me.id);
    channel.onmessage = (e) => {
      const m = e.data || {};
      if (m.type === 'claim') {
        if (state.owner === true) channel.postMessage({ type: 'owned', id: me.id });
        else if (state.owner === null && before(m)) decideOwner(false);
        // A later page that missed this one's claim (it opened after it) hears it again.
        else if (state.owner === null) channel.postMessage({ type: 'claim', id: me.id, since: me.since });
      } else if (m.type === 'owned' && state.owner === null) {
        decideOwner(false);
      }
    };
    channel.postMessage({ type: 'claim', id: me.id, since: me.since });
    setTimeout(() => decideOwner(true), 400);
  }

  if (navigator.locks && typeof navigator.locks.request === 'function') {
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      decideOwner(Boolean(lock));
      // Held until the page goes.
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => claimByChannel());
  } else {
    claimByChannel();
  }

  // While another tab owns the files, says so when it has closed: a reload then plays on
  // with everything it saved. The lock is never taken here, so a reload of the other tab
  // finds it free.
  function watchOtherTab() {
    const gone = () => notice('tabs', 'The other tab has closed. Reload this page to play on ' +
      'with your saved progress.', { problem: false, action: { label: 'Reload', run: () => location.reload() } });
    if (navigator.locks && typeof navigator.locks.query === 'function') {
      const timer = setInterval(() => {
        navigator.locks.query().then((s) => {
          if (!s.held.some((l) => l.name === lockName)) {
            clearInterval(timer);
            gone();
          }
        }, () => clearInterval(timer));
      }, 2000);
    } else if (channel) {
      const timer = setInterval(() => {
        let answered = false;
        const listen = (e) => { if (e.data && e.data.type === 'owned') answered = true; };
        channel.addEventListener('message', listen);
        channel.postMessage({ type: 'claim', id: 'watcher', since: Infinity });
        setTimeout(() => {
          channel.removeEventListener('message', listen);
          if (!answered) {
            clearInterval(timer);
            gone();
          }
        }, 500);
      }, 3000);
    }
  }

  // ---- Copying the files to the database.
  // Emscripten's IDBFS reports neither a failed nor an aborted transaction (a full quota
  // aborts one), so its callback would never come and the page would wait for good. The page
  // watches the transactions a copy opens, and gives up on a copy that never ends, so that a
  // copy always ends, says why it failed, and the next write tries again.

  let copying = null;  // the copy under way: { end(err) }
  if (typeof IDBDatabase === 'function') {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function () {
      const t = open.apply(this, arguments);
      const copy = copying;
      if (copy) {
        t.addEventListener('abort', () => copy.end(t.error || new Error('the browser stopped the write')));
        t.addEventListener('error', (e) => {
          const err = (e.target && e.target.error) || t.error;
          // A request that ends because its transaction aborts: the abort says why.
          if (err && err.name === 'AbortError') return;
          copy.end(err || new Error('the browser refused the write'));
        });
      }
      return t;
    };
  }

  function copyToDatabase(done) {
    let ended = false;
    const copy = {
      end(err) {
        if (ended) return;
        ended = true;
        clearTimeout(timer);
        if (copying === copy) copying = null;
        done(err || null);
      },
    };
    const timer = setTimeout(() => copy.end(new Error('the browser did not finish the write')), 30000);
    copying = copy;
    try {
      FS.syncfs(false, (err) => copy.end(err));
    } catch (e) {
      copy.end(e);
    }
  }

  function reasonOf(err) {
    if (!err) return '';
    if (err.name === 'QuotaExceededError') return 'the storage this browser gives the page is full';
    return String(err.message || err.name || err.errno || err);
  }

  // One copy at a time; writes that come meanwhile are taken by one more copy when it ends.
  let again = false;
  function persist() {
    if (state.owner !== true) {
      storage.skipped++;
      return;
    }
    if (storage.busy) {
      again = true;
      return;
    }
    storage.busy = true;
    copyToDatabase((err) => {
      storage.busy = false;
      if (err) {
        storage.failed++;
        storage.lastError = (err && err.name) || reasonOf(err);
        print('[page] could not copy the files to the browser\'s storage: ' + reasonOf(err));
        notice('save', 'Your progress could not be saved in this browser (' + reasonOf(err) +
          '). Keep the page open: the game tries again at its next save.');
      } else {
        storage.synced++;
        clearNotice('save');
        noticeKeptFiles();
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }

  // ---- Files the game kept aside because it could not read them (a damaged save).

  function listKept(dir = saveRoot, out = []) {
    let names = [];
    try {
      names = FS.readdir(dir);
    } catch (e) {
      return out;
    }
    for (const name of names) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      let mode;
      try {
        mode = FS.stat(path).mode;
      } catch (e) {
        continue;
      }
      if (FS.isDir(mode)) listKept(path, out);
      else if (name.includes('.damaged')) out.push(path);
    }
    return out;
  }
  let keptBefore = new Set();
  function noticeKeptFiles() {
    const now = listKept();
    state.kept = now;
    const fresh = now.filter((p) => !keptBefore.has(p));
    if (fresh.length === 0) return;
    fresh.forEach((p) => keptBefore.add(p));
    const path = fresh[fresh.length - 1];
    const name = path.slice(path.lastIndexOf('/') + 1);
    print('[page] the game kept ' + path + ' aside');
    notice('kept', 'Your saved progress could not be read, so the game started afresh. The ' +
      'file was kept as "' + name + '": download it here or from the settings (the gear).',
      { action: { label: 'Download', run: () => downloadFile(path) } });
    // The copy and the new start belong in the database now, not at the next save.
    persist();
  }
  function downloadFile(path) {
    try {
      download(path.slice(path.lastIndexOf('/') + 1), 'application/octet-stream', FS.readFile(path));
    } catch (e) {
      notice('download', 'The file ' + path + ' could not be read: ' + reasonOf(e));
    }
  }

  // ---- Downloads and sharing.

  function download(name, type, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function pictureName() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, '0');
    return 'Missing Line ' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) +
      ' ' + two(d.getHours()) + '.' + two(d.getMinutes()) + '.' + two(d.getSeconds()) + '.png';
  }

  function share(id, type, bytes, subject, text) {
    const answer = (shared, how) => {
      print('[page] share ' + (shared ? 'done' : 'not done') + ' (' + how + ')');
      if (Module._ml_web_share_answer) Module.ccall('ml_web_share_answer', null, ['number', 'number', 'string'], [id, shared ? 1 : 0, how]);
    };
    const name = pictureName();
    const asDownload = () => {
      download(name, type, bytes);
      answer(true, 'download');
    };
    let file = null;
    try {
      file = new File([bytes], name, { type });
    } catch (e) {
      file = null;
    }
    const data = { files: [file], title: subject, text };
    if (file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share(data).then(() => answer(true, 'web-share'), (e) => {
        // The player closed the sheet: nothing more. Anything else (no gesture, a refusal):
        // the picture is downloaded instead, so it is never lost.
        if (e && e.name === 'AbortError') answer(false, 'web-share');
        else asDownload();
      });
    } else {
      asDownload();
    }
  }

  // ---- The back gesture.

  let back = null;
  function listenForBack() {
    // One extra history entry: the back gesture lands on it, the page tells the game and
    // puts the entry back. Browsers may skip entries the player never interacted with, so
    // the first back before any touch can leave the page, as a browser would.
    history.replaceState({ missingLine: 'start' }, '');
    history.pushState({ missingLine: 'game' }, '');
    back = function () {
      if (Module._ml_web_back) Module._ml_web_back();
      history.pushState({ missingLine: 'game' }, '');
    };
    window.addEventListener('popstate', back);
  }

  // ---- The game.

  const Module = {
    canvas: canvas,
    print: print,
    printErr: print,
    setStatus: function (text) {
      // Emscripten's download progress: "Downloading data... (12/34)".
      if (state.firstFrameMs === null) setStatus(text ? text.replace(/\(.*\)/, '') : 'Loading…');
    },
    preRun: [function () {
      ENV.XDG_DATA_HOME = saveRoot;
      ENV.ML_ASSET_DIR = '/assets';
      FS.mkdir(saveRoot);
      // The game starts once this tab knows whether it keeps the files, and they are back.
      addRunDependency('missing-line-save');
      ownerDecided.then(() => {
        try {
          FS.mount(IDBFS, {}, saveRoot);
        } catch (e) {
          notice('storage', 'Your saved progress could not be read from this browser (' +
            reasonOf(e) + '); the game starts afresh.');
          removeRunDependency('missing-line-save');
          return;
        }
        FS.syncfs(true, function (err) {
          if (err) {
            notice('storage', 'Your saved progress could not be read from this browser (' +
              reasonOf(err) + '); the game starts afresh.');
          }
          keptBefore = new Set(listKept());
          state.kept = [...keptBefore];
          removeRunDependency('missing-line-save');
        });
      });
    }],
    onAbort: function (what) {
      setStatus('');
      notice('stopped', 'The game stopped: ' + what + '. Reload the page to play again.');
    },
    // Called by the game.
    mlFirstFrame: function () {
      // From the start of the page's navigation.
      state.firstFrameMs = Math.round(performance.now());
      setStatus('');
      print('[page] first frame ' + state.firstFrameMs + ' ms after the page was opened' +
        (state.renderer === 'software' ? ' (drawn without WebGL)' : ''));
      noticeKeptFiles();
      keepForOffline();
    },
    mlAfterWrite: function (path, ok, error) {
      if (!ok) {
        if (state.owner === false) return;  // the other tab's files: nothing is lost
        storage.failed++;
        storage.lastError = error;
        print('[page] could not save ' + path + ': ' + error);
        const reason = error.slice(error.lastIndexOf(': ') + 2) || error;
        notice('save', 'Your progress could not be saved in this browser (' +
          path.slice(path.lastIndexOf('/') + 1) + ': ' + reason + '). The game tries again ' +
          'at its next save.');
        return;
      }
      if (path.startsWith(saveRoot + '/')) persist();
    },
    mlOpenLink: function (url) {
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    mlDownload: download,
    mlShare: share,
    mlStopped: function () {
      if (back) window.removeEventListener('popstate', back);
      setStatus('The game has ended. Reload the page to play again.');
    },
  };
  window.Module = Module;

  // Where a control of the game is on the page, by its name (the tests tap by name).
  state.where = function (name) {
    if (!Module._ml_web_where) return null;
    const at = Module.ccall('ml_web_where', 'number', ['string'], [name]);
    if (!at) return null;
    const f = Module.HEAPF32.subarray(at >> 2, (at >> 2) + 4);
    const r = canvas.getBoundingClientRect();
    const sx = r.width / canvas.width, sy = r.height / canvas.height;
    return { x: r.left + f[0] * sx, y: r.top + f[1] * sy, w: f[2] * sx, h: f[3] * sy };
  };

  // ---- Offline: the service worker keeps the game once it has been played here.

  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready)
      .then(() => {
        state.offlineReady = true;
        print('[page] the game is kept for offline play');
      }, (e) => print('[page] the game could not be kept for offline play: ' + reasonOf(e)));
  }

  window.addEventListener('error', function (e) {
    if (e && e.message) notice('page', 'The page failed: ' + e.message);
  });
  listenForBack();
  setStatus('Loading…');
  const script = document.createElement('script');
  script.src = 'missing-line.js';
  script.async = true;
  script.onerror = () => {
    setStatus('');
    notice('load', 'The game could not be loaded (missing-line.js). Check the connection and reload the page.');
  };
  document.body.appendChild(script);
})();
