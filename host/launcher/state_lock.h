// Runs of one machine take turns: each holds an exclusive lock on the file
// beside the state ("machine.state.lock") from before it loads the state
// until after it has saved it, so two runs at once never lose an update.
// The holder writes its pid and kind into the lock file (over the old
// record, never truncating it); a run that has to wait for an interactive
// run (which may last hours), or waits longer than a moment, says so once.
// In a folder the run cannot write, the lock is taken on a read-only
// descriptor (or not at all when there is no lock file): such a run reads
// the state and keeps nothing.
#pragma once

#include <functional>
#include <string>

class StateLock {
  public:
    StateLock() = default;
    ~StateLock();
    StateLock(const StateLock&) = delete;
    StateLock& operator=(const StateLock&) = delete;

    // Waits for the lock; notice gets the one line about waiting. Answers
    // false with a message when the lock file cannot be used (a link, a
    // file of more than one name, not a regular file).
    bool Take(const std::string& statePath, bool interactive,
              const std::function<void(const std::string&)>& notice, std::string& error);
    // Why the state cannot be written after Take ("Read-only file system");
    // empty when it can.
    const std::string& ReadOnly() const { return readOnly; }
    void Release();

  private:
    int fd = -1;
    std::string readOnly;
};
