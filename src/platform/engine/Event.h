#pragma once
// Engine events: a list of persistent calls (bound in scene files) followed by run-time
// listeners. RemoveAllListeners drops the run-time listeners only, as bound calls belong to the
// scene. Invoking is safe while listeners add or remove listeners (the list is copied first).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace th {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void AddPersistent(Fn fn) { persistent_.push_back(std::move(fn)); }
    int persistentCount() const { return static_cast<int>(persistent_.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto persistent = persistent_;
        auto listeners = listeners_;
        for (auto& fn : persistent)
            fn(args...);
        for (auto& e : listeners) {
            // A listener removed by an earlier one in this pass is not called.
            bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                     [&](const Entry& x) { return x.id == e.id; });
            if (still) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Fn> persistent_;
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace th
