// The keys: the keyboard's keys and pasted digits, and the on-screen keys of the prompt in
// force. Every key goes to the game through the host's `send(name, modifiers)`, which says
// whether the game took it.

// The on-screen keys, each labelled by its name; the full set behind Keys is a keyboard's worth.
const KEY_LABELS = {
  ArrowLeft: '\u2190 Left', ArrowUp: '\u2191 Up', ArrowDown: '\u2193 Down', ArrowRight: '\u2192 Right',
  Backspace: 'Backspace', Enter: 'Enter', Escape: 'Esc',
};
const ALL_KEYS = [
  ...'ABCDEFGHIJKL', 'Y', 'N', ...'1234567890',
  'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight', 'Backspace', 'Enter', 'Escape',
];

// What the live region says of each prompt of the game (console/prompt.h).
const PROMPT_SAYS = {
  'any-key': 'Press any key or tap the screen',
  'team-number': 'Type a team number, 1 to 28, then Enter, or tap a team; E and Enter to exit',
  'play-menu': 'Choose a play, A to L; 1 utilities, 2 Q.B. stats, Esc exit game',
  'play-again': 'Play again? Y, N or D',
  'utilities-menu': 'Choose 1 to 4',
  'speed-bar': 'Left and Right move the speed bar, Enter sets it',
  'display-options': 'Choose A to D',
};

// What the live region says of `prompt`.
export function promptSays(prompt) {
  return PROMPT_SAYS[prompt];
}

// The on-screen keys to show: the full set behind Keys, else on a touch screen the keys that
// the game says the prompt in force takes (`prompts`, by name).
export function shownKeys(prompt, prompts, {fullKeys, ended, touch}) {
  if (fullKeys) return ALL_KEYS;
  return ended || !touch ? [] : prompts[prompt]?.keys ?? [];
}

// The game's modifier bits of a keyboard event: 1 Ctrl, 2 Alt, 4 Meta; none with AltGraph.
export function modifiersOf(event) {
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  return altGraph ? 0 : (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
}

// The on-screen keys in `keyRow`, shown by the prompt in `run` or in full after `keysToggle`.
// The host calls render() when a wait names another prompt and when the run ends.
export function createKeys({keyRow, keysToggle, coarsePointer, run, send}) {
  let fullKeys = false;

  const keyButtons = new Map(ALL_KEYS.map((name) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = KEY_LABELS[name] ?? name;
    button.dataset.key = name;
    if (name.length > 1) button.classList.add('wide');
    // Keep the focus where it is, so the physical keyboard keeps working.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => send(name, 0));
    return [name, button];
  }));

  function render() {
    const names = shownKeys(run.prompt, run.prompts, {fullKeys, ended: run.ended, touch: coarsePointer.matches});
    keyRow.replaceChildren(...names.map((name) => keyButtons.get(name)));
    keyRow.classList.toggle('shown', names.length > 0);
  }

  keysToggle.addEventListener('click', () => {
    fullKeys = !fullKeys;
    keysToggle.setAttribute('aria-pressed', String(fullKeys));
    render();
  });
  coarsePointer.addEventListener('change', render);

  return {render};
}

// The keyboard, on the whole document; Alt+R reads the screen aloud.
export function attachKeyboard({run, send, readScreen}) {
  document.addEventListener('keydown', (event) => {
    if (event.isComposing) return;
    const target = event.target;
    if (target instanceof HTMLButtonElement || target instanceof HTMLInputElement) {
      if (event.key === 'Enter' || event.key === ' ') return;
    }
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (event.altKey && !altGraph && !event.ctrlKey && !event.metaKey && event.code === 'KeyR') {
      event.preventDefault();
      readScreen();
      return;
    }
    // Ctrl-C is the game's break key and, left to the browser, copies the screen as well.
    const copies = (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c';
    if (send(event.key, modifiersOf(event)) && !copies) event.preventDefault();
  });

  // Pasted digits are typed at the team number.
  document.addEventListener('paste', (event) => {
    if (run.prompt !== 'team-number') return;
    const digits = event.clipboardData.getData('text/plain').replace(/[^0-9]/g, '');
    event.preventDefault();
    for (const digit of digits) send(digit, 0);
  });
}
