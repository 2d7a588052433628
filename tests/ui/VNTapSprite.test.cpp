// The touch-blocking sprite takes exactly the touches that begin on the picture as shown.
#include "WidgetTestSupport.hpp"

#include "engine/input/GestureLayer.hpp"
#include "ui/VNTapSprite.hpp"

using namespace engine;

namespace {

class UnclaimedTouches : public GestureLayer {
public:
    static RefPtr<UnclaimedTouches> create(int* count)
    {
        auto layer = RefPtr<UnclaimedTouches>::adopt(new UnclaimedTouches());
        layer->init();
        layer->m_count = count;
        return layer;
    }
    void xtTouchesEnded(const Vec2&) override { ++*m_count; }

private:
    int* m_count = nullptr;
};

using VNTapSpriteTest = uitest::WidgetTest;

} // namespace

// Fault guarded: the hit rectangle scaled its origin but not its size, reaching 2.7 times the
// picture beyond its lower-left corner.
TEST_F(VNTapSpriteTest, TapSpriteTakesTouchesOnTheShownPictureOnly)
{
    writePicture("arrow.pg", 80, 80, {255, 255, 255, 255});
    int unclaimed = 0;
    screen().addChild(UnclaimedTouches::create(&unclaimed).get());
    auto holder = Node::create();
    holder->setScale(0.375f);
    screen().addChild(holder.get());
    auto arrow = VNTapSprite::creat("arrow.pg");
    ASSERT_TRUE(arrow);
    arrow->setDefaultScales(0.375f);
    arrow->setTouchPriority(-130);
    arrow->setPosition(400, 400);   // shown at (150, 150), 30 × 30 points
    holder->addChild(arrow.get());
    EXPECT_EQ(arrow->touchRect(), Rect(135, 135, 30, 30));

    struct Case {
        Vec2 at;
        bool taken;
    };
    const Case cases[] = {{{150, 150}, true}, {{136, 164}, true}, {{170, 150}, false}, {{150, 190}, false}, {{130, 150}, false}};
    for (const Case& c : cases) {
        const int before = unclaimed;
        tap(c.at);
        EXPECT_EQ(unclaimed == before, c.taken) << c.at.x << "," << c.at.y;
    }

    holder->removeChild(arrow.get());
    const int before = unclaimed;
    tap({150, 150});
    EXPECT_EQ(unclaimed, before + 1);   // gone from the screen, it takes nothing
    EXPECT_FALSE(VNTapSprite::creat("missing.pg"));
}
