/*
 * Shows one of two pictures and cross-fades to the other when either arrow is pressed. init()
 * calls changeType() for the first page and flip() calls it for later ones, each after setting
 * m_pageIndex. During a fade both pictures are children of the scene, and their tags tell the
 * current page from the one leaving.
 */
#include "shell/ManualScene.hpp"

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/VNSprite.hpp"

#include <string>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr int kTagLeaving = -1;   // a page on its way out no longer answers to kTagPage
}

engine::RefPtr<engine::Scene> ManualScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<ManualScene> ManualScene::create() { return engine::adoptIfInit(new ManualScene(), &ManualScene::init); }

bool ManualScene::init()
{
    if (!NavigationScene::init()) return false;
    setBackgroundImageWithPath("bg/bg_pt01.pg");
    setTitleImageWithPath("in/title/title_sousahouhou.pg");
    setArrow([this] { onLeft(); }, [this] { onRight(); });
    m_pageIndex = 0;
    changeType(0);
    return true;
}

void ManualScene::flip()
{
    m_pageIndex = m_pageIndex == 0 ? 1 : 0;
    changeType(m_pageIndex);
}

// Does not store the page it is given: a caller that bypasses flip() leaves m_pageIndex unchanged.
void ManualScene::changeType(int page)
{
    engine::Node* old = getChildByTag(kTagPage);
    if (old) {
        // Without the new tag, a flip during the fade could find this page again and start a
        // second fade on it.
        old->setTag(kTagLeaving);
        reorderChild(old, kZLeaving);
        // Removal is the last step of the sequence, so the old picture stays a child until its 0.2
        // s fade has ended.
        old->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                engine::CallFuncN::create([this](engine::Node* n) { endRemoveNode(n); })));
    }
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto picture = VNSprite::create(page == 1 ? "in/manual/manual_frick.pg" : "in/manual/manual.pg");
    if (picture) {
        picture->setScale(kPictureScale);
        picture->setPosition(visible.width / 2, page == 1 ? visible.height / 2 : visible.height / 2 - 15);
        // The very first page has nothing to cross-fade with and appears at full opacity.
        if (old) {
            picture->setOpacity(0);
            picture->runAction(engine::FadeIn::create(kFadeSeconds));
        }
        addChild(picture.get(), 0, kTagPage);
    }
    setPageLabelWithText(std::to_string(page + 1) + "/2");
    engine::log("ManualScene - page %d shown", page + 1);
}

void ManualScene::endRemoveNode(engine::Node* node)
{
    if (node) node->removeFromParent();
}
