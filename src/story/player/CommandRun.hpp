// CommandRun: where the player's run of commands stands. A run starts on the first frame of the
// run state and goes from command to command until one waits; a command says what it does to the
// run through the transitions below, which are the only way to change it.
#pragma once

class CommandRun {
public:
    // A run begins: the commands go on one after another.
    void begin() { m_step = Step::Going; }
    // The command waits (for a tap, a timer, an animation, a sound or a panel): the run ends
    // after it, and whatever the wait ends with moves the story on. Outside a run it changes nothing.
    void wait()
    {
        if (m_step == Step::Going) m_step = Step::Waiting;
    }
    // The command changed the current subevent (a call or a jump): the run starts again on the
    // new one. Outside a run it changes nothing.
    void restart()
    {
        if (m_step == Step::Going) m_step = Step::Restarting;
    }
    // The walk ran out of commands: the event stack is exhausted.
    void finish() { m_step = Step::Idle; }
    // A callback ran the next commands itself (a movie's end): the coming first frame of the run
    // state must not run them again.
    void markRanAhead() { m_step = Step::RanAhead; }
    // True once after markRanAhead; the first frame of the run state asks it before dispatching.
    bool consumeRanAhead()
    {
        if (m_step != Step::RanAhead) return false;
        m_step = Step::Idle;
        return true;
    }

    bool goesOn() const { return m_step == Step::Going; }
    bool restarts() const { return m_step == Step::Restarting; }

private:
    enum class Step { Idle, Going, Waiting, Restarting, RanAhead };
    Step m_step = Step::Idle;
};
