#pragma once
// The kit's reload view (a failed first load) and empty view (nothing to show) over a list area,
// one at a time; the list under them stays and can still be pulled.
#include <functional>
#include <memory>
#include <string>

#include "ui-kit/lists/load_state_views.hpp"

namespace nw::draws {

class LoadStateViews {
public:
    // Takes away whichever is shown.
    void clear();
    // The reload view over `area` of `parent`, whose button runs `reload`.
    void showReload(const std::shared_ptr<UIView>& parent, CGRect area, std::function<void()> reload);
    // The empty view over `area` of `parent` with the text.
    void showEmpty(const std::shared_ptr<UIView>& parent, CGRect area, const std::string& text);

    std::shared_ptr<XTNetReloader> reloader;
    std::shared_ptr<RQNoDataView> emptyView;
};

}  // namespace nw::draws
