#pragma once
#include "engine/events/Event.h"

namespace engine {

// The handlers a component declares, in one list that serves for both directions: the component's
// base walks it to subscribe them when the component is enabled and to unsubscribe them when it is
// disabled, so no handler can be left subscribed. Binding allocates nothing beyond the event's list.
class Handlers {
public:
    explicit Handlers(bool bind) noexcept : _bind(bind) {}

    // A member function of the receiver.
    template <auto Method, class C, class... Args>
    Handlers& On(Event<Args...>& event, C* receiver) {
        if (_bind)
            event.template Subscribe<Method>(receiver);
        else
            event.template Unsubscribe<Method>(receiver);
        return *this;
    }

    // A free function: no receiver.
    template <auto Fn, class... Args>
    Handlers& On(Event<Args...>& event) {
        if (_bind)
            event.template Subscribe<Fn>();
        else
            event.template Unsubscribe<Fn>();
        return *this;
    }

    // True while subscribing, false while unsubscribing.
    bool Binding() const noexcept { return _bind; }

private:
    bool _bind;
};

}  // namespace engine
