// The page's side of the browser host: the object `qxPage` that web/browser_*.cpp call, the
// emscripten `Module` (the only module that touches it), the run state, and the test interface
// window.quorvandelistrax (see HACKING.md). It wires the page's other modules together.
import {createQuestion} from './ask.js';
import {attachBar} from './bar.js';
import {attachReplayControls, createEndPanel} from './end.js';
import * as intro from './intro.js';
import {attachKeyboard, createKeys, heldSays, promptSays} from './keys.js';
import {createPanel} from './panel.js';
import {createScreen} from './screen.js';
import * as storage from './storage.js';
import {attachTaps} from './taps.js';
import {attachCopy, createLiveText, rowsColors, rowsText, screenLines} from './text.js';
import {afterTime} from './timing.js';

// The run as the host knows it; the other modules read it.
const run = {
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
};

// The address says what runs: one the game does not read (app/web_main.cpp) is a normal run.
if (!/^(#daily|#replay=.*|#play=.*)?$/.test(location.hash)) {
  history.replaceState(null, '', location.pathname + location.search);
}

const Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => qxPage.ended('quorvandelistrax: ' + what),
};

let keyWaiter = null;
// The last touch press the game took, until the game next waits for a key: the same press again
// meanwhile is a bounce of the thumb, not a second intent.
let pressed = null;
// What the choices list says, so that the keys' words change only when it does.
let choicesShown = '';
let lastCard = '';
const presentListeners = [];

const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const printPage = document.getElementById('print-page');
const coarsePointer = window.matchMedia('(pointer: coarse)');
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

const say = (text) => (statusLine.textContent = text);
const screen = createScreen({canvas, stage: document.getElementById('stage'), reducedMotion, run});
const text = createLiveText({
  announcer: document.getElementById('announce'),
  screenText: document.getElementById('screen-text'),
  screen,
  says: () => (run.ended ? '' : promptSays(run.prompt)),
  held: () => (run.ended ? '' : heldSays(run.prompt, run.field)),
  choices: () => run.choices,
});
const question = createQuestion(document.getElementById('ask-end'));
const keys = createKeys({
  keyRow: document.getElementById('keys'),
  keysToggle: document.getElementById('keys-toggle'),
  coarsePointer,
  run,
  press: touchPress,
});
const taps = attachTaps({
  canvas,
  pressMark: document.getElementById('press'),
  fieldMark: document.getElementById('field-mark'),
  run,
  press: touchPress,
});
const panel = createPanel({panel: document.getElementById('panel'), run, press: touchPress});
const end = createEndPanel({run, say, announce: text.ended, ended: () => screen.showEnded()});
// Help is the game's ? key, offered where the game shows a help for it: not at "Press any key".
const helpButton = document.getElementById('help');
helpButton.addEventListener('click', () => sendKey('?', 0));

// Keys typed before the game has started ([name, modifiers]), handed to it at its first wait.
const earlyKeys = [];

// Hands a key to the game; true when it took it. A key typed before the game has started is
// kept for it (and keeps its browser default: whether the game takes it is not known yet).
function sendKey(name, modifiers) {
  if (run.ended) return false;
  if (!Module.calledRun || earlyKeys.length) {
    earlyKeys.push([name, modifiers]);
    return false;
  }
  const taken = giveKey(name, modifiers);
  if (taken && keyWaiter) keyWaiter();
  return taken;
}

function giveKey(name, modifiers) {
  // Called directly: the game is suspended at a wait whenever an event runs, or inside one of its
  // waits before it suspends, and this call neither runs nor resumes it.
  Module.stringToUTF8(name, Module._qx_web_key_name(), 32);
  const taken = Module._qx_web_key(modifiers) === 1;
  return taken;
}

// At the game's waits: hands it the keys typed before it started; true when it took any.
function giveEarlyKeys() {
  let taken = false;
  for (const [name, modifiers] of earlyKeys.splice(0)) taken = giveKey(name, modifiers) || taken;
  return taken;
}

// A press of the on-screen keys or a tap on the screen: `names` typed in order. An Esc that
// would end the run (the screen lists it as a choice) asks first.
function touchPress(names) {
  const signature = names.join(' ');
  if (signature === pressed || question.open()) return;
  if (signature === 'Escape' && run.choices.some((choice) => choice.keys.join(' ') === 'Escape')) {
    question.ask(() => sendKey('Escape', 0));
    return;
  }
  pressed = signature;
  for (const name of names) sendKey(name, 0);
}

// A focus the page gives the screen itself draws no outline over its first column; a focus by
// Tab still does.
function focusScreen() {
  canvas.classList.add('page-focus');
  canvas.focus();
}
canvas.addEventListener('blur', () => canvas.classList.remove('page-focus'));

