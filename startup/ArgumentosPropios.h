#pragma once
// The program's arguments copied aside, and the @Password value blanked out of the process's own
// argument memory, the memory that ps and /proc/PID/cmdline show for the whole run.
#include <QByteArray>
#include <vector>

namespace ModGlobal {
// One argument with every "@Password ...;" value taken out (the name and its ";" stay).
QByteArray SinClave(const QByteArray& argumento);

class ArgumentosPropios {
public:
    // Copies argv, then overwrites each argument that holds a password in place.
    ArgumentosPropios(int argc, char** argv);
    ArgumentosPropios(const ArgumentosPropios&) = delete;
    ArgumentosPropios& operator=(const ArgumentosPropios&) = delete;
    int& argc() { return m_argc; }
    char** argv() { return m_punteros.data(); }

private:
    std::vector<QByteArray> m_copias;
    std::vector<char*> m_punteros;
    int m_argc;
};
}  // namespace ModGlobal
