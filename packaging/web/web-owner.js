// One tab owns the machine: it holds the browser's lock on it for as long
// as it runs it, and only the owner runs programs and writes the kept
// state, so an older tab's state never undoes a newer one's. Another tab
// says so and offers to take the machine over: the owner is asked to keep
// its state and let go; one that does not answer in time loses the lock
// anyway.
"use strict";

const MachineLock = "tavlin-machine";
const HandOverMs = 3000;

class MachineOwner {
  // events: { gained(), keep(), lost() }: this tab got the machine; it is
  // to keep its state now, as it lets go; it has lost the machine.
  constructor(events) {
    this.events = events;
    this.owner = false;
    this.letGo = null; // ends the lock's hold
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(MachineLock) : null;
    if (this.channel !== null)
      this.channel.onmessage = (event) => { if (event.data === "let go" && this.owner) this.release(); };
  }

  // Without locks (an old browser, a page not served securely) every tab
  // owns its machine, as before there were tabs.
  supported() { return typeof navigator.locks === "object" && navigator.locks !== null; }

  // Answers whether this tab got the machine without waiting for another.
  async claim() {
    if (!this.supported()) {
      this.owner = true;
      return true;
    }
    return new Promise((resolve) => {
      navigator.locks.request(MachineLock, { ifAvailable: true }, (lock) => {
        if (lock === null) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return this.hold();
      }).catch(() => {
        // Taken by another tab that would not wait.
        if (this.owner) this.lose();
        resolve(false);
      });
    });
  }

  // Asks the owner to let go, then takes the lock (from it if it does not).
  async takeOver() {
    if (this.channel !== null) this.channel.postMessage("let go");
    const timeout = new AbortController();
    const timer = setTimeout(() => timeout.abort(), HandOverMs);
    try {
      await this.request({ signal: timeout.signal });
    } catch (error) {
      await this.request({ steal: true });
    } finally {
      clearTimeout(timer);
    }
  }

  request(options) {
    return new Promise((resolve, reject) => {
      navigator.locks.request(MachineLock, options, () => {
        resolve();
        return this.hold();
      }).catch((error) => {
        // A lock stolen from this tab rejects its request.
        if (this.owner) this.lose();
        reject(error);
      });
    });
  }

  hold() {
    this.owner = true;
    this.events.gained();
    return new Promise((resolve) => { this.letGo = resolve; });
  }

  lose() {
    this.owner = false;
    this.letGo = null;
    this.events.lost();
  }

  // Keeps the state and lets the lock go.
  release() {
    const letGo = this.letGo;
    this.events.keep();
    this.lose();
    if (letGo !== null) letGo();
  }
}
