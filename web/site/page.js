'use strict';
// The page's side of the browser host (web/browser_*.cpp call qxPage): the 80 x 25 screen on a
// canvas, its tap targets, the keys of the prompt in force, the files kept in IndexedDB, the
// printed report, the end of a run, text for screen readers and the clipboard, and the test
// interface window.quorvandelistrax (see HACKING.md).

const ROWS = 25;
const COLUMNS = 80;
const BLINK_MS = 250;
const TEAM_FILE = 'NFLTEAMS.DAT';
const REPORT_FILE = 'REPORT.PRN';
const LARGEST_IMPORT = 1 << 20;
// What openFile and writeFile return to web/browser_files.cpp (its FileResult).
const FileResult = Object.freeze({DONE: 0, IN_USE: 1, STORAGE_FAILED: 2});

// The 16 PC text colours in PC order.
const PALETTE = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];

// DejaVu Sans Mono's metrics, in ems.
const FONT_ASCENT = 0.928;
const FONT_HEIGHT = 1.164;
const FONT_ADVANCE = 0.602;

const PRESS_MS = 150;
const SETTLE_MS = 150;
// More changed lines than this make a new screen, announced by its title and prompt.
const NEW_SCREEN_LINES = 4;

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', {alpha: false});
const stage = document.getElementById('stage');
const frame = document.getElementById('frame');
const pressMark = document.getElementById('press');
const screenText = document.getElementById('screen-text');
const announcer = document.getElementById('announce');
const printPage = document.getElementById('print-page');
const statusLine = document.getElementById('status');
const endPanel = document.getElementById('end-panel');
const endText = document.getElementById('end-text');
const keptRuns = document.getElementById('kept-runs');
const keptList = document.getElementById('kept-list');
const endExtra = document.getElementById('end-extra');
const restartButton = document.getElementById('restart');
const keyRow = document.getElementById('keys');
const keysToggle = document.getElementById('keys-toggle');
const fullScreenButton = document.getElementById('fullscreen');
const coarsePointer = window.matchMedia('(pointer: coarse)');
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

const cells = new Uint8Array(ROWS * COLUMNS * 2).fill(7).map((v, i) => (i % 2 ? 7 : 32));
// What the canvas draws: the game's cells, and after the run the last screen that showed
// something (a run's last step clears the screen).
let drawn = cells;
const lastShown = new Uint8Array(cells);
let cursor = {visible: false, row: 1, column: 1, first: 6, last: 7};
let glyphs = Array.from({length: 256}, (_, i) => String.fromCharCode(i));
let xs = [];
let ys = [];
// The canvas's font size in pixels, set once for every glyph it draws.
let fontSize = 0;
let fontReady = false;
let blinkShown = true;
let blinkTimer = 0;
let textTimer = 0;
let keyWaiter = null;
// The prompt the game's last key wait named (console/prompt.h), e.g. "play-menu".
let prompt = '';
let runEnded = false;
// What the run holds against the team file (web/browser_terminal.cpp): "none", "unwritten", "saved".
let dayResults = 'none';
// The cleaned lines last announced, by row.
let spoken = [];
let pressTimer = 0;
const presentListeners = [];
const openFiles = new Map();

// --- The screen ---

function fit() {
  const ratio = window.devicePixelRatio || 1;
  const room = stage.getBoundingClientRect();
  // 640 x 400: cells of 8 x 16.
  let width = Math.min(room.width, room.height * 1.6);
  const pixelWidth = Math.max(COLUMNS, Math.round(width * ratio));
  const pixelHeight = Math.max(ROWS, Math.round(pixelWidth / 1.6));
  canvas.width = pixelWidth;
  canvas.height = pixelHeight;
  canvas.style.width = pixelWidth / ratio + 'px';
  canvas.style.height = pixelHeight / ratio + 'px';
  xs = Array.from({length: COLUMNS + 1}, (_, c) => Math.round((c * pixelWidth) / COLUMNS));
  ys = Array.from({length: ROWS + 1}, (_, r) => Math.round((r * pixelHeight) / ROWS));
  // A new size resets the canvas's state, its font among it.
  fontSize = 0;
  drawAll();
}

