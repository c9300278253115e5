// Files on the author's disk: the File System Access API where the browser has it (a game saved
// goes back to the file it came from), else upload and download.

export const canPickFiles = typeof window !== 'undefined' && 'showOpenFilePicker' in window;

const sourceTypes = [{ description: 'Fuentes de Brelandix', accept: { 'text/plain': ['.bxs', '.sce', '.txt'] } }];

function pickWithInput(accept, multiple) {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.multiple = multiple;
    input.onchange = () => resolve([...input.files]);
    input.click();
  });
}

// { name, bytes, handle } of the file chosen, or null.
export async function openSource() {
  if (canPickFiles) {
    try {
      const [handle] = await window.showOpenFilePicker({ types: sourceTypes });
      const file = await handle.getFile();
      return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle };
    } catch (e) {
      if (e.name === 'AbortError') return null;
      throw e;
    }
  }
  const [file] = await pickWithInput('.bxs,.sce,.txt', false);
  return file ? { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle: null } : null;
}

export function download(name, data, type = 'application/octet-stream') {
  const blob = data instanceof Blob ? data : new Blob([data], { type });
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// Saves to the handle the game came from, or asks where (or downloads). Returns the handle.
export async function saveSource(name, bytes, handle) {
  if (canPickFiles) {
    try {
      const target = handle || await window.showSaveFilePicker({ suggestedName: name, types: sourceTypes });
      const writable = await target.createWritable();
      await writable.write(bytes);
      await writable.close();
      return target;
    } catch (e) {
      if (e.name === 'AbortError') return handle;
      throw e;
    }
  }
  download(name, bytes, 'text/plain');
  return null;
}
