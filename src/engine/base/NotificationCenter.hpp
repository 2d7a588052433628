// NotificationCenter: named broadcasts with no payload ("event_come_to_foreground" after the GL
// context is recreated). Observers are keyed by an owner pointer so a node can drop its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter& shared();

    void addObserver(const void* owner, const std::string& name, std::function<void()> callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    void postNotification(const std::string& name);

private:
    struct Observer {
        const void* owner;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Observer> m_observers;
};

} // namespace engine
