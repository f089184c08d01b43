#pragma once
// A run of work tried ahead with its effects held (the import's batch of records whose
// writes wait in libpq's pipeline). While one is under way a failure anywhere is neither
// shown nor passed over: it ends the attempt, which is then undone and run again one
// statement at a time, where the failure meets its dialog as always (Pasos, Prompts).
class Tentativa {
public:
    Tentativa() { ++s_abiertas; }
    ~Tentativa() { --s_abiertas; }
    Tentativa(const Tentativa&) = delete;
    Tentativa& operator=(const Tentativa&) = delete;
    static bool activa() { return s_abiertas > 0; }

private:
    static inline int s_abiertas = 0;
};
