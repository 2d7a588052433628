// Random: the one seedable random source behind every draw of the program, so that a run with
// --seed N, and every test, is repeatable.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& shared();

    void seed(std::uint32_t value) { m_engine.seed(value); }
    // Uniform unsigned 32-bit value, as the C library's generator is used by the game.
    std::uint32_t next32() { return static_cast<std::uint32_t>(m_engine()); }
    // 0 <= value < bound (bound 0 gives 0).
    std::uint32_t below(std::uint32_t bound) { return bound == 0 ? 0 : next32() % bound; }
    // A fraction in [0, 1) built from 31 random bits.
    double fraction31() { return static_cast<double>(next32() & 0x7fffffffu) / 2147483648.0; }

private:
    Random() : m_engine(5489u) {}
    std::mt19937 m_engine;
};

} // namespace engine
