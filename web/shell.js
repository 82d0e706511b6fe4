// The page around the game: loads it into the canvas, keeps the player's files in the
// browser's database (IndexedDB), turns the back gesture into the game's back key, opens
// links in a new tab, downloads shared pictures, and says on the page when something fails.
'use strict';

(function () {
  const statusBox = document.getElementById('status');
  const problemBox = document.getElementById('problem');
  const canvas = document.getElementById('canvas');
  // The folder the browser's database is mounted over; the game keeps its files below it.
  const saveRoot = '/save';

  // Every line the game printed, for whoever looks at the page (and for its tests).
  const lines = [];
  // How the player's files fare: copies to the database finished, failed, under way.
  const storage = { synced: 0, failed: 0, busy: false, lastError: '' };
  window.missingLine = { lines, storage, firstFrameMs: null };

  function setStatus(text) {
    statusBox.textContent = text || '';
    statusBox.style.display = text ? 'block' : 'none';
  }

  function showProblem(text) {
    console.error(text);
    problemBox.textContent = text;
    problemBox.classList.add('shown');
  }

  function hideProblem() {
    problemBox.classList.remove('shown');
  }
  problemBox.addEventListener('click', hideProblem);

  function print(text) {
    lines.push(text);
    console.log(text);
  }

  // Threads need shared memory, which a browser gives only to a page served cross-origin
  // isolated (scripts/web-serve.mjs sends the two headers that ask for it).
  if (typeof SharedArrayBuffer === 'undefined' || !window.crossOriginIsolated) {
    setStatus('');
    showProblem('This page needs to be served with cross-origin isolation ' +
      '(the headers Cross-Origin-Opener-Policy: same-origin and ' +
      'Cross-Origin-Embedder-Policy: require-corp). Serve it with scripts/web-serve.mjs.');
  }

  // Copies the files to the database. One copy at a time; writes that come meanwhile are
  // taken by one more copy when it ends.
  let again = false;
  let saveProblem = false;
  function persist() {
    if (storage.busy) {
      again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function (err) {
      storage.busy = false;
      if (err) {
        storage.failed++;
        storage.lastError = String(err && (err.message || err.name || err.errno) || err);
        saveProblem = true;
        showProblem('Your progress could not be saved in this browser (' + storage.lastError +
          '). Keep the page open; the game tries again at its next save. Tap to close.');
      } else {
        storage.synced++;
        if (saveProblem) {
          saveProblem = false;
          hideProblem();
        }
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }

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

  const Module = {
    canvas: canvas,
    print: print,
    printErr: print,
    setStatus: function (text) {
      // Emscripten's download progress: "Downloading data... (12/34)".
      if (window.missingLine.firstFrameMs === null) setStatus(text ? text.replace(/\(.*\)/, '') : 'Loading…');
    },
    preRun: [function () {
      ENV.XDG_DATA_HOME = saveRoot;
      ENV.ML_ASSET_DIR = '/assets';
      FS.mkdir(saveRoot);
      FS.mount(IDBFS, {}, saveRoot);
      // The game starts once the player's files are back from the database.
      addRunDependency('missing-line-save');
      FS.syncfs(true, function (err) {
        if (err) {
          showProblem('Your saved progress could not be read from this browser (' + err +
            '); the game starts afresh.');
        }
        removeRunDependency('missing-line-save');
      });
    }],
    onAbort: function (what) {
      setStatus('');
      showProblem('The game stopped: ' + what + '. Reload the page to play again.');
    },
    // Called by the game.
    mlFirstFrame: function () {
      // From the start of the page's navigation.
      window.missingLine.firstFrameMs = Math.round(performance.now());
      setStatus('');
      print('[page] first frame ' + window.missingLine.firstFrameMs + ' ms after the page was opened');
    },
    mlAfterWrite: function (path, ok, error) {
      if (!ok) {
        storage.failed++;
        storage.lastError = error;
        saveProblem = true;
        print('[page] could not save ' + path + ': ' + error);
        const reason = error.slice(error.lastIndexOf(': ') + 2) || error;
        showProblem('Your progress could not be saved in this browser (' +
          path.slice(path.lastIndexOf('/') + 1) + ': ' + reason + '). Tap to close.');
        return;
      }
      if (path.startsWith(saveRoot + '/')) persist();
    },
    mlOpenLink: function (url) {
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    mlDownload: function (name, bytes) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    },
    mlStopped: function () {
      if (back) window.removeEventListener('popstate', back);
      setStatus('The game has ended. Reload the page to play again.');
    },
  };
  window.Module = Module;

  window.addEventListener('error', function (e) {
    if (e && e.message) showProblem('The page failed: ' + e.message);
  });
  listenForBack();
  setStatus('Loading…');
})();
