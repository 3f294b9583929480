#pragma once

// Framework objects: the counted implementations of interfaces, their creation through a service
// locator, and the module's count of live objects.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/noncopyable.h"
#include "oxa/result.h"

namespace oxa {

namespace mpl_v2 {
template <class... T>
struct mpl_list {};
}  // namespace mpl_v2

// The interfaces that an object answers in QueryInterface (besides id 0).
template <class... I>
using InterfaceList = mpl_v2::mpl_list<I...>;

namespace detail {
// The process-wide count of live framework objects.
std::atomic<std::int32_t>& ModuleObjectCount() noexcept;
}  // namespace detail

// The current count of live framework objects (for diagnostics and tests).
std::int32_t GetModuleObjectCount() noexcept;

// The base that keeps the module's object count; the tag type only names whose count it is.
template <class Tag>
class ObjectModuleAutoLockTyped {
public:
    static void Lock() noexcept { detail::ModuleObjectCount().fetch_add(1, std::memory_order_seq_cst); }
    static void Unlock() noexcept { detail::ModuleObjectCount().fetch_sub(1, std::memory_order_seq_cst); }
};

// Asks a locator for an interface; a failure throws GetInterfaceException with the interface id.
template <class I>
void GetInterface(IServiceLocator* locator, iid_t iid, objptr_t<I>& out) {
    void** ref = out.Ref();
    const result_t result = locator ? locator->GetInterface(iid, 0, ref) : errInvalidArgument;
    if (OXA_FAILED(result)) {
        *ref = nullptr;
        // Source name and line fixed by the trace format, not this file's.
        throw GetInterfaceException(iid, "include/oxa/rtl/objclient", 55, result);
    }
}

template <class I>
void GetInterface(IServiceLocator* locator, objptr_t<I>& out) {
    GetInterface(locator, iid_of<I>, out);
}

// --- service strategies: which services an object takes from the locator it is built with ---

struct AllocatorProvider {};
struct TracerProvider {};
struct ServiceLocatorProvider {};

// Holds nothing.
struct NoServiceStrategy {
    NoServiceStrategy() noexcept = default;
    explicit NoServiceStrategy(IServiceLocator*) noexcept {}
};

template <class Provider>
class ServiceStrategyAdapter;

template <>
class ServiceStrategyAdapter<AllocatorProvider> {
public:
    explicit ServiceStrategyAdapter(IServiceLocator* locator) { GetInterface(locator, iidAllocator, m_allocator); }
    IAllocator* GetAllocator() const noexcept { return m_allocator.get(); }

private:
    objptr_t<IAllocator> m_allocator;
};

template <>
class ServiceStrategyAdapter<TracerProvider> {
public:
    explicit ServiceStrategyAdapter(IServiceLocator* locator) { GetInterface(locator, iidTracer, m_tracer); }
    ITracer* GetTracer() const noexcept { return m_tracer.get(); }

private:
    objptr_t<ITracer> m_tracer;
};

template <>
class ServiceStrategyAdapter<ServiceLocatorProvider> {
public:
    explicit ServiceStrategyAdapter(IServiceLocator* locator) : m_locator(locator) {}
    IServiceLocator* GetServiceLocator() const noexcept { return m_locator.get(); }

private:
    objptr_t<IServiceLocator> m_locator;
};

namespace detail {
// Gives each strategy of a composite its own base, so that the same strategy may appear twice.
template <unsigned Index, class Strategy>
struct StrategySlot : Strategy {
    explicit StrategySlot(IServiceLocator* locator) : Strategy(locator) {}
};
}  // namespace detail

// The strategies in order; their services are taken from the locator in that order and released in
// the reverse order.
template <class S1, class S2 = NoServiceStrategy, class S3 = NoServiceStrategy, class S4 = NoServiceStrategy,
          class S5 = NoServiceStrategy>
class CompositeServiceStrategyHelper : public detail::StrategySlot<1, S1>,
                                       public detail::StrategySlot<2, S2>,
                                       public detail::StrategySlot<3, S3>,
                                       public detail::StrategySlot<4, S4>,
                                       public detail::StrategySlot<5, S5> {
public:
    explicit CompositeServiceStrategyHelper(IServiceLocator* locator)
        : detail::StrategySlot<1, S1>(locator),
          detail::StrategySlot<2, S2>(locator),
          detail::StrategySlot<3, S3>(locator),
          detail::StrategySlot<4, S4>(locator),
          detail::StrategySlot<5, S5>(locator) {}
};

// The common root of framework objects: holds what its strategy takes from the locator.
template <class Strategy>
class ObjectRootEx : public Strategy {
public:
    explicit ObjectRootEx(IServiceLocator* locator) : Strategy(locator) {}
};

template <>
class ObjectRootEx<NoServiceStrategy> : public NoServiceStrategy {
public:
    ObjectRootEx() noexcept = default;
    explicit ObjectRootEx(IServiceLocator*) noexcept {}
};

// The usual root: allocator, tracer and locator, taken in that order.
typedef ObjectRootEx<CompositeServiceStrategyHelper<ServiceStrategyAdapter<AllocatorProvider>,
                                                    ServiceStrategyAdapter<TracerProvider>,
                                                    ServiceStrategyAdapter<ServiceLocatorProvider>,
                                                    NoServiceStrategy, NoServiceStrategy>>
    ServiceObjectRoot;

namespace detail {

template <class List>
struct InterfaceLookup;

template <>
struct InterfaceLookup<mpl_v2::mpl_list<>> {
    template <class Self>
    static void* Find(Self*, iid_t) noexcept {
        return nullptr;
    }
};

template <class First, class... Rest>
struct InterfaceLookup<mpl_v2::mpl_list<First, Rest...>> {
    template <class Self>
    static void* Find(Self* self, iid_t iid) noexcept {
        if (iid == iid_of<First>)
            return static_cast<First*>(self);
        return InterfaceLookup<mpl_v2::mpl_list<Rest...>>::Find(self, iid);
    }
};

template <class List>
struct FirstInterface;
template <class First, class... Rest>
struct FirstInterface<mpl_v2::mpl_list<First, Rest...>> {
    typedef First type;
};

template <class T, class = void>
struct RefusesAllInterfaces : std::false_type {};
template <class T>
struct RefusesAllInterfaces<T, std::void_t<decltype(T::refusesAllInterfaces)>>
    : std::integral_constant<bool, T::refusesAllInterfaces> {};

// The interface pointer for iid (0 is the object itself), or null.
template <class List, class Self>
void* FindInterface(Self* self, iid_t iid) noexcept {
    if (iid == iidObject)
        return static_cast<IObject*>(static_cast<typename FirstInterface<List>::type*>(self));
    return InterfaceLookup<List>::Find(self, iid);
}

}  // namespace detail

namespace object {

// The interfaces an object implements, the first one first in slot order; its concrete class answers
// their ids (and 0) in QueryInterface.
template <class... I>
class Ifaces : public I... {
public:
    typedef InterfaceList<I...> Interfaces;

protected:
    ~Ifaces() = default;
};

}  // namespace object

namespace detail {

// The reference count and the interface query that every concrete object class below shares.
// Final is that concrete class: when the last reference goes, its Destroy() ends the object and
// gives its memory back the way it was obtained. T lists its interfaces in `T::Interfaces`, or sets
// `static constexpr bool refusesAllInterfaces = true;` to refuse every id, 0 included.
template <class Final, class T>
class CountedObject : public ObjectModuleAutoLockTyped<T>, public T {
public:
    std::uint32_t AddRef() override {
        return static_cast<std::uint32_t>(m_refCount.fetch_add(1, std::memory_order_seq_cst) + 1);
    }

    std::uint32_t Release() override {
        const std::int32_t count = m_refCount.fetch_sub(1, std::memory_order_seq_cst) - 1;
        if (count != 0)
            return static_cast<std::uint32_t>(count);
        static_cast<Final*>(this)->Destroy();
        return 0;
    }

    result_t QueryInterface(iid_t iid, void** out) override {
        void* found = nullptr;
        if (!RefusesAllInterfaces<T>::value)
            found = FindInterface<typename T::Interfaces>(this, iid);
        if (!found) {
            if (out)
                *out = nullptr;
            return errInterfaceNotSupported;
        }
        if (!out)
            return errInvalidArgument;
        AddRef();
        *out = found;
        return sOk;
    }

protected:
    template <class... Args>
    explicit CountedObject(Args&&... args) : T(std::forward<Args>(args)...) {}
    ~CountedObject() = default;

    // The creator holds the first reference.
    std::atomic<std::int32_t> m_refCount{1};
};

// The concrete class of an object T whose memory comes from Allocator, a type with the static
// operations allocate(bytes) (null when no memory is left) and deallocate(block, bytes).
template <class T, class Allocator>
class ObjectImpl final : public CountedObject<ObjectImpl<T, Allocator>, T> {
public:
    // The object with one reference for the caller; T's constructor gets the arguments.
    template <class... Args>
    static result_t Create(ObjectImpl*& created, Args&&... args) noexcept {
        static_assert(alignof(ObjectImpl) <= alignof(std::max_align_t), "the allocators align for scalars only");
        created = nullptr;
        void* memory = Allocator::allocate(sizeof(ObjectImpl));
        if (!memory)
            return errOutOfMemory;
        ObjectModuleAutoLockTyped<T>::Lock();
        try {
            created = ::new (memory) ObjectImpl(std::forward<Args>(args)...);
            return sOk;
        } catch (...) {
            ObjectModuleAutoLockTyped<T>::Unlock();
            Allocator::deallocate(memory, sizeof(ObjectImpl));
            return ResultFromCurrentException();
        }
    }

private:
    friend class CountedObject<ObjectImpl, T>;

    template <class... Args>
    explicit ObjectImpl(Args&&... args) : CountedObject<ObjectImpl, T>(std::forward<Args>(args)...) {}
    ~ObjectImpl() = default;

    void Destroy() noexcept {
        this->~ObjectImpl();
        ObjectModuleAutoLockTyped<T>::Unlock();
        Allocator::deallocate(this, sizeof(ObjectImpl));
    }
};

}  // namespace detail

// Names the creation of an object through a service locator.
struct LocatorObjectFactory {};

// Names the creation of an object with the global new, without a locator: T's constructor takes
// whatever the creator passes.
struct SimpleObjectFactory {};

template <class T, class Factory>
class Object;

// The concrete class of an object T created through a locator: supplies the atomic reference count,
// AddRef, Release and QueryInterface for the interfaces T lists in `T::Interfaces`. T takes the
// locator in its constructor and declares FinalConstruct() and FinalRelease(). T sets
// `static constexpr bool refusesAllInterfaces = true;` to refuse every id, 0 included.
template <class T>
class Object<T, LocatorObjectFactory> final : public detail::CountedObject<Object<T, LocatorObjectFactory>, T> {
    typedef detail::CountedObject<Object<T, LocatorObjectFactory>, T> Base;

public:
    template <class... Args>
    explicit Object(IServiceLocator* locator, Args&&... args) : Base(locator, std::forward<Args>(args)...) {}

    // The creation algorithm behind oxa::CreateInstance; the object comes out with one reference.
    template <class... Args>
    static result_t Create(IServiceLocator* locator, Object*& created, Args&&... args) {
        created = nullptr;
        objptr_t<IAllocator> allocator;
        const result_t found = GetInterfaceFrom(locator, allocator);
        if (OXA_FAILED(found))
            return found;

        void* memory = allocator->Allocate(sizeof(Object));
        if (!memory) {
            try {
                throw std::bad_alloc();
            } catch (...) {
                return TraceCurrentException(locator, "Exception during object construction: ");
            }
        }
        ObjectModuleAutoLockTyped<T>::Lock();
        Object* object = nullptr;
        try {
            object = ::new (memory) Object(locator, std::forward<Args>(args)...);
        } catch (...) {
            ObjectModuleAutoLockTyped<T>::Unlock();
            allocator->Free(memory);
            return TraceCurrentException(locator, "Exception during object construction: ");
        }
        object->m_refCount.store(1, std::memory_order_seq_cst);
        allocator.reset();

        result_t constructed;
        try {
            constructed = object->FinalConstruct();
        } catch (...) {
            constructed = TraceCurrentException(locator, "Exception during object construction: ");
        }
        if (OXA_FAILED(constructed)) {
            object->Release();
            return constructed;
        }
        created = object;
        return sOk;
    }

private:
    friend Base;

    ~Object() = default;

    void Destroy() noexcept {
        // Nothing of the object may be touched after it is destroyed: the allocator that frees its
        // memory is held here, outside the members.
        objptr_t<IAllocator> allocator(this->GetAllocator());
        try {
            this->FinalRelease();
        } catch (...) {
            // The object goes in any case; a clean-up failure must not leave it half released.
        }
        this->~Object();
        ObjectModuleAutoLockTyped<T>::Unlock();
        allocator->Free(this);
    }
};

// The concrete class of an object T made with the global new (see SimpleObjectFactory): the same
// count and interface query as above, without FinalConstruct or FinalRelease.
template <class T>
class Object<T, SimpleObjectFactory> final : public detail::CountedObject<Object<T, SimpleObjectFactory>, T> {
    typedef detail::CountedObject<Object<T, SimpleObjectFactory>, T> Base;

public:
    // The object with one reference for the caller; T's constructor gets the arguments.
    template <class... Args>
    static result_t Create(Object*& created, Args&&... args) noexcept {
        created = nullptr;
        ObjectModuleAutoLockTyped<T>::Lock();
        try {
            created = new Object(std::forward<Args>(args)...);
            return sOk;
        } catch (...) {
            ObjectModuleAutoLockTyped<T>::Unlock();
            return ResultFromCurrentException();
        }
    }

private:
    friend Base;

    template <class... Args>
    explicit Object(Args&&... args) : Base(std::forward<Args>(args)...) {}
    ~Object() = default;

    void Destroy() noexcept {
        delete this;
        ObjectModuleAutoLockTyped<T>::Unlock();
    }
};

// Creates T through the locator and gives it as interface I with one reference that the caller
// releases. Extra arguments go to T's constructor after the locator.
template <class T, class I, class... Args>
result_t CreateInstance(IServiceLocator* locator, I** out, Args&&... args) {
    if (!out)
        return errInvalidArgument;
    *out = nullptr;
    Object<T, LocatorObjectFactory>* object = nullptr;
    const result_t result =
        Object<T, LocatorObjectFactory>::Create(locator, object, std::forward<Args>(args)...);
    if (OXA_SUCCEEDED(result))
        *out = static_cast<I*>(object);
    return result;
}

template <class T, class I, class... Args>
result_t CreateInstance(IServiceLocator* locator, objptr_t<I>& out, Args&&... args) {
    I* created = nullptr;
    out.reset();
    const result_t result = CreateInstance<T>(locator, &created, std::forward<Args>(args)...);
    if (OXA_SUCCEEDED(result))
        out.Attach(created);
    return result;
}

namespace detail {

template <class Strategy, class... Interfaces>
class ObjectBaseInterfaces : public Interfaces... {};

template <class Strategy, class... Interfaces>
class ObjectBaseImpl : public ObjectBaseInterfaces<Strategy, Interfaces...>,
                       public ObjectRootEx<Strategy>,
                       public ObjectModuleAutoLockTyped<mpl_v2::mpl_list<Interfaces...>> {
protected:
    ObjectBaseImpl() { ObjectModuleAutoLockTyped<mpl_v2::mpl_list<Interfaces...>>::Lock(); }
    explicit ObjectBaseImpl(IServiceLocator* locator) : ObjectRootEx<Strategy>(locator) {
        ObjectModuleAutoLockTyped<mpl_v2::mpl_list<Interfaces...>>::Lock();
    }
    ~ObjectBaseImpl() { ObjectModuleAutoLockTyped<mpl_v2::mpl_list<Interfaces...>>::Unlock(); }
};

}  // namespace detail

// The base of framework objects made with the global new. The creator owns the first reference
// (the count starts at 1); the Release that brings the count to 0 deletes the object.
template <class Strategy, class... Interfaces>
class SimpleObjectBase : public detail::ObjectBaseImpl<Strategy, Interfaces...> {
public:
    std::uint32_t AddRef() override {
        return static_cast<std::uint32_t>(m_refCount.fetch_add(1, std::memory_order_seq_cst) + 1);
    }

    std::uint32_t Release() override {
        const std::int32_t count = m_refCount.fetch_sub(1, std::memory_order_seq_cst) - 1;
        if (count == 0)
            delete this;
        return static_cast<std::uint32_t>(count);
    }

    // Id 0 and the ids of the interfaces; on failure out is left as it was.
    result_t QueryInterface(iid_t iid, void** out) override {
        void* found = detail::FindInterface<mpl_v2::mpl_list<Interfaces...>>(this, iid);
        if (!found)
            return errInterfaceNotSupported;
        if (!out)
            return errInvalidArgument;
        AddRef();
        *out = found;
        return sOk;
    }

    virtual ~SimpleObjectBase() = default;

protected:
    SimpleObjectBase() = default;
    explicit SimpleObjectBase(IServiceLocator* locator) : detail::ObjectBaseImpl<Strategy, Interfaces...>(locator) {}

private:
    std::atomic<std::int32_t> m_refCount{1};
};

}  // namespace oxa
