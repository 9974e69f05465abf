// The reading panel under the screen of a phone held upright: the screen's last message, its
// scoreboard and what a prompt holds (the speed bar's setting) at a readable size, and the
// prompt's choices as buttons, all as the game hands them (web/page_data.h), never read off the
// screen.
import {heldSays, keyLabel} from './keys.js';
import {markedChoice, tapKeys} from './taps.js';

// The buttons of the panel at `prompt` of `prompts` (by name): {keys, name, label, words,
// marked, apart}, `keys` typed by a press, `name` the one key it stands for (null at a field's
// choices, whose keys replace what the field holds). Each choice of `choices` is a button with
// its words, and each key the prompt takes that no choice stands for is a button of its own (the
// speed bar's arrows, every key of a field). At a field a choice's press marks it, and a second
// press enters it (taps.js), and the choices go by number. At a menu its letters come before its
// other lines; Esc stands last and apart.
export function panelButtons(prompt, prompts, choices, field) {
  const kind = prompts[prompt]?.kind;
  const marked = markedChoice(choices, kind, field);
  const single = (choice) => (choice.keys.length === 1 ? choice.keys[0] : null);
  const order = (choice) => {
    const key = single(choice);
    if (kind === 'field') return Number(choice.keys.join('')) || Infinity;
    if (key === 'Escape') return 2;
    return /^[A-Z]$/.test(key ?? '') ? 0 : 1;
  };
  const buttons = choices
    .map((choice, index) => ({choice, index}))
    .sort((a, b) => order(a.choice) - order(b.choice) || a.index - b.index)
    .map(({choice}) => ({
      keys: tapKeys(choice, kind, field),
      name: kind === 'field' ? null : single(choice),
      label: choice.keys.map(keyLabel).join(''),
      words: choice.text,
      marked: choice === marked,
      apart: single(choice) === 'Escape',
    }));
  // A field's keys type characters, which no choice stands for.
  const chosen = new Set(kind === 'field' ? [] : choices.map(single));
  for (const name of prompts[prompt]?.keys ?? []) {
    if (chosen.has(name)) continue;
    buttons.push({keys: [name], name, label: keyLabel(name), words: '', marked: false, apart: name === 'Escape'});
  }
  return buttons;
}

// The panel in `panel` (#panel-message, #panel-held, #panel-scoreboard, #panel-buttons) for
// `run`; a press goes to `press(keys)`, the host's touch press (bounces, the question before Esc).
// The host calls render() at the frame after every present and after a wait that names another
// prompt; it redraws only on a change.
export function createPanel({panel, run, press}) {
  const message = panel.querySelector('#panel-message');
  const held = panel.querySelector('#panel-held');
  const scoreboard = panel.querySelector('#panel-scoreboard');
  const buttonRow = panel.querySelector('#panel-buttons');
  let shown = '';

  function button({keys, name, label, words, marked, apart}) {
    const element = document.createElement('button');
    element.type = 'button';
    if (name) element.dataset.key = name;
    element.classList.toggle('apart', apart);
    if (marked) element.setAttribute('aria-pressed', 'true');
    const key = document.createElement('span');
    key.className = 'key';
    key.textContent = label;
    element.append(key);
    if (words) {
      const text = document.createElement('span');
      text.className = 'words';
      text.textContent = words;
      element.append(' ', text);
    }
    // Keep the focus where it is, so the physical keyboard keeps working.
    element.addEventListener('mousedown', (event) => event.preventDefault());
    element.addEventListener('click', () => press(keys));
    return element;
  }

  return {
    render() {
      const buttons = run.ended ? [] : panelButtons(run.prompt, run.prompts, run.choices, run.field);
      const news = run.ended ? {message: '', scoreboard: []} : run.news;
      const holds = run.ended ? '' : heldSays(run.prompt, run.field);
      const now = JSON.stringify([news, holds, buttons]);
      if (now === shown) return;
      shown = now;
      message.textContent = news.message;
      message.hidden = !news.message;
      held.textContent = holds;
      held.hidden = !holds;
      scoreboard.replaceChildren(...news.scoreboard.map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      }));
      scoreboard.hidden = !news.scoreboard.length;
      buttonRow.replaceChildren(...buttons.map(button));
      panel.hidden = run.ended;
    },
  };
}
