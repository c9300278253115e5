// Calls into the worker as promises.
export function startWorker(url) {
  const worker = new Worker(url, { type: 'module' });
  const waiting = new Map();
  let next = 1;
  worker.onmessage = ({ data }) => {
    const call = waiting.get(data.id);
    waiting.delete(data.id);
    if (data.error) call.reject(new Error(data.error));
    else call.resolve(data.result);
  };
  return (type, message) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject });
    worker.postMessage({ ...message, id, type });
  });
}
