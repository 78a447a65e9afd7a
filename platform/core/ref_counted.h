// Counted references shared by the drawing library and the dialog toolkit.
#pragma once
#include <atomic>
#include <cstdint>
#include <utility>

namespace moxcore::utility {

class RefCountedInterface {
 public:
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;  // deletes the object at the last release

 protected:
  virtual ~RefCountedInterface() = default;
};

// An object that starts with one reference, owned by whoever created it.
class RefCountedObject : public virtual RefCountedInterface {
 public:
  void AddRef() const override { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const override {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t RefCount() const { return count_.load(std::memory_order_relaxed); }

 protected:
  RefCountedObject() = default;
  RefCountedObject(const RefCountedObject&) : RefCountedInterface() {}
  ~RefCountedObject() override = default;

 private:
  mutable std::atomic<int32_t> count_{1};
};

// Holds one reference; adopting takes over a reference the caller owns.
template <class T>
class CountedRef {
 public:
  CountedRef() = default;
  static CountedRef Adopt(T* object) {
    CountedRef r;
    r.object_ = object;
    return r;
  }
  static CountedRef Share(T* object) {
    if (object) object->AddRef();
    return Adopt(object);
  }
  CountedRef(const CountedRef& other) : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  CountedRef(CountedRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  CountedRef(const CountedRef<U>& other) : object_(other.get()) {
    if (object_) object_->AddRef();
  }
  CountedRef& operator=(CountedRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~CountedRef() { reset(); }

  void reset() {
    if (T* o = std::exchange(object_, nullptr)) o->Release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace moxcore::utility
