// Ref: intrusive reference count shared by every engine object, and RefPtr, the owning handle.
// Objects start with a count of one held by their creator; RefPtr adopts or shares that count.
// autorelease() hands a reference to the current frame's pool, drained after each frame, so a
// value returned "autoreleased" lives until the end of the frame like a platform object would.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_referenceCount; }
    void release();
    // Gives one reference to the frame's autorelease pool; returns this for chaining.
    Ref* autorelease();
    // Keeps this object alive to the end of the frame, for code that is about to drop what may be
    // the last owning reference (removing itself from its parent) while it still runs.
    void keepUntilFrameEnd() { retain(); autorelease(); }
    std::uint32_t referenceCount() const { return m_referenceCount; }

private:
    std::uint32_t m_referenceCount = 1;
};

// Owning smart pointer over a Ref. RefPtr<T>::adopt takes over the creator's reference;
// constructing from a raw pointer shares it (retains).
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_object(object) { if (m_object) m_object->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.get())) {}
    ~RefPtr() { if (m_object) m_object->release(); }

    RefPtr& operator=(RefPtr other) noexcept { std::swap(m_object, other.m_object); return *this; }

    static RefPtr adopt(T* object) { RefPtr p; p.m_object = object; return p; }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(m_object, other.m_object); }
    // Gives up ownership without releasing.
    T* leak() { return std::exchange(m_object, nullptr); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.m_object == b; }

private:
    T* m_object = nullptr;
};

// Two-phase creation: construct, run init(args...), and return the object (owned by the caller
// through RefPtr) or null when init fails.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args)
{
    auto object = RefPtr<T>::adopt(new T());
    if (!object->init(std::forward<Args>(args)...)) return nullptr;
    return object;
}

// Two-phase creation with a named initialiser, for classes whose constructor only their own
// create() may call: adopts the freshly made object, runs init on it (a member function pointer,
// or a callable taking T&) with args, and returns it, or null (freeing it) when init fails.
//     return adoptIfInit(new Texture2D(), &Texture2D::initWithImage, image);
// An overloaded initialiser has no single address: pass a lambda that calls the one meant.
template <typename T, typename Init, typename... Args>
RefPtr<T> adoptIfInit(T* fresh, Init&& init, Args&&... args)
{
    auto object = RefPtr<T>::adopt(fresh);
    if (!std::invoke(std::forward<Init>(init), *object, std::forward<Args>(args)...)) return nullptr;
    return object;
}

// Drains the references handed over by autorelease(); the director calls this after every frame.
void drainAutoreleasePool();

} // namespace engine
