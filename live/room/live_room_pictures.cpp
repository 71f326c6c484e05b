// The room's picture taps: a row's picture views open the photo browser on the speak's pictures,
// its video still the movie player.
#include "live/room/rq_live_list_detail_controller.hpp"
#include "live/views/speak_look.hpp"
#include "platform/device/movie_player_screen.hpp"
#include "platform/device/video_player_view.hpp"
#include "platform/ui/gesture_recognizer.hpp"

namespace {

// The seven picture views of a row and the photo each opens on.
struct RoomPictureSlot {
    std::shared_ptr<UIImageView> RQLiveDetailOnePicCell::*view;
    long index;
};
constexpr RoomPictureSlot kRoomPictureSlots[] = {
    {&RQLiveDetailOnePicCell::imageOne, 0},        {&RQLiveDetailOnePicCell::imageView1, 0},
    {&RQLiveDetailOnePicCell::imageView2, 1},      {&RQLiveDetailOnePicCell::threeImageView1, 0},
    {&RQLiveDetailOnePicCell::threeImageView2, 1}, {&RQLiveDetailOnePicCell::threeImageView3, 2},
    {&RQLiveDetailOnePicCell::videoImage, 0},
};

}  // namespace

void RQLiveListDetailController::wirePictures(const std::shared_ptr<RQLiveDetailOnePicCell>& cell)
{
    // Once per cell however often it is reused: the tap looks its row up when it comes.
    if (!cell->imageOne || !cell->imageOne->gestureRecognizers().empty()) return;
    std::weak_ptr<RQLiveListDetailController> weak = sharedAs<RQLiveListDetailController>();
    for (const auto& slot : kRoomPictureSlots) {
        const auto& picture = (*cell).*slot.view;
        if (!picture) continue;
        picture->userInteractionEnabled = true;
        std::weak_ptr<UIImageView> weakPicture = picture;
        const long index = slot.index;
        picture->addGestureRecognizer(UIGestureRecognizer::make<UITapGestureRecognizer>([weak, weakPicture, index](const auto&) {
            auto self = weak.lock();
            auto tapped = weakPicture.lock();
            if (self && tapped) self->showImageView(tapped, index);
        }));
    }
}

void RQLiveListDetailController::showImageView(const std::shared_ptr<UIView>& tapped, long index)
{
    std::shared_ptr<UIView> up = tapped;
    std::shared_ptr<UITableViewCell> row;
    for (int i = 0; i < 4 && up && !row; ++i) {
        up = up->superview();
        row = std::dynamic_pointer_cast<UITableViewCell>(up);
    }
    auto table = speakTableView_;
    if (!row || !table) return;
    auto indexPath = table->indexPathForCell(row);
    if (!indexPath) return;
    auto speak = speakAt(*indexPath);
    if (speak) nw::live::openSpeakMedia(*speak, tapped, index, [this](const std::string& url) { playVedio(url); });
}

void RQLiveListDetailController::playVedio(const std::string& url)
{
    // The live video stays paused when the movie player closes.
    if (auto video = playView(); video && video->player()) {
        video->player()->pause();
    }
    presentViewController(MPMoviePlayerViewController::initWithContentURL(url), true);
}
