#pragma once
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Lists replaced while a raise may still walk them are kept until no raise runs.
struct RaiseScope {
    RaiseScope() noexcept { ++Depth(); }
    ~RaiseScope() {
        if (--Depth() == 0 && HasRetired()) FreeRetired();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;

    static int& Depth() noexcept {
        static int depth = 0;
        return depth;
    }
    // Keeps retired lists alive for as long as it lives; movable, unlike the scope itself.
    struct Hold {
        bool held = true;
        Hold() noexcept { ++Depth(); }
        Hold(Hold&& o) noexcept : held(std::exchange(o.held, false)) {}
        Hold& operator=(Hold&&) = delete;
        ~Hold() {
            if (held && --Depth() == 0 && HasRetired()) FreeRetired();
        }
    };
    // Inline, so that the end of a raise costs no call into the library.
    static bool HasRetired() noexcept { return hasRetired; }
    static void FreeRetired();
    // At the end of the last raise, recycle(owner, list) takes the list back.
    static void Retire(void* owner, void* list, void (*recycle)(void* owner, void* list));
    // An owner going away frees its retired lists at once (free(list)) instead.
    static void Forget(void* owner, void (*free)(void* list));
    static inline bool hasRetired = false;
};
// Registration lists allocated by every event so far (spares reused are not counted), for tests.
inline std::size_t eventListsMade = 0;
}  // namespace detail

// A class-wide event: one list of registrations (receiver, handler) shared by every publisher instance.
// Subscribing appends, unsubscribing removes the last equal entry, a raise walks the list it found at
// its start. The list is immutable; changes build a new one and swap it in with a compare-and-swap.
// Replaced lists come back to a few spares kept by the event, so an object switched off and on again
// (unsubscribing and subscribing) allocates nothing once the event has seen its sizes.
template <class... Args>
class Event {
public:
    using Thunk = void (*)(void*, const Args&...);

    struct Registration {
        void* receiver = nullptr;
        Thunk thunk = nullptr;
        bool operator==(const Registration&) const = default;
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (detail::RaiseScope::HasRetired()) detail::RaiseScope::Forget(this, &List::Free);
        if (const List* l = _list.load(std::memory_order_acquire)) List::Free(const_cast<List*>(l));
        while (_spare) List::Free(std::exchange(_spare, _spare->nextFree));
    }

    // A member function bound to its receiver, without allocation.
    template <auto Method, class C>
    static Registration Bind(C* receiver) {
        return {static_cast<void*>(receiver), &MemberThunk<Method, C>};
    }
    // A class-level handler: no receiver.
    template <auto Fn>
    static Registration Bind() {
        return {nullptr, &FreeThunk<Fn>};
    }

    template <auto Method, class C>
    void Subscribe(C* receiver) {
        Subscribe(Bind<Method>(receiver));
    }
    template <auto Method, class C>
    void Unsubscribe(C* receiver) {
        Unsubscribe(Bind<Method>(receiver));
    }
    template <auto Fn>
    void Subscribe() {
        Subscribe(Bind<Fn>());
    }
    template <auto Fn>
    void Unsubscribe() {
        Unsubscribe(Bind<Fn>());
    }

    void Subscribe(Registration r) {
        Swap([&](const List* old) {
            const std::size_t n = old ? old->size : 0;
            List* next = Take(n + 1);
            if (n) std::memcpy(next->items(), old->items(), n * sizeof(Registration));
            next->items()[n] = r;
            return next;
        });
    }

    void Unsubscribe(Registration r) {
        Swap([&](const List* old) -> List* {
            if (!old) return nullptr;
            std::size_t found = old->size;
            for (std::size_t i = old->size; i-- > 0;)
                if (old->items()[i] == r) {
                    found = i;
                    break;
                }
            if (found == old->size) return const_cast<List*>(old);  // nothing equal: no change
            if (old->size == 1) return nullptr;
            List* next = Take(old->size - 1);
            std::memcpy(next->items(), old->items(), found * sizeof(Registration));
            std::memcpy(next->items() + found, old->items() + found + 1,
                        (old->size - found - 1) * sizeof(Registration));
            return next;
        });
    }

    // Cheap: lets a publisher skip computing arguments that exist only for the raise.
    bool HasSubscribers() const noexcept { return _list.load(std::memory_order_acquire) != nullptr; }
    explicit operator bool() const noexcept { return HasSubscribers(); }
    std::size_t Count() const noexcept {
        const List* l = _list.load(std::memory_order_acquire);
        return l ? l->size : 0;
    }

    // Calls every handler of the snapshot in order. A throwing handler stops the raise and the
    // exception goes on to the raiser's caller.
    void Raise(const Args&... args) const {
        const List* l = _list.load(std::memory_order_acquire);
        if (!l) return;
        detail::RaiseScope scope;
        const Registration* it = l->items();
        const Registration* end = it + l->size;
        for (; it != end; ++it) it->thunk(it->receiver, args...);
    }

    // Raise for an event whose handlers may raise it again (a retry that comes back to its raiser).
    // A RaiseFlat of this event from inside one of its handlers is queued; it runs to its end as soon
    // as that handler returns, before the interrupted raise goes on with its remaining handlers. That
    // is the order of nested raises, except that the rest of the asking handler runs first, and the
    // call stack stays one raise deep however long a chain of retries grows. Each queued raise walks
    // the list it finds when it starts. A throwing handler ends the outermost raise with every queued
    // one; the exception goes on to its caller.
    void RaiseFlat(const Args&... args) const {
        if (!HasSubscribers()) return;
        if (_flatRunning) {
            _asked.emplace_back(args...);
            return;
        }
        detail::RaiseScope scope;
        _flatRunning = true;
        struct End {
            const Event& e;
            ~End() {
                e._asked.clear();
                e._flat.clear();
                e._flatRunning = false;
            }
        } end{*this};
        const List* l = _list.load(std::memory_order_acquire);
        if (!l) return;
        for (std::size_t i = 0; i < l->size; ++i) {
            l->items()[i].thunk(l->items()[i].receiver, args...);
            if (!_asked.empty()) RunAsked();
        }
    }

