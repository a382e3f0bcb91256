#pragma once

#include <type_traits>
#include <typeinfo>

namespace platform::ui {

// The data a tree node or an inspector row carries for the model: a pointer to one of the
// model's own objects, kept together with the type it was stored as. Reading it back as
// any other type gives null, so a node that carries (say) a field is never mistaken for
// one that carries a symbol. The object is not owned.
//
// Read the pointer with exactly the type it was stored with: a pointer stored as a
// derived class does not read back as its base (store device objects as their common
// base if readers look for the base).
//
// A separate marker value tags a node as a program sub-group; it is "data" (HasData is
// true) but reads as null for every type.
class NodeData {
public:
    NodeData() = default;

    template <class T>
    static NodeData Of(T* object)
    {
        static_assert(!std::is_const_v<T>, "store a pointer to a non-const object");
        NodeData data;
        if (object != nullptr) {
            data.object_ = static_cast<void*>(object);
            data.type_ = &typeid(T);
        }
        return data;
    }

    static NodeData GroupMarker()
    {
        NodeData data;
        data.group_ = true;
        return data;
    }

    // The stored object when it was stored as T, else null.
    template <class T>
    T* As() const
    {
        if (type_ == nullptr || *type_ != typeid(T)) {
            return nullptr;
        }
        return static_cast<T*>(object_);
    }

    bool IsEmpty() const { return object_ == nullptr && !group_; }
    bool IsGroupMarker() const { return group_; }

    // True when the data is this very object (whatever type it was stored as).
    bool Refers(const void* object) const { return object != nullptr && object_ == object; }

    friend bool operator==(const NodeData& a, const NodeData& b)
    {
        if (a.group_ != b.group_ || a.object_ != b.object_) {
            return false;
        }
        if (a.type_ == nullptr || b.type_ == nullptr) {
            return a.type_ == b.type_;
        }
        return *a.type_ == *b.type_;
    }

private:
    void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    bool group_ = false;
};

}  // namespace platform::ui