function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = '';
}

const qxPage = {
  setGlyphs(table) {
    screen.setGlyphs(table);
  },

  setPrompts(prompts) {
    run.prompts = prompts;
  },

  present(bytes, shownCursor, choices, field, news) {
    run.choices = choices;
    run.field = field;
    run.news = news;
    const listed = JSON.stringify(choices);
    if (listed !== choicesShown) {
      choicesShown = listed;
      keys.render();
    }
    taps.update();
    panel.render();
    if (!screen.present(bytes, shownCursor)) return;
    text.changed();
    for (const listener of presentListeners) listener();
  },

  waitForKey(ms, waitPrompt) {
    pressed = null;
    if (waitPrompt !== run.prompt) {
      run.prompt = waitPrompt;
      helpButton.disabled = run.prompts[waitPrompt]?.kind === 'any-key';
      keys.render();
      panel.render();
    }
    if (giveEarlyKeys()) return Promise.resolve();
    return new Promise((resolve) => {
      const cancel = ms >= 0 ? afterTime(ms, wake) : () => {};
      function wake() {
        cancel();
        keyWaiter = null;
        resolve();
      }
      keyWaiter = wake;
    });
  },

  sleep(ms) {
    giveEarlyKeys();
    return new Promise((resolve) => afterTime(ms, resolve));
  },

  openFile: storage.openFile,
  readFile: storage.readFile,
  writeFile: storage.writeFile,
  closeFile: storage.closeFile,

  // Appends the report to REPORT.PRN, then opens the print dialog with its text.
  async printReport(bytes, reportText) {
    await storage.appendReport(bytes);
    printPage.textContent = reportText;
    setTimeout(() => window.print(), 0);
  },

  dayResults(results) {
    run.dayResults = results;
    if (results === 'unwritten') window.addEventListener('beforeunload', askBeforeLeaving);
    else window.removeEventListener('beforeunload', askBeforeLeaving);
  },

  // How a game ended ("49ERS won 43-42"), before its final score box is drawn.
  gameEnded(result) {
    text.gameEnded(result);
  },

  // The replay code, result card and result line of a finished run that chose a team, right
  // after ended(): the code and line are kept with the last runs', the card shown on the end panel.
  runRecorded(code, card, line) {
    storage.keepReplay(code, line).then(end.listKeptRuns).catch((error) => console.error(error));
    lastCard = card;
    end.showCard(code, card);
  },

  ended(report) {
    if (run.ended) return;
    run.ended = true;
    if (report) console.error(report);
    keyWaiter = null;
    window.removeEventListener('beforeunload', askBeforeLeaving);
    end.show(report);
    keys.render();
    panel.render();
    helpButton.disabled = true;
    end.focus();
  },
};

attachKeyboard({run, send: sendKey, readScreen: text.readScreen, blocked: question.open});
attachCopy(screen);
attachBar({focusScreen, say, screenLines: () => screenLines(screen.cells, screen.glyphs()), readScreen: text.readScreen});
// The game reads the address once, at its start: a new one starts it again.
window.addEventListener('hashchange', () => location.reload());
if (run.replayCode !== null) {
  attachReplayControls({
    say,
    hold: (on) => Module._qx_web_replay_hold(on ? 1 : 0),
    pace: (fast) => Module._qx_web_replay_pace(fast ? 1 : 0),
    stop: () => sendKey('Escape', 0),
  });
}

window.quorvandelistrax = {
  screen: () => rowsText(screen.cells, screen.glyphs()),
  colors: () => rowsColors(screen.cells),
  cursor: () => {
    const {row, column, visible} = screen.cursor();
    return {row, column, visible};
  },
  teamFile: async () => (await storage.readStored(storage.TEAM_FILE)) || new Uint8Array(0),
  report: async () => (await storage.readStored(storage.REPORT_FILE)) || new Uint8Array(0),
  ended: () => run.ended,
  prompt: () => run.prompt,
  onPresent: (listener) => presentListeners.push(listener),
  replays: async () => (await storage.keptRunsNewestFirst()).map((kept) => kept.code),
  card: () => lastCard,
};

// The game's script (quorvandelistrax.js, after this module) finds both here.
window.Module = Module;
window.qxPage = qxPage;

// The game's first screen as the build wrote it, painted before the game has loaded (a replay
// starts on another); the game's first present repeats it.
if (run.replayCode === null) {
  qxPage.setGlyphs(intro.glyphs);
  const cells = Uint8Array.from(intro.cells.match(/../g), (hex) => parseInt(hex, 16));
  qxPage.present(cells, intro.cursor, intro.choices, intro.field, run.news);
}

keys.render();
focusScreen();
