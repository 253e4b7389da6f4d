// The disc the visitor dropped, kept in the browser's IndexedDB beside the
// machine's state, so that after a reload the drive holds the disc the
// kept state knows. A disc the browser will not keep (too large for its
// storage, or storage off) is left out, and the page says so.
"use strict";

const KeptDiscBase = "tavlin-disc";
const KeptDiscStore = "disc";
// A CD holds at most about 870 MB; nothing larger is kept.
const MostKeptDiscBytes = 900 * 1024 * 1024;

class KeptDisc {
  open() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB !== "object" || indexedDB === null) {
        reject(new Error("this browser keeps no files"));
        return;
      }
      const request = indexedDB.open(KeptDiscBase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(KeptDiscStore);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error || new Error("the browser's storage is off"));
    });
  }

  async transact(mode, use) {
    const base = await this.open();
    try {
      return await new Promise((resolve, reject) => {
        const transaction = base.transaction(KeptDiscStore, mode);
        const store = transaction.objectStore(KeptDiscStore);
        let answer;
        const request = use(store);
        if (request) request.onsuccess = () => { answer = request.result; };
        transaction.oncomplete = () => resolve(answer);
        transaction.onerror = transaction.onabort = () =>
          reject(transaction.error || new Error("the browser's storage refused it"));
      });
    } finally {
      base.close();
    }
  }

  // Keeps FILES in place of any disc kept before; throws with the reason
  // when they are not kept.
  async keep(files) {
    const bytes = files.reduce((n, f) => n + f.size, 0);
    if (bytes > MostKeptDiscBytes) throw new Error("the disc is larger than a CD");
    const kept = files.map((f) => new File([f], f.name));
    await this.transact("readwrite", (store) => store.put(kept, "files"));
  }

  // The files kept, or null.
  async take() {
    try {
      const files = await this.transact("readonly", (store) => store.get("files"));
      return Array.isArray(files) && files.length > 0 ? files : null;
    } catch (error) {
      return null;
    }
  }

  async forget() {
    try { await this.transact("readwrite", (store) => store.delete("files")); } catch (error) { /* none */ }
  }
}
