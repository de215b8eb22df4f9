// The settings panel's save file: a copy of the save to download or copy, and a save to bring in
// from a file or pasted text. The game checks a text as it checks its stored save; one it takes
// replaces the game here once the player says so, and the page starts again on it.
(() => {
  // A save is a few kilobytes; the page's storage holds no more than a few megabytes.
  const MOST_BYTES = 4 * 1024 * 1024;
  const dialog = document.getElementById('save-dialog');
  const $ = (id) => document.getElementById(id);
  const status = $('save-status');
  let incoming = null;

  const say = (text) => { status.textContent = text; };
  // The game reads the text from the window: an argument would be copied onto its stack.
  const game = (name, text) => {
    window.slicefallIncomingSave = text;
    try {
      return Module.ccall(name, 'string', [], []);
    } finally {
      window.slicefallIncomingSave = null;
    }
  };

  function showStep(confirming) {
    $('save-main').hidden = confirming;
    $('save-confirm').hidden = !confirming;
    (confirming ? $('save-replace') : $('save-close')).focus();
  }

  // Called by the game with its save as it stands.
  window.slicefallOpenSaveDialog = (text) => {
    $('save-text').value = text;
    $('save-paste').value = '';
    $('save-file').value = '';
    incoming = null;
    say('');
    if (!dialog.open) dialog.showModal();
    showStep(false);
    $('save-text').scrollTop = 0;
  };

  // The text comes from outside: only the game's own check decides whether it is a save.
  function offer(text, from) {
    if (text.length > MOST_BYTES) {
      say(`That ${from} is too large to be a save of this game. Your game is unchanged.`);
      return;
    }
    const problem = game('slicefall_check_save', text);
    if (problem) {
      say(`That ${from} is not a save this game can use: ${problem}. Your game is unchanged.`);
      return;
    }
    incoming = text;
    say('');
    showStep(true);
  }

  $('save-download').addEventListener('click', () => {
    const day = new Date().toISOString().slice(0, 10);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([$('save-text').value], { type: 'application/json' }));
    link.download = `slicefall-save-${day}.json`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10_000);
    say('The save file is downloading.');
  });

  $('save-copy').addEventListener('click', async () => {
    const text = $('save-text');
    try {
      await navigator.clipboard.writeText(text.value);
      say('The save is copied.');
    } catch {
      // No clipboard for this page: the text stays selected for the player to copy.
      text.focus();
      text.select();
      say('Copy the selected text to keep your save.');
    }
  });

  $('save-file').addEventListener('change', async () => {
    const file = $('save-file').files[0];
    // Cleared, so choosing the same file again is a change again.
    $('save-file').value = '';
    if (!file) return;
    if (file.size > MOST_BYTES) {
      say('That file is too large to be a save of this game. Your game is unchanged.');
      return;
    }
    try {
      offer(await file.text(), 'file');
    } catch (e) {
      say(`That file could not be read (${e.message}). Your game is unchanged.`);
    }
  });

  $('save-import').addEventListener('click', () => {
    const text = $('save-paste').value.trim();
    if (!text) {
      say('Paste a save into the box first.');
      return;
    }
    offer(text, 'text');
  });

  $('save-replace').addEventListener('click', () => {
    const problem = game('slicefall_import_save', incoming);
    if (problem) {
      showStep(false);
      say(`The save could not be brought in: ${problem}. Your game is unchanged.`);
      return;
    }
    location.reload();
  });

  $('save-cancel').addEventListener('click', () => {
    incoming = null;
    showStep(false);
    say('Nothing was brought in. Your game is unchanged.');
  });

  $('save-close').addEventListener('click', () => dialog.close());

  // Keys typed here are the dialog's, not the game's (the game listens on the window).
  for (const type of ['keydown', 'keyup', 'keypress']) {
    dialog.addEventListener(type, (event) => event.stopPropagation());
  }
})();
