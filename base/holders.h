// Intrusive reference counting: objects with a shared or ordered lifetime live in a
// CSmartPtrWrap<T> and are reached through CSmartPtr<T> holders. Counts are plain
// integers: everything runs on the main thread.
#pragma once
#include <cstdint>

class CUnknownI {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual ~CUnknownI() {}
};

class CUnknownImpl : public CUnknownI {
public:
    CUnknownImpl() : refCount(0) {}
    void AddRef() override { ++refCount; }
    void Release() override {
        if (--refCount == 0) delete this;
    }
    int32_t refCount;
};

// The T part follows the count in memory (base order matters).
template <class T>
class CSmartPtrWrap : public CUnknownImpl, public T {
public:
    CSmartPtrWrap() : CUnknownImpl(), T() {}
    ~CSmartPtrWrap() override {}
};

template <class T>
class CSmartPtr {
public:
    CSmartPtr() : owner(nullptr), object(nullptr) {}
    // Takes a newly allocated wrapper: its count goes from 0 to 1.
    explicit CSmartPtr(CSmartPtrWrap<T>* wrap) : owner(wrap), object(wrap) {
        if (owner) owner->AddRef();
    }
    CSmartPtr(const CSmartPtr& other) : owner(other.owner), object(other.object) {
        if (owner) owner->AddRef();
    }
    CSmartPtr& operator=(const CSmartPtr& other) {
        if (other.owner == owner) return *this;
        if (owner) owner->Release();
        owner = other.owner;
        object = other.object;
        if (owner) owner->AddRef();
        return *this;
    }
    ~CSmartPtr() {
        if (owner) owner->Release();
    }
    void Reset() {
        if (owner) owner->Release();
        owner = nullptr;
        object = nullptr;
    }
    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    bool IsEmpty() const { return owner == nullptr; }
    CUnknownI* GetOwner() const { return owner; }

private:
    CUnknownI* owner;
    T* object;
};
