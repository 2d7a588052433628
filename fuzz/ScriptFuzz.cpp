// Story scripts: the first subevent of the input is parsed and walked to its end, each command's
// attributes and operands read, and blocks skipped the way the interpreter skips them.
#include "FuzzSupport.hpp"

#include "story/script/Event.hpp"
#include "story/script/EventElement.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/MultiString.hpp"

namespace {
class FuzzContext : public EventContext {
public:
    std::string script;
    std::optional<std::string> loadScriptText(const std::string&) override { return script; }
    std::optional<std::string> getGameDataObject(const std::string& expression, const EventParameters&) override
    {
        return expression;
    }
    engine::RefPtr<EventWord> getYougoWord(int id) override
    {
        return id >= 0 && id < 8 ? EventWord::create("神獣", "しんじゅう", true, id, 2) : nullptr;
    }
    engine::RefPtr<EventWord> getRubyWord(int id) override
    {
        return id >= 0 && id < 8 ? EventWord::create("朱雀門", "すざくもん", false, id, 3) : nullptr;
    }
    std::string getNowWashaId() override { return "1"; }
    std::string getHeroineInitialName() override { return "さやね"; }
};

// The name of the first subevent, as the subevent table would give it.
std::string firstSubeventName(const std::string& text)
{
    const std::string marker = "名前=\"";
    std::size_t start = text.find(marker);
    if (start == std::string::npos) return {};
    start += marker.size();
    std::size_t end = text.find('"', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static FuzzContext context;
    context.script = fuzz::textOf(data, size);
    auto event = Event::create(context);
    if (!event || !event->parse("story/fuzz.tg", firstSubeventName(context.script), "1", "2")) return 0;
    // A walk always moves forward; the bound only keeps a broken walk from hanging the fuzzer.
    for (int step = 0; step < 100000 && !event->isEndEvent(); ++step) {
        EventElement* element = event->getNowEventElement();
        if (element) {
            (void)MultiString::characterCount(element->getValue());
            (void)event->getEventValue(element->getValue());
            (void)element->getAttribute("変数名");
            const kEventFunctionID id = element->getFunctionID();
            if (id == kEventFunctionID::ConditionExe) event->keepEvent();
            if (id == kEventFunctionID::Case) event->subKeepEvent();
            if (id == kEventFunctionID::CaseDefault) event->skipEvent();
            if (id == kEventFunctionID::Term) event->skipKeepEvent();
            if (id == kEventFunctionID::ElseConditionExe) event->skipSubKeepEvent();
        }
        (void)event->isPerentLastEvent();
        event->nextEvent();
    }
    return 0;
}
