// The bar's buttons: the drive of the day, the team file out and in, the report, copying and
// reading the screen, full screen.
import {download, readStored, REPORT_FILE, storeFile, takeLock, TEAM_FILE} from './storage.js';

const LARGEST_IMPORT = 1 << 20;

// `focusScreen()` gives the focus back to the screen after a button; `say` writes the status
// line; `screenLines()` is the screen's text for Copy, `readScreen()` says it.
export function attachBar({focusScreen, say, screenLines, readScreen}) {
  // More shows the rarely used tools; using one puts them away again.
  const more = document.getElementById('more');
  const tools = document.getElementById('tools');
  const showTools = (shown) => {
    tools.hidden = !shown;
    more.setAttribute('aria-expanded', String(shown));
  };
  more.addEventListener('click', () => showTools(tools.hidden));
  tools.addEventListener('click', (event) => {
    if (event.target instanceof HTMLButtonElement) showTools(false);
  });
  tools.addEventListener('change', () => showTools(false));

  document.getElementById('drive-of-the-day').addEventListener('click', () => {
    location.hash = 'daily';
  });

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
    focusScreen();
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

  document.getElementById('copy').addEventListener('click', () => {
    navigator.clipboard.writeText(screenLines()).then(
      () => say('The screen is on the clipboard.'),
      () => say('The browser did not let the page copy the screen.'));
  });

  document.getElementById('read').addEventListener('click', readScreen);

  // Full screen, and landscape where the browser lets a page lock it.
  const fullScreenButton = document.getElementById('fullscreen');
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
  // Install, while the browser offers to install the page; it offers once per prompt.
  const installButton = document.getElementById('install');
  let installPrompt = null;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    installPrompt = event;
    installButton.hidden = false;
  });
  const installed = () => {
    installPrompt = null;
    installButton.hidden = true;
  };
  window.addEventListener('appinstalled', installed);
  installButton.addEventListener('click', () => {
    installPrompt?.prompt();
    installed();
  });

  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.setAttribute('aria-pressed', String(document.fullscreenElement !== null));
  });

  // A pressed button of the bar gives the focus back to the screen, so that the next Enter or
  // Space reaches the game instead of pressing the button again; Tab still reaches every button.
  document.getElementById('bar').addEventListener('click', (event) => {
    if (event.target instanceof HTMLButtonElement) focusScreen();
  });
}
