#include "ComandoConsultar.h"
#include "ComandosLote.h"
#include "ConsultaComprobantes.h"
#include "ListaOrdenadaEnDisco.h"
#include "OpcionesFiltro.h"
#include "TextosConsulta.h"
#include <QSet>
#include <QTextStream>

namespace ComandoConsultar {
namespace {
// The keys a list already holds: a voucher is listed once, as in the window. Numeric
// keys ("A" and digits, the usual case) take a number each, not a text.
class ClavesVistas {
public:
    // False when the key was already there.
    bool agregar(const QString& clave)
    {
        bool esNumero = false;
        const qint64 n = clave.mid(1).toLongLong(&esNumero);
        if (esNumero && clave.startsWith(QLatin1Char('A')) && QString::number(n) == clave.mid(1)) {
            if (m_numeros.contains(n))
                return false;
            m_numeros.insert(n);
            return true;
        }
        if (m_textos.contains(clave))
            return false;
        m_textos.insert(clave);
        return true;
    }

private:
    QSet<qint64> m_numeros;
    QSet<QString> m_textos;
};

class SalidaTexto : public DestinoConsulta {
public:
    void pendiente(const FilaComprobante& fila) override
    {
        if (m_clavesPendientes.agregar(fila.clave))
            m_pendientes.agregar(fila.celdas.value(0), linea(fila));
    }
    void entregado(const FilaComprobante& fila) override
    {
        if (m_clavesEntregados.agregar(fila.clave))
            m_entregados.agregar(fila.celdas.value(0), linea(fila));
    }
    void totales(const TotalesConsulta& t) override { m_totales = t; }

    void imprimir(QTextStream& out)
    {
        auto escribir = [&out](const QString& l) { out << l << '\n'; };
        out << TextosConsulta::Pendientes() << '\n';
        m_pendientes.volcar(escribir);
        out << TextosConsulta::Entregados() << '\n';
        m_entregados.volcar(escribir);
        const QStringList titulos = TextosConsulta::TitulosTotales();
        const QStringList valores = m_totales.textos();
        out << TextosConsulta::Totales();
        for (int i = 0; i < titulos.size(); ++i)
            out << '\t' << titulos[i] << '\t' << valores[i];
        out << '\n';
    }

private:
    static QString linea(const FilaComprobante& fila) { return fila.celdas.join(QLatin1Char('\t')); }

    ListaOrdenadaEnDisco m_pendientes;
    ListaOrdenadaEnDisco m_entregados;
    ClavesVistas m_clavesPendientes;
    ClavesVistas m_clavesEntregados;
    TotalesConsulta m_totales;
};
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!opciones.leer(args, parametros, error)) {
        err << "ruvanto consultar: " << error << '\n'
            << "uso: ruvanto consultar [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FiltrosConsulta filtros;
    if (!ComandosLote::abrirConFiltros(parametros, opciones, QStringLiteral("consultar"), err, filtros))
        return 2;
    SalidaTexto salida;
    ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), salida).ejecutar();
    salida.imprimir(out);
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoConsultar
