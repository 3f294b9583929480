// The contract every framework interface shares: reference counting and interface query of
// oxa::IObject, 32-bit interface ids, the service locator, the allocator and tracer interfaces,
// and the counted pointer oxa::objptr_t that holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "oxa/result.h"

namespace oxa {

typedef std::uint32_t iid_t;

// An interface declares its id inside its body: `OXA_DECLARE_IID(0x84B5BC07);`.
// oxa::iid_of<I> reads it back.
#define OXA_DECLARE_IID(id) static constexpr ::oxa::iid_t IID = static_cast<::oxa::iid_t>(id)

template <class I>
constexpr iid_t iid_of = I::IID;

// The id that asks an object for itself as an oxa::IObject.
constexpr iid_t iidObject = 0;

constexpr iid_t iidServiceLocator = 0x84B5BC07u;
constexpr iid_t iidAllocator = 0x9CCA5603u;
constexpr iid_t iidTracer = 0x6EF3329Bu;
constexpr iid_t iidStructureDescriptorCache = 0xFE7DA4E6u;
constexpr iid_t iidMetaInfoProvider = 0xA53230CBu;

// Slots 0..2 of every interface. Objects are destroyed by their own Release only.
class IObject {
 public:
  OXA_DECLARE_IID(iidObject);
  // Adds one reference; gives the new count.
  virtual std::uint32_t AddRef() = 0;
  // Drops one reference; gives the new count. At 0 the object destroys itself.
  virtual std::uint32_t Release() = 0;
  // 0 with a new reference in *out when the object implements iid, else 0x80000001.
  virtual result_t QueryInterface(iid_t iid, void** out) = 0;

 protected:
  ~IObject() = default;
};

// Hands interfaces out by id.
class IServiceLocator : public IObject {
 public:
  OXA_DECLARE_IID(iidServiceLocator);
  // provider is always 0 (any provider). Negative when the locator does not serve iid (out stays
  // null); on success *out holds one reference for the caller.
  virtual result_t GetInterface(iid_t iid, std::uint32_t provider, void** out) = 0;

 protected:
  ~IServiceLocator() = default;
};

// Memory of framework strings, vectors and objects.
class IAllocator : public IObject {
 public:
  OXA_DECLARE_IID(iidAllocator);
  // A block of at least size bytes, or null when no memory is left.
  virtual void* Allocate(std::size_t size) = 0;
  // Resizes a block obtained from Allocate (null when it cannot; the old block then stays valid).
  // Framework code never calls it.
  virtual void* Reallocate(void* block, std::size_t size) = 0;
  // Gives back a block obtained from this allocator; null does nothing.
  virtual void Free(void* block) = 0;

 protected:
  ~IAllocator() = default;
};

// The diagnostic line sink of the hosting infrastructure.
class ITracer : public IObject {
 public:
  OXA_DECLARE_IID(iidTracer);
  // Opening a line: *buffer is null on entry; 0 with a buffer of at least size bytes when lines of
  // level are wanted. Growing a line: *buffer is the current buffer, level is 1000 and size the new
  // capacity; 0 with a buffer (possibly moved) that still holds the bytes written so far.
  virtual result_t PrepareMsg(std::uint32_t level, char** buffer, std::size_t size) = 0;
  // Takes the finished line (length bytes, no terminator) and the buffer back.
  virtual result_t TraceMsg(char* buffer, std::size_t length) = 0;

