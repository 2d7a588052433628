/*
 * Plays a numbered interface sound through the installed player, or, when none is installed,
 * builds the sound's packaged path and hands it to the effect player.
 */
#include "ui/VNSystemSound.hpp"

#include "app/bridge/SimpleAudioEngine.hpp"

#include <cstdio>

namespace {
VNSystemSound::Player& installed()
{
    static VNSystemSound::Player player;
    return player;
}
} // namespace

void VNSystemSound::play(int number)
{
    if (installed()) {
        installed()(number);
        return;
    }
    char path[48];
    std::snprintf(path, sizeof path, "sound/sesy/SESY%03d.sg", number);
    SimpleAudioEngine::sharedEngine()->playEffect(path, 1.0f);
}

void VNSystemSound::setPlayer(Player player) { installed() = std::move(player); }
