/*
 * Checks two picture pickers: a grid that places tiles in rows and makes its container grow, and a
 * one-row photo strip with up to four slots. Tests feed in small generated pictures, tap tiles,
 * badges and upload buttons, and compare frames and the calls recorded by the listeners. In the
 * grid an add tile stays behind the pictures, while the strip gives its upload button a slot only
 * when there is room.
 */
#include "ui-kit/controls/picture_pickers.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/image.hpp"
#include "platform/ui/touch.hpp"
#include "tests/support/ui_test.hpp"

namespace {
namespace NW_UNITY_ID {

// Clicks and overflows go into one list so that their order can be checked; deleted pictures are
// kept apart and compared by pointer.
struct GridListener : QJPictureSelectDelegate {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<UIImage>> deleted;
    void pictureSelectAddItemDidClick() override { events.push_back("add"); }
    void pictureSelectItemDidClick(long index) override { events.push_back("pick " + std::to_string(index)); }
    void pictureSelectItemWillDelete(const std::shared_ptr<UIImage>& image) override { deleted.push_back(image); }
    void pictureSelectItemOverflow() override { events.push_back("overflow"); }
};

class PicturePickersTest : public nw::test::UiTest {
protected:
    // Each call makes a new image object, so comparing pointers tells even equal-looking pictures
    // apart.
    static std::shared_ptr<UIImage> picture(int shade)
    {
        auto bitmap = CGImage::create(4, 4);
        bitmap->setPixel(0, 0, {static_cast<std::uint8_t>(shade), 0, 0, 255});
        return UIImage::imageWithCGImage(bitmap);
    }

    std::shared_ptr<QJPictureSelect> grid(bool hide = false)
    {
        // Only 10 high at first, so a test can see the grid stretch it. The grid itself is made
        // without a frame and ends up with the container's width.
        container = UIView::make(CGRectMake(0, 64, 320, 10));
        window->addSubview(container);
        auto select = UIView::make<QJPictureSelect>();
        select->delegate = listener;
        select->deleteIcon = "pic_delete";
        select->itemAddIcon = "btn_upload";
        select->overLimitHide = hide;
        // Icons and the hiding rule are set before this call, and the grid joins its container
        // afterwards.
        select->loadSelect();
        container->addSubview(select);
        return select;
    }

