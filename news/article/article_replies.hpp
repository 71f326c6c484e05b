#pragma once
// What the article and album pages share: the replies of "set.member.collection" (the favourite
// toggle: state 1 added, 2 removed, another state the server's message, no reply "收藏出错啦"; the
// share report: the reply's gift, else "分享成功", as the gold toast, nothing offline), their bar
// buttons, the share address, the page a row opens and the fading out of a panel over the cover.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/news/dovuza_data.hpp"
#include "comments/views/comment_look.hpp"
#include "platform/graphics/geometry.hpp"

class UIButton;
class UIView;
class UIViewController;

namespace nw::share {
class NewerShareBase;
}

namespace nw::news {

void showFavouriteReply(const std::optional<DOVuzaData::Records>& records, const std::shared_ptr<UIButton>& button);
void showShareReport(const std::optional<DOVuzaData::Records>& records);
// The gold toast with `text`; nothing for an empty text or offline.
void showGold(const std::string& text);
// A 35-point bar button with its picture (and the selected picture, if named).
std::shared_ptr<UIButton> articleBarButton(const std::string& normal, const std::string& selected = "");
// The page's address with "?userid=" and the member's plain id (0 for a guest).
std::string memberShareAddress(const std::string& url);
// Fetches the share picture at `address` through the web image cache and gives its file to the
// panel or strip when it arrives (and if it is still there), decoded only if a share is made;
// nothing for an empty address.
void loadSharePicture(const std::shared_ptr<nw::share::NewerShareBase>& share, const std::string& address);
// The black cover over the page, hidden and clear until a panel shows, calling `onTap` when tapped.
using nw::comments::makeDimmingCover;
// The page a news row opens once the jump manager has declined it: a special topic (link type 8),
// an album (6: the connect id as news and album id, the title and the cover list) or the article.
std::shared_ptr<UIViewController> newsRowScreen(std::int64_t linktype, std::int64_t connectId, std::int64_t newsId,
                                                const std::string& title, const std::string& images);
// Adds the panel over `view` at alpha 0 and scale 1.2 and shows the cover, then over 0.25 s brings
// the panel to alpha 1 and scale 1 and the cover to alpha 0.3.
void popInPanel(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& panel,
                const std::shared_ptr<UIView>& cover);
// Fades the panel and the cover out over 0.25 s, then removes the panel and hides the cover.
void fadeOutPanel(const std::shared_ptr<UIView>& panel, const std::shared_ptr<UIView>& cover);

}  // namespace nw::news
