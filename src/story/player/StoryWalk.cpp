#include "story/player/StoryWalk.hpp"

StoryWalk::StoryWalk(Event& event) : m_event(&event)
{
    Event::Cursor cursor = event.getCursor();
    event.rewind();
    m_cursor = event.getCursor();
    event.setCursor(std::move(cursor));
}

template <typename Done>
void StoryWalk::walkUntil(Done done) const
{
    if (m_ended) return;
    Event& event = *m_event;
    Event::Cursor cursor = event.getCursor();
    event.setCursor(std::move(m_cursor));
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
                step.occurrence = m_seenTexts[step.key]++;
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
                step.occurrence = m_seenCalls[signature]++;
            } else if (step.id == kEventFunctionID::SelectTransformation) {
                step.occurrence = m_transformations++;
            }
        }
        const Position position{event.getCurrentNode(), event.getTextQueueCount()};
        m_byPosition[position] = m_steps.size();
        m_steps.push_back(std::move(step));
        if (done(position)) break;
    }
    m_ended = event.isEndEvent();
    m_cursor = event.getCursor();
    event.setCursor(std::move(cursor));
}

const std::vector<StoryStep>& StoryWalk::steps() const
{
    walkUntil([](const Position&) { return false; });
    return m_steps;
}

int StoryWalk::textCount() const
{
    walkUntil([](const Position&) { return false; });
    return static_cast<int>(m_texts.size());
}

std::optional<std::size_t> StoryWalk::stepAt(const Event& event) const
{
    const Position wanted{event.getCurrentNode(), event.getTextQueueCount()};
    auto found = m_byPosition.find(wanted);
    if (found == m_byPosition.end() && !m_ended) {
        walkUntil([&](const Position& position) { return position == wanted; });
        found = m_byPosition.find(wanted);
    }
    if (found == m_byPosition.end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> StoryWalk::textStep(int index) const
{
    if (index < 0) return std::nullopt;
    const auto wanted = static_cast<std::size_t>(index);
    walkUntil([&](const Position&) { return m_texts.size() > wanted; });
    if (wanted >= m_texts.size()) return std::nullopt;
    return m_texts[wanted];
}

std::optional<std::string> StoryWalk::previousKey(std::size_t step) const
{
    const int before = m_steps[step].textsBefore;
    if (before == 0) return std::nullopt;
    return m_steps[m_texts[static_cast<std::size_t>(before - 1)]].key;
}

std::optional<std::string> StoryWalk::nextKey(std::size_t step) const
{
    const int after = m_steps[step].textsBefore + (m_steps[step].textIndex >= 0 ? 1 : 0);
    auto next = textStep(after);
    if (!next) return std::nullopt;
    return m_steps[*next].key;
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