    std::shared_ptr<UIView> container;
    std::shared_ptr<GridListener> listener = std::make_shared<GridListener>();
};

TEST_F(PicturePickersTest, GridPlacesTilesAndGrowsItsContainer)
{
    auto select = grid();
    for (int i = 0; i < 9; ++i) select->setImage(picture(i));
    const auto& tiles = select->subviews();
    ASSERT_EQ(tiles.size(), 10u);
    EXPECT_EQ(tiles[0]->frame(), CGRectMake(16, 6, 70, 70));
    // Tiles are 70 wide and 6 apart, so columns start at 16, 92, 168 and 244, four to a row. Tile
    // 4 opens the second row at 6 + 76 = 82, and tile 9 is second in the third row.
    EXPECT_EQ(tiles[4]->frame(), CGRectMake(16, 82, 70, 70));
    EXPECT_EQ(tiles[9], select->item());
    EXPECT_EQ(tiles[9]->frame(), CGRectMake(92, 158, 70, 70));
    // The last row ends at 158 + 70 = 228, and 16 more gives 244. The container takes this height
    // but keeps its origin.
    EXPECT_EQ(select->frame(), CGRectMake(0, 0, 320, 244));
    EXPECT_EQ(container->frame(), CGRectMake(0, 64, 320, 244));
    // Thumbnail below and left of the badge in the top-right corner.
    auto tile = std::static_pointer_cast<QJPictureSelectItem>(tiles[0]);
    EXPECT_EQ(tile->imgView()->frame(), CGRectMake(0, 10, 60, 60));
    EXPECT_EQ(tile->btnDelete()->frame(), CGRectMake(50, 0, 20, 20));
    EXPECT_FALSE(select->item()->btnDelete());  // the add tile has no badge

    select->setImage(picture(9));  // the tenth
    // The picture over the limit is dropped and only the overflow is reported.
    EXPECT_EQ(select->images().size(), 9u);
    EXPECT_EQ(listener->events, std::vector<std::string>{"overflow"});

    listener->events.clear();
    nw::tapView(std::static_pointer_cast<QJPictureSelectItem>(tiles[3])->imgView());
    nw::tapView(select->item()->imgView());
    EXPECT_EQ(listener->events, (std::vector<std::string>{"pick 3", "add"}));
}

TEST_F(PicturePickersTest, DeletingRenumbersAndTheAddTileHidesWhenFull)
{
    auto select = grid(true);
    std::vector<std::shared_ptr<UIImage>> pictures;
    for (int i = 0; i < 9; ++i) {
        pictures.push_back(picture(i));
        select->setImage(pictures.back());
    }
    EXPECT_TRUE(select->item()->hidden());
    EXPECT_EQ(select->frame().size.height, 244);  // the hidden tile still takes its place

    auto third = std::static_pointer_cast<QJPictureSelectItem>(select->subviews()[2]);
    nw::tapView(third->btnDelete());
    EXPECT_EQ(listener->deleted, std::vector<std::shared_ptr<UIImage>>{pictures[2]});
    EXPECT_FALSE(select->item()->hidden());
    auto remaining = pictures;
    remaining.erase(remaining.begin() + 2);
    // The picture is gone from the list and the others keep their order.
    EXPECT_EQ(select->images(), remaining);
    // Tags must match positions again after a deletion, the add tile's included, because the old
    // numbers have a hole.
    for (std::size_t i = 0; i < select->subviews().size(); ++i) EXPECT_EQ(select->subviews()[i]->tag, static_cast<long>(i));
    // The next picture moves up into the free place: 16 + 2 x 76 = 168.
    EXPECT_EQ(select->subviews()[2]->frame(), CGRectMake(168, 6, 70, 70));

    select->limitCount = 0;  // no limit
    for (int i = 0; i < 5; ++i) select->setImage(picture(i));
    // The eight pictures left plus five new ones, well past the former limit of nine.
    EXPECT_EQ(select->images().size(), 13u);
}

struct StripListener : HHPhotoDelegate {
    int adds = 0;
    std::vector<std::pair<std::size_t, long>> deletes;
    void photoAddImage() override { ++adds; }
    // Stores the size of the list as it is at the time of the call, to show whether the deletion
    // has already happened.
    void delateImages(const std::vector<std::shared_ptr<UIImage>>& photos, long index) override
    {
        deletes.emplace_back(photos.size(), index);
    }
};

TEST_F(PicturePickersTest, PhotoStripSlotsAndDelete)
{
    auto listener = std::make_shared<StripListener>();
    auto strip = UIView::make<HHPhotoView>(CGRectMake(0, 10, 320, 80));
    strip->delegate = listener;
    window->addSubview(strip);
    strip->addImage({picture(1), picture(2)});
    ASSERT_EQ(strip->subviews().size(), 3u);
    // Four slots of 71.25 with 5 between them start at 15 and end at 315, so the next ones begin
    // at 91.25 and 167.5.
    EXPECT_EQ(strip->subviews()[0]->frame(), CGRectMake(15, 0, 71.25, 71.25));
    EXPECT_EQ(strip->subviews()[1]->frame().origin.x, 91.25);
    EXPECT_EQ(strip->subviews()[2]->frame().origin.x, 167.5);
    auto upload = std::dynamic_pointer_cast<UIButton>(strip->subviews()[2]->subviews().front());
    ASSERT_TRUE(upload);
    nw::tapView(upload);
    EXPECT_EQ(listener->adds, 1);

    strip->addImage({picture(1), picture(2), picture(3), picture(4), picture(5)});
    EXPECT_EQ(strip->subviews().size(), 4u);  // four photos, no upload slot

    // Each addImage call replaces the photos instead of adding to them, so only one is left here
    // and deleting it empties the strip.
    strip->addImage({picture(1)});
    // Tag 100 finds the delete control of the first photo.
    nw::tapView(strip->viewWithTag(100));
    EXPECT_TRUE(strip->photos.empty());
    ASSERT_EQ(strip->subviews().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(strip->subviews()[0]->subviews().front()));
    // The list passed along is already empty, so the delegate is told after the removal, together
    // with the old index 0.
    EXPECT_EQ(listener->deletes, (std::vector<std::pair<std::size_t, long>>{{0, 0}}));
}

}  // namespace NW_UNITY_ID
using namespace NW_UNITY_ID;
}  // namespace
