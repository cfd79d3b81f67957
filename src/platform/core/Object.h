// Base of everything that lives in a scene (objects and components) and Ref<T>, the reference
// that tests false once its target is destroyed. Handles are generational: a slot index plus a
// generation, so an existence test is one table look-up and never touches freed memory.
#pragma once

#include <cstdint>

struct ObjectHandle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle handle() const { return handle_; }

    // The target of a handle, or nullptr once it was destroyed. Main thread only.
    static Object* Resolve(ObjectHandle handle);
    // Number of live objects, for leak checks in tests.
    static int LiveCount();

protected:
    Object();

private:
    ObjectHandle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : handle_(target ? target->handle() : ObjectHandle{}) {}  // NOLINT: implicit by design

    T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return get() == other; }
    ObjectHandle handle() const { return handle_; }

private:
    ObjectHandle handle_;
};
