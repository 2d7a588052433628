/*
 * Runs an Event once from start to end in the constructor, records each stop as a step, and
 * answers later lookups from that record alone. The text list and the position map both hold
 * indices into the step list, so its order must not change. Positions contain node addresses, so a
 * walk only fits cursors of the same parsed document and must be rebuilt after Event::parse.
 */
#include "story/player/StoryWalk.hpp"

StoryWalk::StoryWalk(Event& event)
{
    Event::Cursor cursor = event.getCursor();
    event.rewind();
    std::map<std::string, int> seenTexts;
    std::map<std::string, int> seenCalls;
    int transformations = 0;
    // After rewind the cursor stands on the subevent element itself, so the first nextEvent moves
    // past it and the root never becomes a step.
    for (event.nextEvent(); !event.isEndEvent(); event.nextEvent()) {
        const EventElement& element = *event.getNowEventElement();
        StoryStep step;
        step.id = element.getFunctionID();
        step.textsBefore = static_cast<int>(m_texts.size());
        if (event.isEnableNovel()) {
            step.key = element.getInvisible();
            step.shown = !element.getValue().empty();
            if (isTextRecord(step.id)) {
                step.textIndex = static_cast<int>(m_texts.size());
                // Counted before the increment: keys A, B, A get occurrences 0, 0, 1.
                step.occurrence = seenTexts[step.key]++;
                m_texts.push_back(m_steps.size());
            }
        } else {
            step.key = element.getValue();
            if (step.id == kEventFunctionID::CallSubEvent) {
                step.arg1 = element.getAttribute("引数1");
                step.arg2 = element.getAttribute("引数2");
                // Absent and empty arguments stay apart: "\x1f" never appears in a script.
                std::string signature = step.key + "\x1f" + (step.arg1 ? "1" + *step.arg1 : "-") + "\x1f" +
                                        (step.arg2 ? "1" + *step.arg2 : "-");
                step.occurrence = seenCalls[signature]++;
            } else if (step.id == kEventFunctionID::SelectTransformation) {
                step.occurrence = transformations++;
            }
        }
        // Pages of one text block share a node, so the queue count tells them apart: three pages
        // are stored under 3, 2 and 1. The step's index is the list size before the push, so this
        // must stay ahead of it.
        m_byPosition[{event.getCurrentNode(), event.getTextQueueCount()}] = m_steps.size();
        m_steps.push_back(std::move(step));
    }
    event.setCursor(std::move(cursor));
}

std::optional<std::size_t> StoryWalk::stepAt(const Event& event) const
{
    auto found = m_byPosition.find({event.getCurrentNode(), event.getTextQueueCount()});
    if (found == m_byPosition.end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> StoryWalk::textStep(int index) const
{
    if (index < 0 || index >= textCount()) return std::nullopt;
    return m_texts[static_cast<std::size_t>(index)];
}

std::optional<std::string> StoryWalk::previousKey(std::size_t step) const
{
    // The step must be a valid index into steps(); it is not checked here or in nextKey.
    const int before = m_steps[step].textsBefore;
    if (before == 0) return std::nullopt;
    return m_steps[m_texts[static_cast<std::size_t>(before - 1)]].key;
}

std::optional<std::string> StoryWalk::nextKey(std::size_t step) const
{
    // A text step skips itself, a command does not: text record 4 has four texts before it and
    // looks at 5, and a command between records 4 and 5 has five before it and also looks at 5.
    const int after = m_steps[step].textsBefore + (m_steps[step].textIndex >= 0 ? 1 : 0);
    if (after >= textCount()) return std::nullopt;
    return m_steps[m_texts[static_cast<std::size_t>(after)]].key;
}

bool StoryWalk::isTextRecord(kEventFunctionID id)
{
    return id == kEventFunctionID::OutputDaihon || id == kEventFunctionID::Fudo || id == kEventFunctionID::Question;
}

bool StoryWalk::changesVariables(kEventFunctionID id)
{
    switch (id) {
    case kEventFunctionID::Substitute:
    case kEventFunctionID::Subtraction:
    case kEventFunctionID::AddTransformation:
    case kEventFunctionID::SelectionExe:
    case kEventFunctionID::SelectTransformation:
    case kEventFunctionID::CallSubEvent:
    case kEventFunctionID::JumpSubEvent: return true;
    default: return false;
    }
}
