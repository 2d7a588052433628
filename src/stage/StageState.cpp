// StageState: 進行状況 entries of the stage.
#include "stage/StageState.hpp"

#include "data/GameDataUtil.hpp"

using engine::Value;

// Reads and writes named entries of one core data object, fetched anew on each call; without it,
// reads give the null value.
const Value& StageState::get(std::string_view name)
{
    const Value* status = GameDataUtil::getCoreDataObject("進行状況");
    return status ? status->get(name) : Value::null();
}

void StageState::set(std::string_view name, Value value)
{
    if (Value* status = GameDataUtil::getCoreDataObject("進行状況")) status->set(name, std::move(value));
}

const Value& StageState::getEntry(std::string_view name, std::size_t index) { return get(name).at(index); }

void StageState::setEntry(std::string_view name, std::size_t index, Value value)
{
    Value* status = GameDataUtil::getCoreDataObject("進行状況");
    if (!status) return;
    Value* list = status->find(name);
    // An entry that is absent or not an array is replaced, so a plain value stored there is lost.
    if (!list || !list->isArray()) {
        status->set(name, Value::makeArray());
        list = status->find(name);
    }
    while (list->size() <= index) list->push(Value("なし"));
    *list->atOrNull(index) = std::move(value);
}
