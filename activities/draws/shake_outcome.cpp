/*
 * Maps the server's result code for a draw to the kind of display, picture and texts the shake
 * screen uses, with a failure alert for a missing reply.
 */
#include "activities/draws/shake_outcome.hpp"

#include "activities/draws/draw_records.hpp"

namespace nw::draws {

ShakeOutcome outcomeOf(const QJShakeResponse* response)
{
    if (!response) return {ShakeOutcome::Alert, "", kDrawFailed, ""};
    switch (response->state) {
    case 1: return {ShakeOutcome::Win, "", levelText(response->level, ""), response->awardname};
    case -11: return {ShakeOutcome::Finished, "yao_qiangguang", "", ""};
    case -9:
        return {ShakeOutcome::Panel, "yao_weizhong", "没有中奖哦",
                "您还有" + std::to_string(response->recode) + "次摇奖机会"};
    case -7: return {ShakeOutcome::Panel, "yao_yizhong", "已经中奖了哦", "把机会留给其他人吧"};
    case -6: return {ShakeOutcome::Panel, "yao_wujihui", "本场摇奖机会已用尽", "记得下次再来摇哦"};
    // Codes not listed, such as 0 or -8, show the server's msg when there is one.
    default: return {ShakeOutcome::Alert, "", response->msg.empty() ? kDrawFailed : response->msg, ""};
    }
}

}  // namespace nw::draws
