// The end panel: what became of the run and its files, the result card with Copy, Share and
// the replay's link, the kept runs, Start again; and the controls of a replay.
import {keptRunsNewestFirst} from './storage.js';

const RESULTS_TEXT = {
  none: 'No team was chosen, so the team records are as they were.',
  unwritten: "The day's results were not saved.",
  saved: 'The team records were saved.',
};

// Loads the page afresh at address `hash`: a new hash alone would not reload it (the host reloads
// on a changed one), a dropped one loads the page anew.
export function startRun(hash) {
  if (location.hash === hash) location.reload();
  else location.replace(location.pathname + location.search + hash);
}

export function replayLink(code) {
  return location.pathname + '#replay=' + code;
}

// The link that takes on a run's drive with one's own keys.
export function playLink(code) {
  return location.pathname + '#play=' + code;
}

// The panel's elements are found by id. The host calls show() once the run has ended and
// showCard() with a finished run's code and card; `say` writes the status line, `announce` the
// live region, `ended()` shows the screen as it ended.
export function createEndPanel({run, say, announce, ended}) {
  const endPanel = document.getElementById('end-panel');
  const endText = document.getElementById('end-text');
  const keptRuns = document.getElementById('kept-runs');
  const keptList = document.getElementById('kept-list');
  const endExtra = document.getElementById('end-extra');
  const restartButton = document.getElementById('restart');
  const frame = document.getElementById('frame');

  // Start again plays a normal run, whatever ran before; its neighbour the drive of the day.
  restartButton.addEventListener('click', () => startRun(''));
  document.getElementById('restart-daily').addEventListener('click', () => startRun('#daily'));

  // The list of the kept runs, each a link that plays it back.
  async function listKeptRuns() {
    const runs = await keptRunsNewestFirst();
    keptList.replaceChildren(...runs.map(({kept, code, line}) => {
      const link = document.createElement('a');
      link.href = replayLink(code);
      const when = new Date(kept).toLocaleString();
      link.textContent = line ? `Watch ${line}, ${when}` : `Watch the run of ${when}`;
      const item = document.createElement('li');
      item.append(link);
      return item;
    }));
    keptRuns.hidden = runs.length === 0;
  }

  return {
    listKeptRuns,

    // The end of a run: the last screen that showed something, dimmed, under the panel.
    show(report) {
      ended();
      frame.classList.add('ended');
      const error = report.replace(/^quorvandelistrax: /, '');
      const results = run.replayCode !== null ? 'It was a replay: no stored file was touched.'
                                              : RESULTS_TEXT[run.dayResults];
      endText.textContent = (error ? `It ended on ${error}. ` : '') + results;
      endPanel.hidden = false;
      listKeptRuns().catch((error) => console.error(error));
    },

    focus() {
      restartButton.focus();
      announce(`The run has ended. ${endText.textContent}`);
    },

    // The card with Copy, Share where the browser has it, the replay's link and the drive's. The
    // card's last two lines, the terminal's way to watch it and the code, become the page's links.
    showCard(code, card) {
      const href = (link) => new URL(link, location.href).href;
      const text = card.replace(/^Watch it with quorvandelistrax .*\n.*\n$/m,
                                `Watch it: ${href(replayLink(code))}\nPlay this drive: ${href(playLink(code))}\n`);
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
      const play = document.createElement('a');
      play.href = playLink(code);
      play.textContent = 'Play this drive';
      endExtra.replaceChildren(pre, ...buttons, watch, play);
    },
  };
}

// A replay's Pause, Fast and Stop buttons; `hold(on)` and `pace(fast)` hand the toggles to the
// game, `stop()` ends the replay.
export function attachReplayControls({say, hold, pace, stop}) {
  document.title = 'QUORVANDELISTRAX - REPLAY';
  say('A replay, not a live game. Esc or Stop ends it.');
  const holdButton = document.getElementById('replay-hold');
  const fastButton = document.getElementById('replay-fast');
  const stopButton = document.getElementById('replay-stop');
  holdButton.hidden = false;
  fastButton.hidden = false;
  stopButton.hidden = false;
  stopButton.addEventListener('click', stop);
  for (const [button, call, on, off] of [[holdButton, hold, 'Play', 'Pause'], [fastButton, pace, 'Fast', 'Fast']]) {
    button.addEventListener('click', () => {
      const pressed = button.getAttribute('aria-pressed') !== 'true';
      button.setAttribute('aria-pressed', String(pressed));
      button.textContent = pressed ? on : off;
      call(pressed);
    });
  }
}
