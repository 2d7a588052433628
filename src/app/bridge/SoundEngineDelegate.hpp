// SoundEngineDelegate: what a scene playing on a sound channel hears back. Callbacks run on the
// engine thread. A delegate that goes away withdraws itself from the sound engine, so a late
// completion never reaches a destroyed scene.
#pragma once

class SoundEngine;

class SoundEngineDelegate {
public:
    virtual ~SoundEngineDelegate();
    // Never called by the bridge; kept for delegates written against the full interface.
    virtual void soundEngineDidStarted(SoundEngine* engine, int channel);
    virtual void soundEngineDidStoped(SoundEngine* engine, int channel);
    virtual void soundEngineInToSound(SoundEngine* engine, int channel);
    virtual void soundEngineOutOfSound(SoundEngine* engine, int channel);
};
