// One game per browser. Every tab of the game shares one save, and a tab writes the whole of
// what it holds, so two games at once would each overwrite the other's play. The tab that holds
// the lock runs the game; any other says it is open elsewhere and offers to play here. Moving
// the game asks the tab that has it to write its last frame and stop, and only then loads the
// game here, which reads the save with everything both tabs did.
//
// With Web Locks the browser keeps the lock, and a tab that is closed or crashes gives it up. A
// tab that does not let go in time (a frozen background tab: it saved as it was hidden) has the
// lock taken and stops without writing. Without Web Locks the tabs ask each other over a
// BroadcastChannel (or, lacking that too, storage events): who answers for the game has it.
(() => {
  const LOCK = 'slicefall.game';
  // In session storage: this tab was reloaded to take the game, so it does without asking.
  const MOVING = 'slicefall.playHere';
  const LET_GO_MS = 3000;
  const ANSWER_MS = 400;
  const id = Math.random().toString(36).slice(2);

  const elsewhere = document.getElementById('elsewhere');
  let loaded = false;   // the game's script is in this page; it cannot be started twice
  let running = false;  // this tab's game is the game
  let letGo = null;     // gives the lock back

  function showElsewhere(shown) {
    elsewhere.hidden = !shown;
  }

  function startGame() {
    running = true;
    showElsewhere(false);
    if (!loaded) {
      loaded = true;
      const script = document.createElement('script');
      script.src = 'slicefall.js';
      script.async = true;
      document.body.appendChild(script);
    }
  }

  // Runs fn once the game's main has run (it reads the save there), at once when it has.
  function whenStarted(fn) {
    if (Module.slicefallStarted) fn();
    else window.addEventListener('slicefallstarted', fn, { once: true });
  }

  // This tab's game stops; it writes its last frame first when it was asked to let go, and not
  // once the game was taken from it, for the other tab may have read the save already. A game
  // still loading stops as soon as its main has run.
  let saveAtStop = false;
  function stopGame(save, then) {
    if (!running) {
      if (!save) saveAtStop = false;
      return;
    }
    running = false;
    saveAtStop = save;
    showElsewhere(true);
    whenStarted(() => {
      Module._slicefall_stop(saveAtStop ? 1 : 0);
      if (then) then();
    });
  }

  // The messages between tabs: 'release' asks the tab with the game to let go; 'taken' says a
  // tab has started the game; without Web Locks 'who' asks for the tab with the game, 'mine'
  // answers, and 'released' says it has let go.
  const bus = (() => {
    const listeners = [];
    const deliver = (message) => { if (message && message.from !== id) listeners.forEach((l) => l(message)); };
    if (typeof BroadcastChannel === 'function') {
      const channel = new BroadcastChannel(LOCK);
      channel.onmessage = (event) => deliver(event.data);
      return { post: (m) => channel.postMessage({ ...m, from: id }), listen: (l) => listeners.push(l) };
    }
    window.addEventListener('storage', (event) => {
      if (event.key !== LOCK || !event.newValue) return;
      try { deliver(JSON.parse(event.newValue)); } catch (e) { /* not ours */ }
    });
    return {
      post: (m) => {
        try { localStorage.setItem(LOCK, JSON.stringify({ ...m, from: id, at: Math.random() })); } catch (e) { /* no storage: no other tab either */ }
      },
      listen: (l) => listeners.push(l),
    };
  })();

  bus.listen((message) => {
    if (message.type === 'release' && running) {
      stopGame(true, () => {
        if (letGo) letGo();
        letGo = null;
        bus.post({ type: 'released' });
      });
    } else if (message.type === 'taken' && running) {
      stopGame(false);
    }
  });

  function took() {
    bus.post({ type: 'taken' });
    startGame();
  }

  const locks = navigator.locks;

  // Holds the lock for as long as this tab has the game.
  function hold() {
    took();
    return new Promise((done) => { letGo = done; });
  }

  // A lock taken by another tab ends this one's request with an error.
  function lost(error) {
    if (error && error.name === 'AbortError') stopGame(false);
    else console.warn('the game lock failed: ' + error);
  }

  function claim() {
    if (!locks) {
      ask().then((answered) => (answered ? showElsewhere(true) : took()));
      return;
    }
    locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (!lock) {
        showElsewhere(true);
        return undefined;
      }
      return hold();
    }).catch(lost);
  }

  // Without locks: whether a tab answers for the game.
  function ask() {
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), ANSWER_MS);
      bus.listen((message) => {
        if (message.type === 'mine') {
          clearTimeout(timer);
          resolve(true);
        }
      });
      bus.post({ type: 'who' });
    });
  }
  if (!locks) {
    bus.listen((message) => { if (message.type === 'who' && running) bus.post({ type: 'mine' }); });
  }

  // Takes the game from whichever tab has it, waiting for it to let go, or taking it when it
  // does not in time.
  function move() {
    bus.post({ type: 'release' });
    if (!locks) {
      let done = false;
      const take = () => { if (!done) { done = true; took(); } };
      bus.listen((message) => { if (message.type === 'released') take(); });
      setTimeout(take, LET_GO_MS);
      return;
    }
    const waiting = new AbortController();
    const timer = setTimeout(() => waiting.abort(), LET_GO_MS);
    locks.request(LOCK, { signal: waiting.signal }, () => {
      clearTimeout(timer);
      return hold();
    }).catch((error) => {
      if (error && error.name === 'AbortError' && !running) {
        locks.request(LOCK, { steal: true }, hold).catch(lost);
      } else {
        lost(error);
      }
    });
  }

  function playHere() {
    if (loaded) {
      // A game that ran here holds what it had when it stopped: it starts again from the save.
      sessionStorage.setItem(MOVING, '1');
      location.reload();
    } else {
      move();
    }
  }
  elsewhere.querySelector('button').addEventListener('click', playHere);

  // A tab shown again while nobody has the game (the other tab was closed) takes it.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden || running || elsewhere.hidden) return;
    const free = locks ? locks.query().then((state) => state.held.every((lock) => lock.name !== LOCK))
                       : ask().then((answered) => !answered);
    free.then((isFree) => { if (isFree && !running) playHere(); });
  });

  let moving = false;
  try {
    moving = sessionStorage.getItem(MOVING) === '1';
    sessionStorage.removeItem(MOVING);
  } catch (e) { /* no session storage: ask as usual */ }
  if (moving) move();
  else claim();
})();
