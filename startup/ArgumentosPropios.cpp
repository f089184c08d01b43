#include "ArgumentosPropios.h"
#include <cstring>

namespace ModGlobal {
QByteArray SinClave(const QByteArray& argumento)
{
    // The start-up reads "@Password" wherever it stands, in any case, up to the next ";".
    static const QByteArray nombre("@password");
    QByteArray resultado;
    const QByteArray minusculas = argumento.toLower();
    qsizetype desde = 0;
    for (;;) {
        const qsizetype inicio = minusculas.indexOf(nombre, desde);
        if (inicio < 0)
            break;
        qsizetype valor = inicio + nombre.size();
        if (valor < argumento.size() && argumento.at(valor) == '=')
            ++valor;
        const qsizetype fin = argumento.indexOf(';', valor);
        resultado += argumento.mid(desde, valor - desde);
        desde = fin < 0 ? argumento.size() : fin;
    }
    return resultado + argumento.mid(desde);
}

ArgumentosPropios::ArgumentosPropios(int argc, char** argv) : m_argc(argc)
{
    m_copias.reserve(argc);
    for (int i = 0; i < argc; ++i)
        m_copias.emplace_back(argv[i]);
    for (QByteArray& copia : m_copias)
        m_punteros.push_back(copia.data());
    m_punteros.push_back(nullptr);
    for (int i = 0; i < argc; ++i) {
        const QByteArray limpio = SinClave(m_copias[i]);
        if (limpio.size() == m_copias[i].size())
            continue;
        // Shorter than what it replaces: the rest of the argument becomes zero bytes.
        std::memset(argv[i], 0, m_copias[i].size());
        std::memcpy(argv[i], limpio.constData(), limpio.size());
    }
}
}  // namespace ModGlobal
