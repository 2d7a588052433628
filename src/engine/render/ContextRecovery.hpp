// ContextRecovery: what the app calls when the GL context was lost and a new one is current
// (the phone dropped it in the background, a window was recreated). Every GL name held anywhere
// is stale by then; this forgets them, then rebuilds renderer state, programs and textures.
#pragma once

namespace engine {

// Invalidates the GL state cache, resets and rebuilds every program (the defaults included),
// uploads every texture again and sets the GL defaults. Render textures come back blank.
void recoverLostContext();

} // namespace engine