const EVERY_CELL = Array.from({length: ROWS * COLUMNS}, (_, i) => i);

function drawAll() {
  drawCells(EVERY_CELL);
}

function fill(color, x0, y0, x1, y1) {
  context.fillStyle = color;
  context.fillRect(x0, y0, x1 - x0, y1 - y0);
}

// Draws the box lines, blocks and shades of shapes.js; false for every other code.
function drawShape(code, fg, bg, x0, y0, x1, y1) {
  const paint = shapeOf(code, x0, y0, x1, y1);
  if (!paint) return false;
  for (const {color, alpha, rect} of paint) {
    context.globalAlpha = alpha;
    fill(color === 'fg' ? fg : bg, ...rect);
  }
  context.globalAlpha = 1;
  return true;
}

function drawCell(i) {
  drawCells([i]);
}

// Draws the cells of `indices` (ascending): the background of each run of neighbours on a row
// in one colour as one rectangle, then each cell's glyph and the cursor. A whole new screen is
// then a few dozen rectangles and its glyphs, not 2000 rectangles.
function drawCells(indices) {
  if (!xs.length) return;
  for (let start = 0; start < indices.length;) {
    const first = indices[start];
    const bg = (drawn[2 * first + 1] >> 4) & 7;
    let end = start + 1;
    while (end < indices.length && indices[end] === indices[end - 1] + 1 && indices[end] % COLUMNS &&
           ((drawn[2 * indices[end] + 1] >> 4) & 7) === bg) {
      ++end;
    }
    const row = Math.floor(first / COLUMNS);
    fill(PALETTE[bg], xs[first % COLUMNS], ys[row], xs[(indices[end - 1] % COLUMNS) + 1], ys[row + 1]);
    start = end;
  }
  for (const i of indices) drawGlyph(i);
}

// A cell's glyph, in the font or as a shape, over its background, and the cursor.
function drawGlyph(i) {
  const code = drawn[2 * i];
  const attr = drawn[2 * i + 1];
  const row = Math.floor(i / COLUMNS);
  const column = i % COLUMNS;
  const x0 = xs[column];
  const x1 = xs[column + 1];
  const y0 = ys[row];
  const y1 = ys[row + 1];
  const fg = PALETTE[attr & 15];
  const bg = PALETTE[(attr >> 4) & 7];
  if (!(attr & 128) || blinkShown) {
    if (!drawShape(code, fg, bg, x0, y0, x1, y1) && fontReady && code !== 32 && code !== 0) {
      const size = Math.min((y1 - y0) / FONT_HEIGHT, (x1 - x0) / FONT_ADVANCE);
      if (size !== fontSize) {
        context.font = size + 'px QxScreen, monospace';
        fontSize = size;
      }
      context.fillStyle = fg;
      const left = x0 + (x1 - x0 - size * FONT_ADVANCE) / 2;
      const baseline = y0 + (y1 - y0 - size * FONT_HEIGHT) / 2 + size * FONT_ASCENT;
      context.fillText(glyphs[code], left, baseline);
    }
  }
  if (!runEnded && cursor.visible && blinkShown && row === cursor.row - 1 && column === cursor.column - 1) {
    const h = y1 - y0;
    fill(fg, x0, y0 + Math.round((h * cursor.first) / 8), x1, y0 + Math.round((h * (cursor.last + 1)) / 8));
  }
}

function cursorIndex() {
  return (cursor.row - 1) * COLUMNS + (cursor.column - 1);
}

function blinks() {
  if (cursor.visible) return true;
  for (let i = 1; i < cells.length; i += 2) if (cells[i] & 128) return true;
  return false;
}

