/*
 * Holds the process-wide generator, built on first use and kept until exit.
 */
#include "engine/base/Random.hpp"

namespace engine {
Random& Random::shared()
{
    static Random instance;
    return instance;
}
} // namespace engine
