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

// The label of the on-screen key `name`: its name, or a word for a named key.
export function keyLabel(name) {
  return KEY_LABELS[name] ?? name;
}

// What the live region says of each prompt of the game (console/prompt.h).
const PROMPT_SAYS = {
  'any-key': 'Press any key or tap the screen',
  'team-number': 'Type a team number, 1 to 28, then Enter, or tap a team; E and Enter to exit',
  'play-menu': 'Choose a play, A to L; 1 utilities, 2 Q.B. stats, Esc exit game',
  'play-again': 'Play again? Y, N or D',
  'utilities-menu': 'Choose 1 to 4',
  'speed-bar': 'Left and Right move the speed bar, Enter sets it',
  'display-options': 'Choose A to D',
  'help': 'The keys of this prompt; any key goes back',
};

// What the live region says of what a prompt that edits no line holds (Console::setField).
const HELD_SAYS = {
  'speed-bar': (held) => `Speed ${held}`,
};

// What the live region says of `prompt`.
export function promptSays(prompt) {
  return PROMPT_SAYS[prompt];
}

// What the live region says of `field`, what `prompt` holds; empty where it says nothing.
export function heldSays(prompt, field) {
  const says = HELD_SAYS[prompt];
  return says && field ? says(field) : '';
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

// The game's words for key `name` from the screen's `choices`: the text of the choice that key
// alone takes, if any.
export function keyWords(name, choices) {
  return choices.find((choice) => choice.keys.length === 1 && choice.keys[0] === name)?.text ?? '';
}

// The on-screen keys in `keyRow`, shown by the prompt in `run` or in full after `keysToggle`,
// each with the game's words for it; Esc stands apart. A key's press goes to `press([name])`.
// The host calls render() when a wait names another prompt, when the choices change and when
// the run ends.
export function createKeys({keyRow, keysToggle, coarsePointer, run, press}) {
  let fullKeys = false;

  const keyButtons = new Map(ALL_KEYS.map((name) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = name;
    if (name.length > 1) button.classList.add('wide');
    if (name === 'Escape') button.classList.add('apart');
    // Keep the focus where it is, so the physical keyboard keeps working.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => press([name]));
    return [name, button];
  }));

  function label(button, name) {
    const key = document.createElement('span');
    key.className = 'key';
    key.textContent = keyLabel(name);
    // A field's keys type characters: their words would name a choice they only begin.
    const words = run.prompts[run.prompt]?.kind === 'field' ? '' : keyWords(name, run.choices);
    button.classList.toggle('worded', words !== '');
    if (!words) {
      button.replaceChildren(key);
      return;
    }
    const text = document.createElement('span');
    text.className = 'words';
    text.textContent = words;
    // The blank keeps the key and its words apart in the key's name.
    button.replaceChildren(key, ' ', text);
  }

  function render() {
    const names = shownKeys(run.prompt, run.prompts, {fullKeys, ended: run.ended, touch: coarsePointer.matches});
    for (const name of names) label(keyButtons.get(name), name);
    keyRow.replaceChildren(...names.map((name) => keyButtons.get(name)));
    keyRow.classList.toggle('shown', names.length > 0);
    keyRow.dataset.count = String(names.length);
  }

  keysToggle.addEventListener('click', () => {
    fullKeys = !fullKeys;
    keysToggle.setAttribute('aria-pressed', String(fullKeys));
    render();
  });
  coarsePointer.addEventListener('change', render);

  return {render};
}

// The keyboard, on the whole document; Alt+R reads the screen aloud. No key reaches the game
// while `blocked()` (the page asks a question).
export function attachKeyboard({run, send, readScreen, blocked}) {
  document.addEventListener('keydown', (event) => {
    if (event.isComposing || blocked()) return;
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
    // Ctrl+C and Cmd+C are no game keys (web/key_map.h): the browser copies.
    if (send(event.key, modifiersOf(event))) event.preventDefault();
  });

  // Pasted digits are typed at the team number.
  document.addEventListener('paste', (event) => {
    if (run.prompts[run.prompt]?.kind !== 'field' || blocked()) return;
    const digits = event.clipboardData.getData('text/plain').replace(/[^0-9]/g, '');
    event.preventDefault();
    for (const digit of digits) send(digit, 0);
  });
}
