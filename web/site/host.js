// The page's side of the browser host: the object `qxPage` that web/browser_*.cpp call and the
// emscripten `Module` (the only module that touches it). It wires the page's other modules to the
// run state and the screen of start.js.
import {createQuestion} from './ask.js';
import {attachBar} from './bar.js';
import {attachReplayControls, createEndPanel} from './end.js';
import {attachKeyboard, createKeys, heldSays, promptSays} from './keys.js';
import {createPanel} from './panel.js';
import {presentListeners, run, screen, takeEarlyKeyEvents} from './start.js';
import * as storage from './storage.js';
import {attachTaps} from './taps.js';
import {attachCopy, createLiveText, screenLines} from './text.js';
import {afterTime, atNextFrame} from './timing.js';

const Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => qxPage.ended('quorvandelistrax: ' + what),
};

let keyWaiter = null;
// The last touch press the game took, until the game next waits for a key: the same press again
// meanwhile is a bounce of the thumb, not a second intent.
let pressed = null;
// The choices as the game last listed them (JSON), so that they are read and the keys' words
// change only when the list does.
let choicesShown = '';
// The news as the game last told it (JSON), read only when it changes.
let newsShown = '';
// The on-screen keys, the field's mark and the reading panel follow the presents and waits at the
// next frame, beside the screen's drawing, not inside the key's event; `keysStale` when the keys
// change too.
let keysStale = false;
let frameAsked = false;

const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const printPage = document.getElementById('print-page');
const coarsePointer = window.matchMedia('(pointer: coarse)');

const say = (text) => (statusLine.textContent = text);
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

function updateAtFrame(keysToo) {
  keysStale ||= keysToo;
  if (frameAsked) return;
  frameAsked = true;
  atNextFrame(() => {
    frameAsked = false;
    taps.update();
    if (keysStale) keys.render();
    keysStale = false;
    panel.render();
  });
}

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

  // `listed` the choices the screen lists and `told` its news, as JSON (web/page_data.h).
  present(bytes, shownCursor, listed, field, told) {
    run.field = field;
    if (told !== newsShown) {
      newsShown = told;
      run.news = JSON.parse(told);
    }
    const relisted = listed !== choicesShown;
    if (relisted) {
      choicesShown = listed;
      run.choices = JSON.parse(listed);
    }
    updateAtFrame(relisted);
    if (!screen.present(bytes, shownCursor)) return;
    text.changed();
    for (const listener of presentListeners) listener();
  },

  waitForKey(ms, waitPrompt) {
    pressed = null;
    if (waitPrompt !== run.prompt) {
      run.prompt = waitPrompt;
      helpButton.disabled = run.prompts[waitPrompt]?.kind === 'any-key';
      updateAtFrame(true);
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
    run.card = card;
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

attachKeyboard({
  run,
  send: sendKey,
  readScreen: text.readScreen,
  blocked: question.open,
  early: takeEarlyKeyEvents(),
});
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

// The game's script (quorvandelistrax.js, after this module) finds both here.
window.Module = Module;
window.qxPage = qxPage;

// The live region says the first screen that start.js painted once it has settled.
if (run.replayCode === null) text.changed();
keys.render();
focusScreen();
