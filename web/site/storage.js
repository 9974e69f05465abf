// The page's files: one IndexedDB object store of files, each a Uint8Array under its name; the
// Web Locks that keep the team file to one tab; the files the game opens (web/browser_files.cpp
// through the host); the printed report; the kept replay codes; downloads.

export const TEAM_FILE = 'NFLTEAMS.DAT';
export const REPORT_FILE = 'REPORT.PRN';
// What openFile and writeFile return to web/browser_files.cpp (its FileResult).
export const FileResult = Object.freeze({DONE: 0, IN_USE: 1, STORAGE_FAILED: 2});

// The replay codes of the last REPLAYS_KEPT runs, each a file named by the time it was kept
// that holds the code, then a line break and the run's result line (none in older files).
const REPLAY_PREFIX = 'replays/';
const REPLAYS_KEPT = 20;

let database = null;
const openFiles = new Map();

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

export async function readStored(name) {
  const value = await transact('readonly', (store) => request(store.get(name)));
  return value === undefined ? undefined : new Uint8Array(value);
}

export function storeFile(name, bytes) {
  return transact('readwrite', (store) => request(store.put(bytes, name)));
}

// Holds the Web Lock on `name` until the returned release function runs; resolves to null when
// another tab holds it. Without Web Locks (an insecure origin) nothing is locked.
export function takeLock(name) {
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

// The game's files, for the host: open takes the file's lock and reads it (storing `seed`
// when there is none), reads come from memory, each write is stored before it returns.
export async function openFile(name, seed) {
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
}

export function readFile(name, offset, length) {
  const file = openFiles.get(name);
  return file.bytes.subarray(Math.min(offset, file.bytes.length), offset + length);
}

export async function writeFile(name, offset, bytes) {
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
}

export function closeFile(name) {
  const file = openFiles.get(name);
  if (!file) return;
  openFiles.delete(name);
  file.release();
}

// Appends a report to REPORT.PRN. A report the browser does not store is lost without a
// message, as output a printer does not take.
export async function appendReport(bytes) {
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
}

async function replayNames() {
  const names = await transact('readonly', (store) => request(store.getAllKeys()));
  return names.filter((name) => name.startsWith(REPLAY_PREFIX)).sort();
}

export async function keepReplay(code, line) {
  await storeFile(REPLAY_PREFIX + String(Date.now()).padStart(15, '0'), new TextEncoder().encode(`${code}\n${line}`));
  const old = (await replayNames()).slice(0, -REPLAYS_KEPT);
  if (old.length) await transact('readwrite', (store) => Promise.all(old.map((name) => request(store.delete(name)))));
}

// The kept runs, newest first: when each was kept (milliseconds since 1970), its code and its
// result line ('' when its file has none).
export async function keptRunsNewestFirst() {
  const names = (await replayNames()).reverse();
  return Promise.all(names.map(async (name) => {
    const [code, line = ''] = new TextDecoder().decode(await readStored(name)).split('\n');
    return {kept: Number(name.slice(REPLAY_PREFIX.length)), code, line};
  }));
}

export function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
