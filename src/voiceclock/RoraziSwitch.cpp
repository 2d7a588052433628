/*
 * Builds the engine's switch out of four pictures and two text labels, and adds a sound effect to
 * the end of each touch on it.
 */
#include "voiceclock/RoraziSwitch.hpp"

#include "data/GameManager.hpp"
#include "engine/text/LabelTTF.hpp"
#include "ui/VNSprite.hpp"

using namespace engine;

RefPtr<RoraziSwitch> RoraziSwitch::create()
{
    auto picture = [](const char* name) { return VNSprite::create(std::string("crono/ui/") + name); };
    RefPtr<VNSprite> mask = picture("switch_bg.pg"), on = picture("switch_on.pg"), off = picture("switch_off.pg"),
                     thumb = picture("switch_thumb.pg");
    // A missing font leaves the switch without its words (LabelTTF logs it).
    RefPtr<LabelTTF> onLabel = LabelTTF::create("入", "roraziTtf.ttf", kLabelSize);
    RefPtr<LabelTTF> offLabel = LabelTTF::create("切", "roraziTtf.ttf", kLabelSize);
    // The local references keep the parts alive while init receives them as plain pointers.
    return adoptIfInit(new RoraziSwitch(), &RoraziSwitch::init, mask.get(), on.get(), off.get(), thumb.get(),
                       onLabel.get(), offLabel.get());
}

void RoraziSwitch::touchEnded(Touch* touch)
{
    // The base class goes first because it settles the switch's state.
    ControlSwitch::touchEnded(touch);
    GameManager::sharedGameManager().playSystemMusic(kSwitchSound);
}
