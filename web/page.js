// The page around the program: the canvas, keys as DOS key codes, the beep, the folder kept in
// IndexedDB, downloads, the end of a run and "Start again", offline use. The program's side is
// src/platform/web/web_display.cpp, which reaches this file as `Module.page`.
'use strict';
(function () {
  const FOLDER = '/grapheos';        // the program's current folder, kept across reloads
  const EXAMPLES = '/examples';      // the examples come with the page
  const CHARACTER = 0x1000000;       // a typed character: this mark plus its code point
  const WIDTH = 640, HEIGHT = 350;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = context.createImageData(WIDTH, HEIGHT);
  const stage = document.getElementById('stage');
  const note = document.getElementById('note');
  const endPanel = document.getElementById('end');
  const report = document.getElementById('report');
  const recordingButton = document.getElementById('recording');
  const consoleView = document.getElementById('console');

  // Keys wait here until the program takes them.
  let keys = [];
  let wake = null;            // ends the program's current wait
  let waiting = false;        // the program waits (or polls) for a key
  let exitCode = null;        // the run's exit code once it has ended
  let module = null;          // the running program
  let folderChanged = false;  // written since the folder was last saved
  let recordingPath = null;   // the file the program wrote last: the recording
  let consoleText = '';       // the DOS screen: standard output while no graphics are shown
  let graphicsShown = false;  // the canvas shows the program's screen
  let audio = null;
  let pictureNumber = 0;
  // For the benchmarks: when the run started (0: the page's own start), the first prompt,
  // and for each typed key the milliseconds until the canvas changed and whether that was
  // before the next animation frame.
  const timings = { start: 0, firstPrompt: null, keyToPresent: [], keyShownInFrame: [] };
  let keyTime = null;         // when the last key came, until the canvas shows its effect
  let presentedSinceKey = false;

  // The program's parameters come from the address: ?args=/rdemo.drw%20/s, ?run=optima.drw.
  function programArguments() {
    const query = new URLSearchParams(location.search);
    const list = (query.get('args') || '').split(/\s+/).filter(Boolean);
    if (query.get('run')) list.unshift('--run', query.get('run'));
    return list;
  }

  function baseName(path) { return path.slice(path.lastIndexOf('/') + 1); }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // ---- the folder -------------------------------------------------------------------------

  let lastSave = Promise.resolve();   // a new run reads the folder only after it is saved

  function saveFolder() {
    if (!module || !folderChanged) return lastSave;
    folderChanged = false;
    const FS = module.FS;
    lastSave = lastSave.then(() => new Promise(resolve => FS.syncfs(false, error => {
      if (error) console.warn('grapheos: the folder could not be saved', error);
      resolve();
    })));
    return lastSave;
  }

  // Every change to the folder is noticed, so that it is saved before the next wait for a key.
  function watchFolder(FS) {
    const wrap = (name, after) => {
      const original = FS[name];
      FS[name] = function () {
        const result = original.apply(this, arguments);
        after.apply(null, arguments);
        return result;
      };
    };
    const inFolder = path => typeof path === 'string' && path.startsWith(FOLDER + '/');
    wrap('write', stream => {
      if (!inFolder(stream.path)) return;
      folderChanged = true;
      if (/\.drw$/i.test(stream.path)) {
        recordingPath = stream.path;
        recordingButton.disabled = false;
      }
    });
    wrap('close', stream => { if (inFolder(stream.path)) folderChanged = true; });
    wrap('unlink', () => { folderChanged = true; });
    wrap('rename', () => { folderChanged = true; });
  }

  // The folder's database, opened as the page starts rather than once the program's script
  // has loaded: opening it (creating it, at a first visit) is the longest step of the start
  // after the download. It is opened as the runtime's IDBFS opens its databases (version and
  // store as IDBFS_DB below), and handed to IDBFS, which then opens none of its own.
  const IDBFS_DB = { version: 21, store: 'FILE_DATA' };
  const folderDatabase = new Promise(resolve => {
    let request;
    try {
      request = indexedDB.open(FOLDER, IDBFS_DB.version);
    } catch (error) {
      resolve(null);   // IDBFS tries again and reports what it finds
      return;
    }
    request.onupgradeneeded = () => {
      const files = request.result.objectStoreNames.contains(IDBFS_DB.store)
        ? request.transaction.objectStore(IDBFS_DB.store)
        : request.result.createObjectStore(IDBFS_DB.store);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = event => { event.preventDefault(); resolve(null); };
  });

  function mountFolder(Module) {
    const FS = Module.FS;
    const IDBFS = FS.filesystems.IDBFS;
    FS.mkdir(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    Module.addRunDependency('folder');
    folderDatabase.then(db => {
      if (db && IDBFS.DB_VERSION === IDBFS_DB.version && IDBFS.DB_STORE_NAME === IDBFS_DB.store && IDBFS.dbs) {
        IDBFS.dbs[FOLDER] = db;
      }
      FS.syncfs(true, error => {
        if (error) console.warn('grapheos: the saved folder could not be read', error);
        Module.removeRunDependency('folder');
      });
    });
  }

  // The examples join the folder unless a file of that name is there already. They come with
  // every visit, so they are not saved for their own sake: the first prompt waits for no
  // write to the browser's storage (the next save of the folder takes them along).
  function prepareFolder(Module) {
    const FS = Module.FS;
    for (const name of FS.readdir(EXAMPLES)) {
      if (name === '.' || name === '..') continue;
      const target = FOLDER + '/' + name;
      if (!FS.analyzePath(target).exists) FS.writeFile(target, FS.readFile(EXAMPLES + '/' + name));
    }
    FS.chdir(FOLDER);
    watchFolder(FS);
  }

  function addFiles(fileList) {
    const files = Array.from(fileList).filter(f => /\.drw$/i.test(f.name));
    if (!files.length) {
      note.textContent = 'Only command files (.drw) can be opened.';
      return;
    }
    Promise.all(files.map(f => f.arrayBuffer().then(data => {
      module.FS.writeFile(FOLDER + '/' + f.name, new Uint8Array(data));
      return f.name;
    }))).then(names => {
      folderChanged = true;
      note.replaceChildren();
      names.forEach((name, i) => {
        const code = document.createElement('code');
        code.textContent = 'ld ' + name.replace(/\.drw$/i, '');
        note.append(i ? ', ' : '', code);
      });
      note.append(' to run ' + (names.length > 1 ? 'them' : 'it'));
      return saveFolder();
    });
  }

  // ---- keys ---------------------------------------------------------------------------------

  const PLAIN = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const EXTENDED = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
    PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  };

  function type(...codes) {
    keys.push(...codes);
    if (keyTime === null) {
      keyTime = performance.now();
      presentedSinceKey = false;
      requestAnimationFrame(() => timings.keyShownInFrame.push(presentedSinceKey));
    }
    if (wake) wake();
  }

  function onKeyDown(event) {
    if (exitCode !== null || !module || event.isComposing) return;
    if (event.target instanceof HTMLInputElement) return;
    const { key, ctrlKey, altKey, metaKey } = event;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (audio === null) startAudio();
    if ((key === 'Enter' && altKey) || key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (key === 'F5' && ctrlKey) {
      event.preventDefault();
      savePicture();
      return;
    }
    if (ctrlKey && !altGraph) {
      // The abort keys; every other Ctrl shortcut stays the browser's.
      if (event.code === 'KeyC' || key === 'Pause' || key === 'Cancel') {
        event.preventDefault();
        type(3);
      }
      return;
    }
    if (metaKey || (altKey && !altGraph)) return;
    if (key in PLAIN) {
      event.preventDefault();
      type(PLAIN[key]);
    } else if (key in EXTENDED) {
      event.preventDefault();
      type(0, EXTENDED[key]);
    } else if ([...key].length === 1) {
      event.preventDefault();
      type(CHARACTER + key.codePointAt(0));
    }
  }

  // ---- sound, fullscreen, pictures ------------------------------------------------------------

  function startAudio() {
    try {
      audio = new (window.AudioContext || window.webkitAudioContext)();
    } catch (error) {
      audio = false;   // no sound on this page
    }
  }

  // About 100 ms of an 800 Hz square wave, as in the window.
  function tone() {
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = 800;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + 0.1);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
  }

  // The screen as the canvas shows it, which is the screen of the program's last wait.
  function savePicture() {
    canvas.toBlob(blob => {
      pictureNumber += 1;
      download(blob, 'grapheos-' + String(pictureNumber).padStart(3, '0') + '.png');
    }, 'image/png');
  }

  // ---- what the program calls ---------------------------------------------------------------

  const page = {
    present(rgba) {
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
      if (keyTime !== null) {
        timings.keyToPresent.push(performance.now() - keyTime);
        presentedSinceKey = true;
        keyTime = null;
      }
    },
    takeKey() {
      return keys.length ? keys.shift() : -1;
    },
    async waitForKey() {
      await saveFolder();
      if (timings.firstPrompt === null) {
        timings.firstPrompt = performance.now() - timings.start;
        setTimeout(registerWorker, 0);
      }
      if (keys.length) return;
      waiting = true;
      await new Promise(resolve => { wake = resolve; });
      wake = null;
      waiting = false;
    },
    async poll(millis) {
      await saveFolder();
      if (keys.length) return;
      waiting = true;
      await new Promise(resolve => {
        const timer = setTimeout(resolve, millis);
        wake = () => { clearTimeout(timer); resolve(); };
      });
      wake = null;
      waiting = false;
    },
    tone,
    title(detail) {
      document.title = detail ? 'grapheos - ' + baseName(detail) : 'grapheos';
    },
    open() {
      graphicsShown = true;
      consoleText = '';
      showConsole();
    },
    // What standard output took while the graphics were shown stays: the abort's exit report
    // is written before its termination hook closes the graphics.
    close() {
      graphicsShown = false;
    },
    ended(code) { ended(code); },
  };

  // Standard output, byte by byte, is the DOS screen the program was started from: shown over
  // the canvas while the program shows no graphics (a question before the start, the
  // information screen, the exit report).
  function writeConsole(byte) {
    if (byte === null || byte === 7) return;   // the bell is the beep's own: the page has the tone
    if (byte === 8) consoleText = consoleText.slice(0, -1);
    else if (byte !== 13) consoleText += String.fromCharCode(byte);
    showConsole();
  }

  function showConsole() {
    consoleView.textContent = consoleText;
    consoleView.classList.toggle('shown', !graphicsShown && consoleText !== '' && exitCode === null);
  }

  function ended(code) {
    if (exitCode !== null) return;
    exitCode = code;
    waiting = false;
    saveFolder();
    report.textContent = consoleText.replace(/^\n+|\s+$/g, '') || 'The run has ended.';
    showConsole();
    endPanel.classList.add('shown');
    document.title = 'grapheos';
    document.getElementById('again').focus();
  }

  // ---- a run ------------------------------------------------------------------------------

  let compiled = null;   // the program's code compiling (a promise), for the page's first run
  let alive = false;     // the module can start another run: no run has ended its runtime
  let stackTop = 0;      // the stack pointer as main first found it
  let runs = 0;

  function resetPage() {
    keys = [];
    exitCode = null;
    consoleText = '';
    graphicsShown = false;
    showConsole();
    endPanel.classList.remove('shown');
    timings.start = runs++ === 0 ? 0 : performance.now();
    timings.firstPrompt = null;
  }

  // The first run makes the module; "Start again" runs main again in it, after the program
  // has reset every piece of the last run's state (the module's files stay as they are).
  function start() {
    if (alive) {
      resetPage();
      try {
        module._grapheos_reset_run();
        module.stackRestore(stackTop);   // the ended run's frames were left, not returned from
        module.callMain(programArguments());
      } catch (error) {
        if (error !== 'unwind' && !(error && error.name === 'ExitStatus')) console.error(error);
      }
      return;
    }
    resetPage();
    folderChanged = false;
    module = null;
    const options = {
      arguments: programArguments(),
      page,
      stdout: writeConsole,
      printErr: text => console.warn(text),
      preInit: [() => mountFolder(options)],   // the folder loads while the code compiles
      onRuntimeInitialized() {
        prepareFolder(this);
        stackTop = this.stackSave();
        alive = true;
      },
      // Only an end the page cannot catch ends the runtime: the next run needs a new module.
      onExit(code) {
        alive = false;
        ended(code);
      },
    };
    options.instantiateWasm = (imports, done) => {
      compiled.then(code => WebAssembly.instantiate(code, imports).then(instance => done(instance, code)));
      return {};
    };
    // The Module object is the program's from the start, so the page can reach its files.
    module = options;
    lastSave.then(() => createGrapheos(options)).catch(error => {
      if (!(error && error.name === 'ExitStatus')) console.error(error);
    });
  }

  // A run ends by leaving its frames for the event loop ('unwind', after page.ended), or, where
  // the runtime itself ends, as an ExitStatus: either is the end, not an error.
  const isEnd = reason => reason === 'unwind' ||
    (reason && (reason.name === 'ExitStatus' || /ExitStatus/.test(String(reason))));
  window.addEventListener('unhandledrejection', event => {
    const reason = event.reason;
    if (isEnd(reason)) {
      event.preventDefault();
      if (reason && typeof reason.status === 'number') ended(reason.status);
    }
  });
  window.addEventListener('error', event => {
    if (isEnd(event.error)) event.preventDefault();
  });

  // ---- the page's own controls --------------------------------------------------------------

  document.addEventListener('keydown', onKeyDown);

  const files = document.getElementById('files');
  const button = (id, action) => document.getElementById(id).addEventListener('click', event => {
    event.currentTarget.blur();   // keys go on to the program
    action();
  });
  button('open', () => files.click());
  files.addEventListener('change', () => { addFiles(files.files); files.value = ''; });
  button('recording', () => {
    if (!module || !recordingPath || !module.FS.analyzePath(recordingPath).exists) return;
    download(new Blob([module.FS.readFile(recordingPath)], { type: 'text/plain' }), baseName(recordingPath));
  });
  button('picture', savePicture);
  button('fullscreen', toggleFullscreen);
  button('again', start);
  stage.addEventListener('dragover', event => { event.preventDefault(); stage.classList.add('drop'); });
  stage.addEventListener('dragleave', () => stage.classList.remove('drop'));
  stage.addEventListener('drop', event => {
    event.preventDefault();
    stage.classList.remove('drop');
    addFiles(event.dataTransfer.files);
  });

  // The test interface (README): type a key only while the program waits for one.
  window.grapheos = {
    waitingForKey: () => waiting && keys.length === 0 && exitCode === null,
    ended: () => exitCode,
    timings,
  };

  // Offline use; the worker fetches the page's files once more, so it starts after the first
  // prompt rather than competing with the page's own start.
  let workerRegistered = false;
  function registerWorker() {
    if (workerRegistered || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    workerRegistered = true;
    navigator.serviceWorker.register('sw.js').catch(error => console.warn('grapheos: offline use is not available', error));
  }

  const script = document.createElement('script');
  script.src = 'grapheos.js';
  // The code is compiled once while the script loads; "Start again" then starts a fresh run
  // without fetching or compiling anything again.
  compiled = fetch('grapheos.wasm', { credentials: 'same-origin' }).then(response => WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then(bytes => WebAssembly.compile(bytes)));
  script.onload = start;
  document.body.appendChild(script);
})();
