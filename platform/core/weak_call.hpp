#pragma once
// Callbacks that call a member function of an object held weakly.
//
// A control's target, a gesture's action, an observer or a completion must not keep its owner
// alive, so it captures a weak pointer and calls the member only while the owner still lives:
//
//     button->addTarget(nullptr, "back:", nw::weakCall(weak, &Screen::back), UIControlEventTouchUpInside);
//     table->setRefreshFooter(provider.footerGifWithTarget(self, "more", nw::weakCall(weak, &Screen::loadPage, true)));
//     request(parameters, nw::weakForward(weak, &Screen::replied));
//
// weakCall calls the member with the bound values alone (a row's index, a reply) and drops what
// the caller passes (the sender, the recogniser, the notification). weakForward passes the
// caller's arguments on after the bound values. Both callbacks take any arguments, and do
// nothing once the owner is gone. The member is called with exactly these arguments: its own
// defaults do not apply through a member pointer, so a member with defaults is named in a lambda.
#include <memory>
#include <type_traits>
#include <utility>

namespace nw {

template <class T, class Method, class... Bound> auto weakCall(std::weak_ptr<T> weak, Method method, Bound... bound)
{
    static_assert(std::is_member_function_pointer_v<Method>, "a member function of the held object");
    return [weak = std::move(weak), method, bound...](auto&&...) {
        if (auto self = weak.lock()) ((*self).*method)(bound...);
    };
}

template <class T, class Method, class... Bound> auto weakForward(std::weak_ptr<T> weak, Method method, Bound... bound)
{
    static_assert(std::is_member_function_pointer_v<Method>, "a member function of the held object");
    return [weak = std::move(weak), method, bound...](auto&&... args) {
        if (auto self = weak.lock()) ((*self).*method)(bound..., std::forward<decltype(args)>(args)...);
    };
}

}  // namespace nw
