#pragma once
// The button of the kit's reload view a page holds in its `reloader` after a failed load: the view
// goes, the page lets it go, and the page's `again` member asks once more. Nothing once the page
// is gone.
#include <memory>

namespace nw::news {

template <class Page> auto reloadRetry(std::weak_ptr<Page> weak, void (Page::*again)())
{
    return [weak = std::move(weak), again] {
        auto self = weak.lock();
        if (!self) return;
        if (self->reloader) self->reloader->dismiss();
        self->reloader.reset();
        ((*self).*again)();
    };
}

}  // namespace nw::news
