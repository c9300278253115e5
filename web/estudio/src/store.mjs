// Games kept in the browser (IndexedDB): one record per game, its name, its source bytes and its
// resources, so that closing the tab loses nothing. Where the browser refuses storage (private
// modes, strict settings), the page goes on without it and says so once.

const DB = 'brelandix-estudio';
const STORE = 'juegos';

function open() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DB, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'name' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

async function transact(mode, work) {
  const db = await open();
  return new Promise((resolve, reject) => {
    const tx = db.transaction(STORE, mode);
    const result = work(tx.objectStore(STORE));
    tx.oncomplete = () => resolve(result.result);
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

// game: { name, source: Uint8Array, resources: [[name, Uint8Array]], saved: Date }
export function saveGame(game) {
  return transact('readwrite', (s) => s.put({ ...game, saved: new Date() }));
}

export function loadGame(name) {
  return transact('readonly', (s) => s.get(name));
}

export function listGames() {
  return transact('readonly', (s) => s.getAllKeys());
}

export function deleteGame(name) {
  return transact('readwrite', (s) => s.delete(name));
}