// Blinking runs only while something on the screen blinks, so an idle page stays idle; with
// reduced motion, and after the run, blinking cells and the cursor stay lit.
function updateBlinking() {
  if (blinks() && !reducedMotion.matches && !runEnded) {
    if (!blinkTimer) blinkTimer = setInterval(toggleBlink, BLINK_MS);
    return;
  }
  clearInterval(blinkTimer);
  blinkTimer = 0;
  if (!blinkShown) toggleBlink();
}

function toggleBlink() {
  blinkShown = !blinkShown;
  drawCells(EVERY_CELL.filter((i) => drawn[2 * i + 1] & 128));
  if (cursor.visible) drawCell(cursorIndex());
}

reducedMotion.addEventListener('change', updateBlinking);

function rowsText() {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) line += glyphs[cells[2 * (r * COLUMNS + c)]];
    rows.push(line);
  }
  return rows;
}

function rowsColors() {
  const steady = '0123456789ABCDEF';
  const blinking = 'ghijklmnopqrstuv';
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) {
      const attr = cells[2 * (r * COLUMNS + c) + 1];
      line += attr & 0x70 ? '?' : (attr & 128 ? blinking : steady)[attr & 15];
    }
    rows.push(line);
  }
  return rows;
}

// The screen's 25 lines with their trailing blanks trimmed, as the clipboard gets them.
function screenLines() {
  return rowsText().map((line) => line.trimEnd()).join('\n');
}

// Box lines, blocks, shades and the square: drawing, not text.
function isDrawing(code) {
  return (code >= 176 && code <= 223) || code === 254;
}

// Each row as text for a screen reader: its drawing a blank, blank runs one space.
function spokenRows() {
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    let line = '';
    for (let c = 0; c < COLUMNS; ++c) {
      const code = cells[2 * (r * COLUMNS + c)];
      line += isDrawing(code) ? ' ' : glyphs[code];
    }
    rows.push(line.replace(/\s+/g, ' ').trim());
  }
  return rows;
}

// A screen's title: the first text framed by drawing on both sides, else its first line.
function titleOf(rows) {
  for (let r = 0; r < ROWS; ++r) {
    const codes = Array.from({length: COLUMNS}, (_, c) => cells[2 * (r * COLUMNS + c)]);
    const text = codes.map((code) => (isDrawing(code) ? '\0' : glyphs[code])).join('');
    const framed = text.match(/\0[^\0]*[A-Za-z][^\0]*\0/);
    if (framed) return framed[0].replace(/\0/g, '').replace(/\s+/g, ' ').trim();
  }
  return rows.find((line) => line) || '';
}

function announce(text) {
  announcer.textContent = '';
  if (text) setTimeout(() => (announcer.textContent = text), 0);
}

// Once the screen has settled: its text for reading, and what changed for the live region: a new
// screen's title and what its prompt takes, or the lines that changed on the same screen.
function scheduleText() {
  clearTimeout(textTimer);
  textTimer = setTimeout(() => {
    const rows = spokenRows();
    screenText.textContent = rows.join('\n').trim();
    const changed = rows.filter((line, r) => line && line !== spoken[r]);
    spoken = rows;
    if (!changed.length) return;
    const newScreen = changed.length > NEW_SCREEN_LINES;
    announce(newScreen ? [titleOf(rows), PROMPTS[prompt]?.says].filter(Boolean).join('. ') : changed.join('. '));
  }, SETTLE_MS);
}

function readScreen() {
  announce(spokenRows().filter((line) => line).join('\n'));
}

function showsSomething() {
  for (let i = 0; i < ROWS * COLUMNS; ++i) {
    const code = cells[2 * i];
    if ((code !== 32 && code !== 0) || cells[2 * i + 1] & 0x70) return true;
  }
  return false;
}

// --- Storage: one object store of files, each a Uint8Array under its name ---

let database = null;

