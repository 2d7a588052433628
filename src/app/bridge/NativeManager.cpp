/*
 * Delivers text-entry and share-post completions to the stored callback, on a target kept alive by
 * a reference. Delivery clears nothing, so a repeated report runs the callback again until it is
 * replaced or cleared.
 */
#include "app/bridge/NativeManager.hpp"

NativeManager* NativeManager::sharedNativeManager()
{
    static NativeManager manager;
    return &manager;
}

void NativeManager::clear()
{
    m_textFieldCallback = nullptr;
    m_twitterCallback = nullptr;
    m_target.reset();
}

void NativeManager::finishTextField(const std::string& text)
{
    if (!m_target || !m_textFieldCallback) return;
    // Copies: the callback may register a new target or callback.
    engine::RefPtr<engine::Node> target = m_target;
    auto callback = m_textFieldCallback;
    callback(target.get(), text);
}

void NativeManager::finishTwitter()
{
    if (!m_target || !m_twitterCallback) return;
    engine::RefPtr<engine::Node> target = m_target;
    // Running a copy lets the callback replace m_twitterCallback without destroying the closure
    // being executed.
    auto callback = m_twitterCallback;
    callback(target.get());
}
