#pragma once
// The show screens' router: a kind number and the object the tap concerns open one screen, made
// through the screen registry and pushed (animated) onto the given navigation controller.
//
//   kind  object                                  screen
//   0     QJShmHottopic (or none)                 id < 1: "QJShowmeTopicViewController", else
//                                                 "QJShowmeTopicDetailViewController" {"model"}
//   1     QJShmShowme                             "QJShowmeDetailViewController" {"model"}, tab bar hidden
//   2     QJShmShowme or QJShmSupportItem         "RQPersonDynamicVC" {"type": "others", "otherID": userid}
//   3     QJShmShowme or QJReplyModel             "QJReportUserViewController" {"targetId", "reportType" 1 / 2}
//   4     QJLinkLabelItem                         "QJShowmeTopicDetailViewController" {"id": itemId}
//   5     none or the QJShmHottopic being viewed  "QJShowmePublishViewController" {"model"}
//
// Any other kind, an object of another class, or a screen nobody registered pushes nothing.
// Records go to the screens in the arguments' "model" as the very object (nw::posts::recordArgument),
// so that a screen works on the record the list shows.
#include <any>
#include <memory>

#include "platform/core/json.hpp"

class UINavigationController;
class QJModel;

class QJShmJumpManager {
public:
    static void jumpWithVc(const std::shared_ptr<UINavigationController>& nav, const std::any& obj, long type);
};

namespace nw::posts {
// A record handed to a screen through the registry's arguments: a token the screen's maker turns
// back into the same object with recordOf.
Json recordArgument(const std::shared_ptr<QJModel>& record);
std::shared_ptr<QJModel> recordOf(const Json& arguments, const char* key = "model");
}  // namespace nw::posts