    // Test and tool support: drops every registration.
    void Clear() {
        Swap([](const List*) -> List* { return nullptr; });
    }

private:
    struct List {
        std::size_t size;
        std::size_t capacity;
        List* nextFree = nullptr;  // while a spare
        Registration* items() noexcept { return reinterpret_cast<Registration*>(this + 1); }
        const Registration* items() const noexcept { return reinterpret_cast<const Registration*>(this + 1); }
        // The items are filled in by the caller (Registration is trivially copyable).
        static List* Make(std::size_t n) {
            std::size_t capacity = 4;
            while (capacity < n) capacity *= 2;  // lists one apart in size mostly share a capacity
            void* mem = ::operator new(sizeof(List) + capacity * sizeof(Registration));
            ++detail::eventListsMade;
            return new (mem) List{n, capacity};
        }
        static void Free(void* p) { ::operator delete(p); }
    };
    static_assert(std::is_trivially_copyable_v<Registration>);
    static_assert(alignof(Registration) <= alignof(List));

    template <class Build>
    void Swap(Build build) {
        const List* old = _list.load(std::memory_order_acquire);
        for (;;) {
            List* next = build(old);
            if (next == old) return;
            if (_list.compare_exchange_weak(old, next, std::memory_order_acq_rel, std::memory_order_acquire)) break;
            if (next) Give(next);
        }
        if (old) {
            if (detail::RaiseScope::Depth() > 0)
                detail::RaiseScope::Retire(this, const_cast<List*>(old), &Recycle);
            else
                Give(const_cast<List*>(old));
        }
    }

    // The smallest spare with room for n (a larger one stays for a larger list), or a new list.
    List* Take(std::size_t n) {
        List** best = nullptr;
        for (List** p = &_spare; *p; p = &(*p)->nextFree)
            if ((*p)->capacity >= n && (!best || (*p)->capacity < (*best)->capacity)) best = p;
        if (!best) return List::Make(n);
        List* l = *best;
        *best = l->nextFree;
        --_spares;
        l->size = n;
        l->nextFree = nullptr;
        return l;
    }
    // Enough spares for the changes of one raise (those lists come back only when it ends). When
    // there are enough, the smallest goes: a larger list serves every smaller need.
    static constexpr int MaxSpares = 4;
    void Give(List* l) {
        if (_spares >= MaxSpares) {
            List** smallest = &_spare;
            for (List** p = &_spare; *p; p = &(*p)->nextFree)
                if ((*p)->capacity < (*smallest)->capacity) smallest = p;
            if ((*smallest)->capacity >= l->capacity) {
                List::Free(l);
                return;
            }
            List* drop = *smallest;
            *smallest = drop->nextFree;
            List::Free(drop);
            --_spares;
        }
        l->nextFree = _spare;
        _spare = l;
        ++_spares;
    }
    static void Recycle(void* owner, void* list) { static_cast<Event*>(owner)->Give(static_cast<List*>(list)); }

    template <auto Method, class C>
    static void MemberThunk(void* receiver, const Args&... args) {
        (static_cast<C*>(receiver)->*Method)(args...);
    }
    template <auto Fn>
    static void FreeThunk(void*, const Args&... args) {
        Fn(args...);
    }

    // A queued raise of RaiseFlat; without a list, it has not started.
    struct Flat {
        const List* list = nullptr;
        std::size_t next = 0;
        std::tuple<Args...> args;
    };

    // Runs the raises asked for by the handler that just returned, and the ones they ask for in turn.
    void RunAsked() const {
        QueueAsked();
        while (!_flat.empty()) {
            Flat& top = _flat.back();
            if (!top.list) top.list = _list.load(std::memory_order_acquire);
            if (!top.list) {
                _flat.pop_back();
                continue;
            }
            // Handlers only add to _asked, so top stays where it is during the call.
            const Registration& r = top.list->items()[top.next++];
            std::apply([&r](const Args&... a) { r.thunk(r.receiver, a...); }, top.args);
            if (top.next == top.list->size) _flat.pop_back();
            QueueAsked();
        }
    }
    // The first one asked goes on top, so it runs first.
    void QueueAsked() const {
        for (std::size_t i = _asked.size(); i-- > 0;) _flat.push_back(Flat{nullptr, 0, std::move(_asked[i])});
        _asked.clear();
    }

    std::atomic<const List*> _list{nullptr};
    List* _spare = nullptr;  // replaced lists kept for reuse
    int _spares = 0;
    // RaiseFlat's state; the lists keep their room between raises.
    mutable bool _flatRunning = false;
    mutable std::vector<std::tuple<Args...>> _asked;
    mutable std::vector<Flat> _flat;
};

// A handler held by value (a lambda), for tools and tests; subscribed while alive.
template <class... Args>
class Listener {
public:
    Listener(Event<Args...>& event, std::function<void(const Args&...)> fn) : _event(&event), _fn(std::move(fn)) {
        _event->Subscribe(Registration());
    }
    ~Listener() { _event->Unsubscribe(Registration()); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    typename Event<Args...>::Registration Registration() {
        return {this, [](void* self, const Args&... a) { static_cast<Listener*>(self)->_fn(a...); }};
    }
    Event<Args...>* _event;
    std::function<void(const Args&...)> _fn;
};

}  // namespace engine
