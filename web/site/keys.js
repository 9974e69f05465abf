// The keys: the keyboard's keys and pasted digits, and the on-screen keys of the prompt in
// force. Every key goes to the game through the host's `send(name, modifiers)`, which says
// whether the game took it.

// The on-screen keys: every key a prompt of the game asks for, each labelled by its name.
const KEY_LABELS = {
  ArrowLeft: '\u2190 Left', ArrowUp: '\u2191 Up', ArrowDown: '\u2193 Down', ArrowRight: '\u2192 Right',
  Backspace: 'Backspace', Enter: 'Enter', Escape: 'Esc',
};
const ALL_KEYS = [
  ...'ABCDEFGHIJKL', 'Y', 'N', ...'1234567890',
  'ArrowLeft', 'ArrowUp', 'ArrowDown', 'ArrowRight', 'Backspace', 'Enter', 'Escape',
];

// What each prompt of the game (console/prompt.h) takes, and how the live region says it.
const PROMPTS = {
  'any-key': {keys: ['Enter'], says: 'Press any key or tap the screen'},
  'team-number': {keys: [...'1234567890', 'E', 'Backspace', 'Enter'],
    says: 'Type a team number, 1 to 28, then Enter, or tap a team; E and Enter to exit'},
  'play-menu': {keys: [...'ABCDEFGHIJKL', '1', '2', 'Escape'],
    says: 'Choose a play, A to L; 1 utilities, 2 Q.B. stats, Esc exit game'},
  'play-again': {keys: ['Y', 'N', 'D'], says: 'Play again? Y, N or D'},
  'utilities-menu': {keys: ['1', '2', '3', '4'], says: 'Choose 1 to 4'},
  'speed-bar': {keys: ['ArrowLeft', 'ArrowRight', 'Enter'],
    says: 'Left and Right move the speed bar, Enter sets it'},
  'display-options': {keys: ['A', 'B', 'C', 'D'], says: 'Choose A to D'},
};

// What the live region says of `prompt`.
export function promptSays(prompt) {
  return PROMPTS[prompt]?.says;
}

// The on-screen keys to show: the full set behind Keys, else the prompt's on a touch screen.
export function shownKeys(prompt, {fullKeys, ended, touch}) {
  if (fullKeys) return ALL_KEYS;
  return ended || !touch ? [] : PROMPTS[prompt]?.keys ?? [];
}

// How many characters the team number's line holds after `typed` takes key `name`.
export function typedAfter(typed, name, modifiers) {
  if (name === 'Enter') return 0;
  if (name === 'Backspace') return Math.max(0, typed - 1);
  return [...name].length === 1 && !modifiers ? typed + 1 : typed;
}

// The game's modifier bits of a keyboard event: 1 Ctrl, 2 Alt, 4 Meta; none with AltGraph.
export function modifiersOf(event) {
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  return altGraph ? 0 : (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
}

// The on-screen keys in `keyRow`, shown by the prompt in `run` or in full after `keysToggle`.
// The host calls promptChanged() when a wait names another prompt, taken() with each key the
// game took, and render() when the run ends.
export function createKeys({keyRow, keysToggle, coarsePointer, run, send}) {
  let fullKeys = false;
  // How many characters the team number's line holds, so that a tapped team replaces them.
  let typed = 0;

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
    const names = shownKeys(run.prompt, {fullKeys, ended: run.ended, touch: coarsePointer.matches});
    keyRow.replaceChildren(...names.map((name) => keyButtons.get(name)));
    keyRow.classList.toggle('shown', names.length > 0);
  }

  keysToggle.addEventListener('click', () => {
    fullKeys = !fullKeys;
    keysToggle.setAttribute('aria-pressed', String(fullKeys));
    render();
  });
  coarsePointer.addEventListener('change', render);

  return {
    render,
    typed: () => typed,
    promptChanged() {
      typed = 0;
      render();
    },
    taken(name, modifiers) {
      if (run.prompt === 'team-number') typed = typedAfter(typed, name, modifiers);
    },
  };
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