function openDatabase() {
  database ||= new Promise((resolve, reject) => {
    const request = indexedDB.open('quorvandelistrax', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  return database;
}

// Runs `step(store)` in one transaction; resolves with its result once the browser has
// committed the transaction to disk.
async function transact(mode, step) {
  const db = await openDatabase();
  return new Promise((resolve, reject) => {
    const tx = db.transaction('files', mode, {durability: 'strict'});
    let result;
    Promise.resolve(step(tx.objectStore('files'))).then((value) => (result = value), reject);
    tx.oncomplete = () => resolve(result);
    tx.onerror = tx.onabort = () => reject(tx.error);
  });
}

function request(req) {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function readStored(name) {
  const value = await transact('readonly', (store) => request(store.get(name)));
  return value === undefined ? undefined : new Uint8Array(value);
}

function storeFile(name, bytes) {
  return transact('readwrite', (store) => request(store.put(bytes, name)));
}

// Holds the Web Lock on `name` until the returned release function runs; resolves to null when
// another tab holds it. Without Web Locks (an insecure origin) nothing is locked.
function takeLock(name) {
  if (!navigator.locks) return Promise.resolve(() => {});
  return new Promise((resolve, reject) => {
    navigator.locks
      .request('quorvandelistrax ' + name, {ifAvailable: true}, (lock) => {
        if (!lock) {
          resolve(null);
          return undefined;
        }
        return new Promise((release) => resolve(release));
      })
      .catch(reject);
  });
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function say(text) {
  statusLine.textContent = text;
}

// --- The host interface the game calls ---

const qxPage = {
  setGlyphs(table) {
    glyphs = Array.from(table, (point) => String.fromCodePoint(point));
  },

  present(bytes, shownCursor) {
    const oldCursor = cursorIndex();
    const cursorMoved = shownCursor.visible !== cursor.visible || shownCursor.row !== cursor.row ||
        shownCursor.column !== cursor.column;
    const changedCells = [];
    for (let i = 0; i < ROWS * COLUMNS; ++i) {
      if (bytes[2 * i] !== cells[2 * i] || bytes[2 * i + 1] !== cells[2 * i + 1]) {
        cells[2 * i] = bytes[2 * i];
        cells[2 * i + 1] = bytes[2 * i + 1];
        changedCells.push(i);
      }
    }
    const changed = changedCells.length > 0;
    drawCells(changedCells);
    cursor = shownCursor;
    if (cursorMoved) {
      drawCell(oldCursor);
      drawCell(cursorIndex());
    }
    if (changed && showsSomething()) lastShown.set(cells);
    if (changed || cursorMoved) {
      updateBlinking();
      scheduleText();
      for (const listener of presentListeners) listener();
    }
  },

  waitForKey(ms, waitPrompt) {
    if (waitPrompt !== prompt) {
      prompt = waitPrompt;
      typedLength = 0;
      renderKeys();
    }
    return new Promise((resolve) => {
      const timer = ms >= 0 ? setTimeout(wake, ms) : 0;
      function wake() {
        clearTimeout(timer);
        keyWaiter = null;
        resolve();
      }
      keyWaiter = wake;
    });
  },

  async openFile(name, seed) {
    let release;
    try {
      release = await takeLock(name);
    } catch (error) {
      console.error(error);
      return FileResult.STORAGE_FAILED;
    }
    if (!release) return FileResult.IN_USE;
    try {
      let bytes = await readStored(name);
      if (bytes === undefined) {
        bytes = seed;
        await storeFile(name, bytes);
      }
      openFiles.set(name, {bytes, release});
      return FileResult.DONE;
    } catch (error) {
      console.error(error);
      release();
      return FileResult.STORAGE_FAILED;
    }
  },

  readFile(name, offset, length) {
    const file = openFiles.get(name);
    return file.bytes.subarray(Math.min(offset, file.bytes.length), offset + length);
  },

  async writeFile(name, offset, bytes) {
    const file = openFiles.get(name);
    const updated = new Uint8Array(Math.max(file.bytes.length, offset + bytes.length));
    updated.set(file.bytes);
    updated.set(bytes, offset);
    try {
      await storeFile(name, updated);
      file.bytes = updated;
      return FileResult.DONE;
    } catch (error) {
      console.error(error);
      return FileResult.STORAGE_FAILED;
    }
  },

  closeFile(name) {
    const file = openFiles.get(name);
    if (!file) return;
    openFiles.delete(name);
    file.release();
  },

  // Appends the report to REPORT.PRN, then opens the print dialog with its text. A report the
  // browser does not store is lost without a message, as output a printer does not take.
  async printReport(bytes, text) {
    try {
      await transact('readwrite', async (store) => {
        const old = (await request(store.get(REPORT_FILE))) || new Uint8Array(0);
        const joined = new Uint8Array(old.length + bytes.length);
        joined.set(old);
        joined.set(bytes, old.length);
        await request(store.put(joined, REPORT_FILE));
      });
    } catch (error) {
      console.error(error);
    }
    printPage.textContent = text;
    setTimeout(() => window.print(), 0);
  },

  dayResults(results) {
    dayResults = results;
    if (results === 'unwritten') window.addEventListener('beforeunload', askBeforeLeaving);
    else window.removeEventListener('beforeunload', askBeforeLeaving);
  },

  // The replay code and result card of a finished run that chose a team, right after ended():
  // the code is kept with the last runs', the card shown on the end panel.
  runRecorded(code, card) {
    keepReplay(code).then(listKeptRuns).catch((error) => console.error(error));
    showCard(code, card);
  },

  ended(report) {
    if (runEnded) return;
    runEnded = true;
    if (report) console.error(report);
    keyWaiter = null;
    window.removeEventListener('beforeunload', askBeforeLeaving);
    showEnd(report);
  },
};

function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = '';
}

const RESULTS_TEXT = {
  none: 'No team was chosen, so the team records are as they were.',
  unwritten: "The day's results were not saved.",
  saved: 'The team records were saved.',
};

// The end of a run: the last screen that showed something, dimmed, under a panel that says so.
function showEnd(report) {
  updateBlinking();
  drawn = lastShown;
  drawAll();
  frame.classList.add('ended');
  const error = report.replace(/^quorvandelistrax: /, '');
  const results = replayCode !== null ? 'It was a replay: no stored file was touched.' : RESULTS_TEXT[dayResults];
  endText.textContent = (error ? `It ended on ${error}. ` : '') + results;
  endPanel.hidden = false;
  listKeptRuns().catch((error) => console.error(error));
  renderKeys();
  restartButton.focus();
  announce(`The run has ended. ${endText.textContent}`);
}

// --- Keys ---

function sendKey(name, modifiers) {
  if (runEnded || !Module.calledRun) return false;
  // Called directly: the game is asleep (Asyncify) whenever an event runs, and this call
  // neither sleeps nor wakes it.
  Module.stringToUTF8(name, Module._qx_web_key_name(), 32);
  const taken = Module._qx_web_key(modifiers) === 1;
  if (taken && prompt === 'team-number') countTyped(name, modifiers);
  if (taken && keyWaiter) keyWaiter();
  return taken;
}

// How many characters the team number's line holds, so that a tapped team replaces them.
let typedLength = 0;

function countTyped(name, modifiers) {
  if (name === 'Enter') typedLength = 0;
  else if (name === 'Backspace') typedLength = Math.max(0, typedLength - 1);
  else if ([...name].length === 1 && !modifiers) ++typedLength;
}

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
  const modifiers = altGraph ? 0 : (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
  // Ctrl-C is the game's break key and, left to the browser, copies the screen as well.
  const copies = (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c';
  if (sendKey(event.key, modifiers) && !copies) event.preventDefault();
});

function hasSelection() {
  const selection = document.getSelection();
  return selection !== null && !selection.isCollapsed && selection.toString() !== '';
}

// Copying with nothing selected copies the screen's lines.
document.addEventListener('copy', (event) => {
  if (hasSelection()) return;
  event.clipboardData.setData('text/plain', screenLines());
  event.preventDefault();
});

// Pasted digits are typed at the team number.
document.addEventListener('paste', (event) => {
  if (prompt !== 'team-number') return;
  const digits = event.clipboardData.getData('text/plain').replace(/[^0-9]/g, '');
  event.preventDefault();
  for (const digit of digits) sendKey(digit, 0);
});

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

const keyButtons = new Map(ALL_KEYS.map((name) => {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = KEY_LABELS[name] ?? name;
  button.dataset.key = name;
  if (name.length > 1) button.classList.add('wide');
  // Keep the focus where it is, so the physical keyboard keeps working.
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => sendKey(name, 0));
  return [name, button];
}));

// The Keys button shows the full set; otherwise a touch screen shows the prompt's keys, and a
// desktop none.
let fullKeys = false;

function renderKeys() {
  const names = fullKeys ? ALL_KEYS : runEnded || !coarsePointer.matches ? [] : PROMPTS[prompt]?.keys ?? [];
  keyRow.replaceChildren(...names.map((name) => keyButtons.get(name)));
  keyRow.classList.toggle('shown', names.length > 0);
}

keysToggle.addEventListener('click', () => {
  fullKeys = !fullKeys;
  keysToggle.setAttribute('aria-pressed', String(fullKeys));
  renderKeys();
});
coarsePointer.addEventListener('change', renderKeys);

// --- Taps on the screen ---

// A choice the screen draws as "[X]  TEXT", or as one of the play menu's lines at the top left.
const CHOICE = /\[([A-Z0-9]{1,2})\]  \S+(?: \S+)*/g;
const MENU_LINES = [['1 - Utilities', '1'], ['2 - Q.B. Stats', '2'], ['Esc - Exit game', 'Escape']];

// The tap targets of the screen: {row, first, last} 0-based cells and the keys a tap types; at
// the team number a choice's label is typed and entered.
function tapTargets() {
  const targets = [];
  rowsText().forEach((line, row) => {
    for (const match of line.matchAll(CHOICE)) {
      const label = [...match[1]];
      const keys = prompt === 'team-number'
        ? [...Array(typedLength).fill('Backspace'), ...label, 'Enter'] : label;
      targets.push({row, first: match.index, last: match.index + match[0].length - 1, keys});
    }
    for (const [text, key] of MENU_LINES) {
      if (line.startsWith(text)) targets.push({row, first: 0, last: text.length - 1, keys: [key]});
    }
  });
  return targets;
}

// The target under cell (row, column): on its row, with a cell to spare at each end, else on the
// row above or below.
function targetAt(row, column) {
  const targets = tapTargets();
  for (const r of [row, row - 1, row + 1]) {
    const hit = targets.find((t) => t.row === r && column >= t.first - 1 && column <= t.last + 1);
    if (hit) return hit;
  }
  return null;
}

// The brief press state over the cells tapped.
function showPress(row, first, last, rows = 1) {
  const box = canvas.getBoundingClientRect();
  const width = box.width / COLUMNS;
  const height = box.height / ROWS;
  Object.assign(pressMark.style, {
    left: first * width + 'px', top: row * height + 'px',
    width: (last - first + 1) * width + 'px', height: rows * height + 'px',
  });
  pressMark.hidden = false;
  clearTimeout(pressTimer);
  pressTimer = setTimeout(() => (pressMark.hidden = true), PRESS_MS);
}

canvas.addEventListener('click', (event) => {
  if (runEnded) return;
  const box = canvas.getBoundingClientRect();
  const column = Math.floor(((event.clientX - box.left) / box.width) * COLUMNS);
  const row = Math.floor(((event.clientY - box.top) / box.height) * ROWS);
  if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS) return;
  const target = targetAt(row, column);
  if (target) {
    showPress(target.row, target.first, target.last);
    for (const key of target.keys) sendKey(key, 0);
  } else if (prompt === 'any-key') {
    showPress(0, 0, COLUMNS - 1, ROWS);
    sendKey('Enter', 0);
  }
});

// --- Buttons ---

document.getElementById('export').addEventListener('click', async () => {
  const bytes = await readStored(TEAM_FILE).catch(() => undefined);
  if (bytes === undefined) say('There is no team file yet.');
  else download(TEAM_FILE, bytes);
});

document.getElementById('report').addEventListener('click', async () => {
  const bytes = await readStored(REPORT_FILE).catch(() => undefined);
  if (bytes === undefined) say('Nothing has been printed yet.');
  else download(REPORT_FILE, bytes);
});

document.getElementById('import').addEventListener('change', async (event) => {
  const input = event.target;
  const file = input.files[0];
  input.value = '';
  canvas.focus();
  if (!file) return;
  if (file.size > LARGEST_IMPORT) {
    say(`${file.name} is too large to be a team file; nothing was imported.`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const release = await takeLock(TEAM_FILE).catch(() => null);
  if (!release) {
    say('A game is using the team file; import it before choosing a team or after the game.');
    return;
  }
  try {
    await storeFile(TEAM_FILE, bytes);
    say(`Imported ${file.name} (${bytes.length} bytes) as ${TEAM_FILE}.`);
  } catch (error) {
    say(`The browser did not store ${file.name}.`);
  } finally {
    release();
  }
});

// Start again plays live: after a replay, without its address.
restartButton.addEventListener('click', () => {
  if (replayCode !== null) location.hash = '';
  location.reload();
});

// --- Replays and the drive of the day ---

// The replay codes of the last REPLAYS_KEPT runs, each a file named by the time it was kept.
const REPLAY_PREFIX = 'replays/';
const REPLAYS_KEPT = 20;
// The address names what the game does: "#daily" the drive of the day, "#replay=CODE" a replay.
const replayCode = location.hash.startsWith('#replay=') ? location.hash.slice('#replay='.length) : null;
let lastCard = '';

async function replayNames() {
  const names = await transact('readonly', (store) => request(store.getAllKeys()));
  return names.filter((name) => name.startsWith(REPLAY_PREFIX)).sort();
}

async function keepReplay(code) {
  await storeFile(REPLAY_PREFIX + String(Date.now()).padStart(15, '0'), new TextEncoder().encode(code));
  const old = (await replayNames()).slice(0, -REPLAYS_KEPT);
  if (old.length) await transact('readwrite', (store) => Promise.all(old.map((name) => request(store.delete(name)))));
}

// The kept runs, newest first: when each was kept (milliseconds since 1970) and its code.
async function keptRunsNewestFirst() {
  const names = (await replayNames()).reverse();
  return Promise.all(names.map(async (name) => ({
    kept: Number(name.slice(REPLAY_PREFIX.length)),
    code: new TextDecoder().decode(await readStored(name)),
  })));
}

async function keptReplays() {
  return (await keptRunsNewestFirst()).map((run) => run.code);
}

// The end panel's list of the kept runs, each a link that plays it back.
async function listKeptRuns() {
  const runs = await keptRunsNewestFirst();
  keptList.replaceChildren(...runs.map(({kept, code}) => {
    const link = document.createElement('a');
    link.href = replayLink(code);
    link.textContent = 'Watch the run of ' + new Date(kept).toLocaleString();
    const item = document.createElement('li');
    item.append(link);
    return item;
  }));
  keptRuns.hidden = runs.length === 0;
}

function replayLink(code) {
  return location.pathname + '#replay=' + code;
}

// The card on the end panel, with Copy, Share where the browser has it, and the replay's link.
function showCard(code, card) {
  lastCard = card;
  const text = card.replace(/^Replay: .*$/m, 'Replay: ' + new URL(replayLink(code), location.href).href);
  const pre = document.createElement('pre');
  pre.id = 'card';
  pre.textContent = text;
  const copy = document.createElement('button');
  copy.type = 'button';
  copy.textContent = 'Copy';
  copy.addEventListener('click', () => navigator.clipboard.writeText(text).then(
    () => say('The card is on the clipboard.'),
    () => say('The browser did not let the page copy the card.')));
  const buttons = [copy];
  if (navigator.share) {
    const share = document.createElement('button');
    share.type = 'button';
    share.textContent = 'Share';
    share.addEventListener('click', () => navigator.share({text}).catch(() => {}));
    buttons.push(share);
  }
  const watch = document.createElement('a');
  watch.href = replayLink(code);
  watch.textContent = 'Watch the replay';
  endExtra.replaceChildren(pre, ...buttons, watch);
}

const dailyButton = document.getElementById('daily');
const holdButton = document.getElementById('replay-hold');
const fastButton = document.getElementById('replay-fast');

dailyButton.addEventListener('click', () => {
  location.hash = 'daily';
});
// The game reads the address once, at its start: a new one starts it again.
window.addEventListener('hashchange', () => location.reload());

if (replayCode !== null) {
  document.title = 'QUORVANDELISTRAX - REPLAY';
  say('A replay, not a live game. Esc ends it.');
  holdButton.hidden = false;
  fastButton.hidden = false;
  for (const [button, call, on, off] of [
    [holdButton, '_qx_web_replay_hold', 'Play', 'Pause'],
    [fastButton, '_qx_web_replay_pace', 'Fast', 'Fast'],
  ]) {
    button.addEventListener('click', () => {
      const pressed = button.getAttribute('aria-pressed') !== 'true';
      button.setAttribute('aria-pressed', String(pressed));
      button.textContent = pressed ? on : off;
      Module[call](pressed ? 1 : 0);
    });
  }
}

document.getElementById('copy').addEventListener('click', () => {
  navigator.clipboard.writeText(screenLines()).then(
    () => say('The screen is on the clipboard.'),
    () => say('The browser did not let the page copy the screen.'));
});

document.getElementById('read').addEventListener('click', readScreen);

// Full screen, and landscape where the browser lets a page lock it.
fullScreenButton.hidden = !document.fullscreenEnabled;
fullScreenButton.addEventListener('click', async () => {
  if (document.fullscreenElement) {
    await document.exitFullscreen().catch(() => {});
    return;
  }
  try {
    await document.documentElement.requestFullscreen({navigationUI: 'hide'});
    await screen.orientation?.lock?.('landscape');
  } catch {
    // Without full screen or the lock the page plays as it is.
  }
});
document.addEventListener('fullscreenchange', () => {
  fullScreenButton.setAttribute('aria-pressed', String(document.fullscreenElement !== null));
});

// A pressed button of the bar gives the focus back to the screen, so that the next Enter or Space
// reaches the game instead of pressing the button again; Tab still reaches every button.
document.getElementById('bar').addEventListener('click', (event) => {
  if (event.target instanceof HTMLButtonElement) canvas.focus();
});

// --- Test interface ---

window.quorvandelistrax = {
  screen: () => rowsText(),
  colors: () => rowsColors(),
  cursor: () => ({row: cursor.row, column: cursor.column, visible: cursor.visible}),
  teamFile: async () => (await readStored(TEAM_FILE)) || new Uint8Array(0),
  report: async () => (await readStored(REPORT_FILE)) || new Uint8Array(0),
  ended: () => runEnded,
  prompt: () => prompt,
  onPresent: (listener) => presentListeners.push(listener),
  replays: () => keptReplays(),
  card: () => lastCard,
};

// --- Start ---

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => qxPage.ended('quorvandelistrax: ' + what),
};

// A new pixel ratio (zoom, another monitor) redraws the screen at the new resolution.
function watchPixelRatio() {
  window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener('change', () => {
        fit();
        watchPixelRatio();
      }, {once: true});
}

new ResizeObserver(fit).observe(stage);
watchPixelRatio();
// Text waits for the font; should it not load, the browser's monospace font stands in.
document.fonts.load('16px QxScreen').catch(() => {}).then(() => {
  fontReady = true;
  drawAll();
});
renderKeys();
canvas.focus();