 protected:
  ~ITracer() = default;
};

namespace detail {
// True for the framework's static null tracer (and any object of its class).
bool IsNullTracer(const ITracer* tracer) noexcept;
// The constant count the null tracer gives for AddRef and Release.
constexpr std::uint32_t nullTracerRefCount = 10;
}  // namespace detail

// AddRef / Release of a non-null pointer; null gives 0. The null tracer is never called: it
// gives its constant count.
template <class T>
inline std::uint32_t intrusive_ptr_add_ref(T* p) {
  return p ? p->AddRef() : 0;
}
template <class T>
inline std::uint32_t intrusive_ptr_release(T* p) {
  return p ? p->Release() : 0;
}
template <>
inline std::uint32_t intrusive_ptr_add_ref<ITracer>(ITracer* p) {
  if (!p) return 0;
  if (detail::IsNullTracer(p)) return detail::nullTracerRefCount;
  return p->AddRef();
}
template <>
inline std::uint32_t intrusive_ptr_release<ITracer>(ITracer* p) {
  if (!p) return 0;
  if (detail::IsNullTracer(p)) return detail::nullTracerRefCount;
  return p->Release();
}

// Owns one reference to an interface. Belongs to one thread at a time.
template <class T>
class objptr_t {
 public:
  typedef T element_type;

  objptr_t() noexcept = default;
  objptr_t(std::nullptr_t) noexcept {}
  // Takes a new reference on p (addRef = true) or adopts the reference the caller holds.
  explicit objptr_t(T* p, bool addRef = true) : m_p(p) {
    if (m_p && addRef) intrusive_ptr_add_ref<T>(m_p);
  }
  objptr_t(const objptr_t& other) : m_p(other.m_p) {
    if (m_p) intrusive_ptr_add_ref<T>(m_p);
  }
  objptr_t(objptr_t&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  ~objptr_t() { reset(); }

  objptr_t& operator=(const objptr_t& other) {
    objptr_t(other).swap(*this);
    return *this;
  }
  objptr_t& operator=(objptr_t&& other) noexcept {
    objptr_t(std::move(other)).swap(*this);
    return *this;
  }
  objptr_t& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Releases the reference held (if any) and holds p with a new reference.
  void reset(T* p = nullptr) {
    T* old = m_p;
    m_p = p;
    if (m_p) intrusive_ptr_add_ref<T>(m_p);
    if (old) intrusive_ptr_release<T>(old);
  }
  // Holds p, adopting the reference the caller had; the previous one is released.
  void Attach(T* p) {
    T* old = m_p;
    m_p = p;
    if (old) intrusive_ptr_release<T>(old);
  }
  // Gives up the pointer without releasing it.
  T* Detach() noexcept {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // Exchanges the pointers; no count changes.
  void swap(objptr_t& other) noexcept { std::swap(m_p, other.m_p); }

  // Address of the pointer as the out-parameter of GetInterface / QueryInterface / creation calls.
  // Whatever was held is released first, so the pointer is null on entry to the call.
  void** Ref() {
    reset();
    return reinterpret_cast<void**>(&m_p);
  }
  // The same, typed.
  T** TypedRef() {
    reset();
    return &m_p;
  }

  T* get() const noexcept { return m_p; }
  T* operator->() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  // Asks the held object for another interface.
  template <class U>
  result_t QueryInterface(objptr_t<U>& out) const {
    if (!m_p) return errUnexpected;
    return m_p->QueryInterface(iid_of<U>, out.Ref());
  }

  friend bool operator==(const objptr_t& a, const objptr_t& b) { return a.m_p == b.m_p; }
  friend bool operator!=(const objptr_t& a, const objptr_t& b) { return a.m_p != b.m_p; }
  friend bool operator==(const objptr_t& a, std::nullptr_t) { return a.m_p == nullptr; }
  friend bool operator!=(const objptr_t& a, std::nullptr_t) { return a.m_p != nullptr; }

 private:
  T* m_p = nullptr;
};

template <class T>
inline void swap(objptr_t<T>& a, objptr_t<T>& b) noexcept {
  a.swap(b);
}

// Asks a locator for interface I (provider 0). Negative when the locator is null or does not
// serve it; out is then null.
template <class I>
inline result_t GetInterfaceFrom(IServiceLocator* locator, objptr_t<I>& out) {
  void** ref = out.Ref();
  if (!locator) return errInvalidArgument;
  result_t r = locator->GetInterface(iid_of<I>, 0, ref);
  if (OXA_FAILED(r)) *ref = nullptr;
  return r;
}

}  // namespace oxa
