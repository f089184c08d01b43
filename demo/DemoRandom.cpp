/*
 * Keeps four 64-bit state words filled from the seed. next steps them, and below, between, unit
 * and chance all reduce its output, so every call advances the one sequence.
 */
#include "DemoRandom.h"

namespace {
quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }

quint64 splitMix(quint64& state)
{
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

DemoRandom::DemoRandom(quint64 seed)
{
    for (quint64& s : m_s)
        s = splitMix(seed);
}

quint64 DemoRandom::next()
{
    const quint64 result = rotl(m_s[1] * 5, 7) * 9;
    const quint64 t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    return result;
}

int DemoRandom::below(int n)
{
    // Rejection keeps every value equally likely, whatever n is.
    const quint64 range = static_cast<quint64>(n);
    // limit is the largest multiple of range that fits in 64 bits; draws at or above it are
    // retried, so every remainder occurs equally often.
    const quint64 limit = ~0ull - (~0ull % range);
    quint64 x;
    do
        x = next();
    while (x >= limit);
    return static_cast<int>(x % range);
}

int DemoRandom::between(int low, int high) { return low + below(high - low + 1); }

// The top 53 bits scaled by 2^-53 give a value on the double grid below 1.
double DemoRandom::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

bool DemoRandom::chance(double p) { return unit() < p; }
