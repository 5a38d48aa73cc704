#pragma once
// The handles RegOpenKeyExA gives out, kept the same way over either registry: each the address
// of an open key of the back end's own kind (TKey, its TRegKey), owned here until RegCloseKey.
// The root, HKEY_LOCAL_MACHINE, is always open and is never closed.

#include <map>
#include <memory>

template <class TKey> class TKeyTable {
public:
    explicit TKeyTable(TKey& root) : Root(root) {}

    TKey* Adopt(std::unique_ptr<TKey> key) {
        TKey* handle = key.get();
        Keys.emplace(handle, std::move(key));
        return handle;
    }

    // The open key of `handle`, the root included; null for a handle that is not open.
    TKey* Find(const TKey* handle) const {
        if (handle == &Root)
            return &Root;
        const auto it = Keys.find(handle);
        return it == Keys.end() ? nullptr : it->second.get();
    }

    // The key of `handle`, no longer open; null for the root and for a handle that is not open.
    std::unique_ptr<TKey> Take(const TKey* handle) {
        const auto it = Keys.find(handle);
        if (it == Keys.end())
            return nullptr;
        std::unique_ptr<TKey> key = std::move(it->second);
        Keys.erase(it);
        return key;
    }

private:
    TKey& Root;
    std::map<const TKey*, std::unique_ptr<TKey>> Keys;
};

// The one table of the handles under `root`.
template <class TKey> TKeyTable<TKey>& KeyTableOf(TKey& root) {
    static TKeyTable<TKey> keys(root);
    return keys;
}
