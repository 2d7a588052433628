// VNSystemSound: the interface sounds the widgets play ("sound/sesy/SESY%03d.sg": 0 buttons,
// 3 back and close, 4 tabs and arrows...). The widgets sit below the game data, which keeps the
// effect volume, so the data layer installs the player that knows it (GameManager does when it
// is made); until then a sound plays through the effect player at full volume.
#pragma once

#include <functional>

class VNSystemSound {
public:
    using Player = std::function<void(int number)>;

    static void play(int number);
    // Null restores the full-volume default.
    static void setPlayer(Player player);
};
