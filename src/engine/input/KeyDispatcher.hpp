// KeyDispatcher: the hardware back and menu keys. Key-enabled layers register on entry and
// leave on exit, so only the layers of the running scene hear a key; every registered handler
// gets it, in order of registration. Keys pressed during a scene transition are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class Key { Back, Menu };

class KeyHandler {
public:
    virtual ~KeyHandler();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeyDispatcher {
public:
    static KeyDispatcher& shared();

    void addHandler(KeyHandler* handler);   // borrowed until removed or destroyed
    void removeHandler(KeyHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const KeyHandler* handler) const;

    // Host input. Returns whether any handler heard the key.
    bool dispatch(Key key);

private:
    struct Entry {
        KeyHandler* handler;
        bool dead = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    int m_dispatchDepth = 0;
};

} // namespace engine
