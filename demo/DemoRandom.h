#pragma once
// The demo data's own random sequence (xoshiro256** seeded through SplitMix64).
// Written out here rather than taken from <random>, whose distributions differ
// between standard libraries: one seed must give the same database everywhere.
#include <QtGlobal>

class DemoRandom {
public:
    explicit DemoRandom(quint64 seed);
    quint64 next();
    int below(int n);               // 0 .. n-1, n > 0
    int between(int low, int high); // low .. high, both included
    double unit();                  // [0, 1)
    bool chance(double p);          // true with probability p

private:
    quint64 m_s[4];
};
