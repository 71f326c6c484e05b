#pragma once
// What the shake screen shows for a draw's outcome, by the result code of the server's reply.
#include <string>

class QJShakeResponse;

namespace nw::draws {

struct ShakeOutcome {
    enum Kind {
        Win,       // the win panel: `tip` the level text ("三等奖", or "" for a level outside 1 to 10),
                   // `tipSmall` the prize's name
        Finished,  // no panel; the resting picture becomes `picture` and drawing ends for good
        Panel,     // the other panel: `picture`, `tip` and `tipSmall`
        Alert,     // the alert "温馨提示" with `tip`; drawing is allowed again at once
    };
    Kind kind = Alert;
    std::string picture, tip, tipSmall;
};

constexpr const char* kDrawFailed = "哎呀出错啦！";

// The outcome of a reply; null (no reply, a failed or empty one) is the failure alert.
ShakeOutcome outcomeOf(const QJShakeResponse* response);

}  // namespace nw::draws
