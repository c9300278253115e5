// Bytes of the story and the interpreter: embedded compressed (zlib's deflate, as base64) in a
// single-file page, or beside the page in a folder. XMLHttpRequest rather than fetch, because
// fetch refuses file:// URLs and a folder opened from disk (the editor's dock) must still load.
// on_progress(loaded, total) follows a large download.
export function load_url(url, on_progress) {
    return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        request.open('GET', url);
        request.responseType = 'arraybuffer';
        if (on_progress) request.onprogress = (event) => on_progress(event.loaded, event.lengthComputable ? event.total : 0);
        request.onload = () => {
            // file:// answers with status 0
            if (request.status === 200 || (request.status === 0 && request.response))
                resolve(new Uint8Array(request.response));
            else
                reject(new Error(`${url}: ${request.status}`));
        };
        request.onerror = () => reject(new Error(url));
        request.send();
    });
}

export function from_base64(text) {
    const binary = atob(text.replace(/\s+/g, ''));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
}

export function to_base64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
}

async function inflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}

// An embedded payload (<script type="text/plain" id=...>) when there is one, else the file.
export function load_payload(element_id, url, on_progress) {
    const element = document.getElementById(element_id);
    if (element) return inflate(from_base64(element.textContent));
    return load_url(url, on_progress);
}

export function download(name, bytes, type = 'application/octet-stream') {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
