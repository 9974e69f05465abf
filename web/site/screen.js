// The 80 x 25 screen on a canvas: the cells the game presents, drawn in the font or as the
// shapes of shapes.js once a frame, blinking text, the cursor as its own element over the canvas
// (blinking by CSS, so that it never repaints the canvas), and the canvas fitted to its room.
// After the run it shows the last screen that showed something.
import {shapeOf} from './shapes.js';
import {atNextFrame} from './timing.js';

export const ROWS = 25;
export const COLUMNS = 80;
const BLINK_MS = 250;

// The 16 PC text colours in PC order.
const PALETTE = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];

// DejaVu Sans Mono's metrics, in ems.
const FONT_ASCENT = 0.928;
const FONT_HEIGHT = 1.164;
const FONT_ADVANCE = 0.602;

const EVERY_CELL = Array.from({length: ROWS * COLUMNS}, (_, i) => i);

// Whether the cells show anything but blanks on black.
export function showsSomething(cells) {
  for (let i = 0; i < ROWS * COLUMNS; ++i) {
    const code = cells[2 * i];
    if ((code !== 32 && code !== 0) || cells[2 * i + 1] & 0x70) return true;
  }
  return false;
}

// The screen of `canvas`, fitted into `stage`, with the cursor `cursorBar` over it. The host calls
// present() with every frame the game presents and showEnded() once the run has ended; `run` is
// the run state (its `ended`).
export function createScreen({canvas, cursorBar, stage, reducedMotion, run}) {
  const context = canvas.getContext('2d', {alpha: false});
  const cells = new Uint8Array(ROWS * COLUMNS * 2).fill(7).map((v, i) => (i % 2 ? 7 : 32));
  // What the canvas draws: the game's cells, and after the run the last screen that showed
  // something (a run's last step clears the screen).
  let drawn = cells;
  const lastShown = new Uint8Array(cells);
  let cursor = {visible: false, row: 1, column: 1, first: 6, last: 7};
  let glyphs = Array.from({length: 256}, (_, i) => String.fromCharCode(i));
  let xs = [];
  let ys = [];
  let pixelRatio = 1;
  // One glyph size for the whole screen, from the nominal cell (the cells' own widths and
  // heights differ by a pixel), and the size the canvas's font was last set to.
  let glyphSize = 0;
  let fontSize = 0;
  let fontReady = false;
  let blinkShown = true;
  let blinkTimer = 0;
  // The cells to draw at the next frame, so that presents between two frames cost one drawing.
  const dirty = new Uint8Array(ROWS * COLUMNS);
  let frameAsked = false;
  // Where the cursor's element was last put, and in what colour.
  let cursorPlaced = '';

  function fit() {
    pixelRatio = window.devicePixelRatio || 1;
    const room = stage.getBoundingClientRect();
    // 640 x 400: cells of 8 x 16.
    let width = Math.min(room.width, room.height * 1.6);
    const pixelWidth = Math.max(COLUMNS, Math.round(width * pixelRatio));
    const pixelHeight = Math.max(ROWS, Math.round(pixelWidth / 1.6));
    canvas.width = pixelWidth;
    canvas.height = pixelHeight;
    canvas.style.width = pixelWidth / pixelRatio + 'px';
    canvas.style.height = pixelHeight / pixelRatio + 'px';
    xs = Array.from({length: COLUMNS + 1}, (_, c) => Math.round((c * pixelWidth) / COLUMNS));
    ys = Array.from({length: ROWS + 1}, (_, r) => Math.round((r * pixelHeight) / ROWS));
    glyphSize = Math.min(pixelHeight / ROWS / FONT_HEIGHT, pixelWidth / COLUMNS / FONT_ADVANCE);
    // A new size resets the canvas's state, its font among it.
    fontSize = 0;
    // Now, not at the next frame: a resized canvas is blank until it is drawn.
    drawAllNow();
    placeCursor();
  }

  function drawAll() {
    markDirty(EVERY_CELL);
  }

  function drawAllNow() {
    dirty.fill(0);
    drawCells(EVERY_CELL);
  }

  // Draws the cells of `indices` at the next frame.
  function markDirty(indices) {
    for (const i of indices) dirty[i] = 1;
    if (frameAsked || !indices.length) return;
    frameAsked = true;
    atNextFrame(drawDirty);
  }

  function drawDirty() {
    frameAsked = false;
    const indices = [];
    for (let i = 0; i < dirty.length; ++i) {
      if (dirty[i]) indices.push(i);
    }
    dirty.fill(0);
    drawCells(indices);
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

  // Draws the cells of `indices` (ascending): the background of each run of neighbours on a row
  // in one colour as one rectangle, then each cell's glyph. A whole new screen is then a few
  // dozen rectangles and its glyphs, not 2000 rectangles.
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

  // A cell's glyph, in the font or as a shape, over its background.
  function drawGlyph(i) {
    const code = drawn[2 * i];
    const attr = drawn[2 * i + 1];
    if ((attr & 128 && !blinkShown) || code === 32 || code === 0) return;
    const row = Math.floor(i / COLUMNS);
    const column = i % COLUMNS;
    const x0 = xs[column];
    const x1 = xs[column + 1];
    const y0 = ys[row];
    const y1 = ys[row + 1];
    const fg = PALETTE[attr & 15];
    if (drawShape(code, fg, PALETTE[(attr >> 4) & 7], x0, y0, x1, y1) || !fontReady) return;
    if (glyphSize !== fontSize) {
      context.font = glyphSize + 'px QxScreen, monospace';
      fontSize = glyphSize;
    }
    context.fillStyle = fg;
    // Centred in its cell, on whole pixels, so that every glyph of a row sits alike.
    const left = Math.round(x0 + (x1 - x0 - glyphSize * FONT_ADVANCE) / 2);
    const baseline = Math.round(y0 + (y1 - y0 - glyphSize * FONT_HEIGHT) / 2 + glyphSize * FONT_ASCENT);
    context.fillText(glyphs[code], left, baseline);
  }

  // The cursor's element over its cell, its scan lines in the cell's colour; hidden after the
  // run. Its style is written only when it moves or changes colour.
  function placeCursor() {
    const shown = !run.ended && cursor.visible && xs.length > 0;
    cursorBar.hidden = !shown;
    if (!shown) return;
    const i = cursorIndex();
    const row = cursor.row - 1;
    const column = cursor.column - 1;
    const h = ys[row + 1] - ys[row];
    const top = ys[row] + Math.round((h * cursor.first) / 8);
    const bottom = ys[row] + Math.round((h * (cursor.last + 1)) / 8);
    const place = [xs[column], top, xs[column + 1] - xs[column], bottom - top].map((px) => px / pixelRatio + 'px');
    const color = PALETTE[cells[2 * i + 1] & 15];
    const placed = place.join(' ') + ' ' + color;
    if (placed === cursorPlaced) return;
    cursorPlaced = placed;
    const [left, y, width, height] = place;
    Object.assign(cursorBar.style, {left, top: y, width, height, background: color});
  }

  function cursorIndex() {
    return (cursor.row - 1) * COLUMNS + (cursor.column - 1);
  }

  function blinks() {
    for (let i = 1; i < cells.length; i += 2) if (cells[i] & 128) return true;
    return false;
  }

  // Blinking runs only while something on the screen blinks, so an idle page stays idle; with
  // reduced motion, and after the run, blinking cells stay lit. The cursor blinks by its own CSS
  // animation on the compositor, which reduced motion stops too.
  function updateBlinking() {
    if (blinks() && !reducedMotion.matches && !run.ended) {
      if (!blinkTimer) blinkTimer = setInterval(toggleBlink, BLINK_MS);
      return;
    }
    clearInterval(blinkTimer);
    blinkTimer = 0;
    if (!blinkShown) toggleBlink();
  }

  function toggleBlink() {
    blinkShown = !blinkShown;
    markDirty(EVERY_CELL.filter((i) => drawn[2 * i + 1] & 128));
  }

  reducedMotion.addEventListener('change', updateBlinking);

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

  return {
    // The game's cells, two bytes a cell (code, attribute), updated in place.
    cells,
    glyphs: () => glyphs,
    cursor: () => cursor,

    setGlyphs(table) {
      glyphs = Array.from(table, (point) => String.fromCodePoint(point));
    },

    // Takes a presented frame, drawn at the next animation frame; true when it changed the
    // screen or the cursor.
    present(bytes, shownCursor) {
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
      markDirty(changedCells);
      cursor = shownCursor;
      if (changed || cursorMoved) placeCursor();
      if (changed && showsSomething(cells)) lastShown.set(cells);
      if (changed || cursorMoved) updateBlinking();
      return changed || cursorMoved;
    },

    // After the run: the last screen that showed something, steady, and no cursor.
    showEnded() {
      updateBlinking();
      placeCursor();
      drawn = lastShown;
      drawAllNow();
    },
  };
}
