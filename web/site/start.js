// The page's start, the first of its modules to run: the run state, the screen with the game's
// first screen painted on it from intro.js (as soon as this module, the few it imports and the
// font have loaded, before the page's other modules and the game), and the test interface
// window.quorvandelistrax (see HACKING.md); the keys pressed meanwhile. host.js wires the game
// and the rest of the page to them.
import * as intro from './intro.js';
import {createScreen} from './screen.js';
import {rowsColors, rowsText} from './text.js';

// The run as the host knows it; the other modules read it.
export const run = {
  // The prompt the game's last key wait named (console/prompt.h), e.g. "play-menu".
  prompt: '',
  // Every prompt by name: its kind ("any-key", "one-key", "field") and the keys it offers.
  prompts: {},
  // The choices the screen lists: {keys, text, row, first, last}, 1-based cells.
  choices: [],
  // What the edited line holds while the game reads one.
  field: '',
  // The screen's news for a reader: its last message and the scoreboard's entries.
  news: {message: '', scoreboard: []},
  ended: false,
  // What the run holds against the team file (web/browser_terminal.cpp): "none", "unwritten", "saved".
  dayResults: 'none',
  // The address names what the game does: "#daily" the drive of the day, "#replay=CODE" a replay.
  replayCode: location.hash.startsWith('#replay=') ? location.hash.slice('#replay='.length) : null,
  // The last run's result card as the game made it.
  card: '',
};

// The address says what runs: one the game does not read (app/web_main.cpp) is a normal run.
if (!/^(#daily|#replay=.*|#play=.*)?$/.test(location.hash)) {
  history.replaceState(null, '', location.pathname + location.search);
}

// Called after every present that changed the screen or the cursor.
export const presentListeners = [];

// The keys pressed on the first screen before host.js has attached the keyboard, which it takes
// over with takeEarlyKeyEvents().
const earlyKeyEvents = [];
const keepKeyEvent = (event) => earlyKeyEvents.push(event);
document.addEventListener('keydown', keepKeyEvent);

export function takeEarlyKeyEvents() {
  document.removeEventListener('keydown', keepKeyEvent);
  return earlyKeyEvents.splice(0);
}

export const screen = createScreen({
  canvas: document.getElementById('screen'),
  cursorBar: document.getElementById('cursor'),
  stage: document.getElementById('stage'),
  reducedMotion: window.matchMedia('(prefers-reduced-motion: reduce)'),
  run,
});

// The stored files are read through storage.js, which host.js loads.
const storage = () => import('./storage.js');

window.quorvandelistrax = {
  screen: () => rowsText(screen.cells, screen.glyphs()),
  colors: () => rowsColors(screen.cells),
  cursor: () => {
    const {row, column, visible} = screen.cursor();
    return {row, column, visible};
  },
  teamFile: async () => {
    const {TEAM_FILE, readStored} = await storage();
    return (await readStored(TEAM_FILE)) || new Uint8Array(0);
  },
  report: async () => {
    const {REPORT_FILE, readStored} = await storage();
    return (await readStored(REPORT_FILE)) || new Uint8Array(0);
  },
  ended: () => run.ended,
  prompt: () => run.prompt,
  onPresent: (listener) => presentListeners.push(listener),
  replays: async () => (await (await storage()).keptRunsNewestFirst()).map((kept) => kept.code),
  card: () => run.card,
};

// The game's first screen as the build wrote it (a replay starts on another); the game's first
// present repeats it.
if (run.replayCode === null) {
  screen.setGlyphs(intro.glyphs);
  const cells = Uint8Array.from(intro.cells.match(/../g), (hex) => parseInt(hex, 16));
  if (screen.present(cells, intro.cursor)) for (const listener of presentListeners) listener();
}
