// NativeManager: where the host's text-entry and share-post completions find the scene that
// asked for them. Both kinds share one target: registering either replaces the target and drops
// the other kind's callback, so a completion never runs a method on an object of another class.
// The target is retained until it is replaced, so a scene that left meanwhile is still valid.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/scene/Node.hpp"

#include <functional>
#include <string>
#include <type_traits>

class NativeManager {
public:
    static NativeManager* sharedNativeManager();

    template <typename T>
    void setTextFieldFunc(T* target, void (T::*callback)(engine::Node* node, const std::string& text))
    {
        static_assert(std::is_base_of_v<engine::Node, T>, "the callback target is a node");
        setTarget(target);
        m_twitterCallback = nullptr;
        m_textFieldCallback = nullptr;
        if (target && callback)
            m_textFieldCallback = [callback](engine::Node* node, const std::string& text) {
                (static_cast<T*>(node)->*callback)(node, text);
            };
    }

    template <typename T>
    void setTwitterCallFunc(T* target, void (T::*callback)())
    {
        static_assert(std::is_base_of_v<engine::Node, T>, "the callback target is a node");
        setTarget(target);
        m_textFieldCallback = nullptr;
        m_twitterCallback = nullptr;
        if (target && callback)
            m_twitterCallback = [callback](engine::Node* node) { (static_cast<T*>(node)->*callback)(); };
    }

    // Drops the target and both callbacks.
    void clear();

    void finishTextField(const std::string& text);
    void finishTwitter();

private:
    void setTarget(engine::Node* target) { m_target = engine::RefPtr<engine::Node>(target); }

    engine::RefPtr<engine::Node> m_target;
    std::function<void(engine::Node*, const std::string&)> m_textFieldCallback;
    std::function<void(engine::Node*)> m_twitterCallback;
};
