#include "ComandoConsultar.h"
#include "ComandosLote.h"
#include "ConsultaComprobantes.h"
#include "ListaOrdenadaEnDisco.h"
#include "ModGlobal.h"
#include "OpcionesFiltro.h"
#include "ResumenPendientes.h"
#include "SalidaDatos.h"
#include "TextosConsulta.h"
#include "VbText.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTextStream>

namespace ComandoConsultar {
namespace {
using SalidaDatos::Formato;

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

// Hands on each voucher once per list, as the window's lists hold it.
class SinRepetir : public DestinoConsulta {
public:
    explicit SinRepetir(DestinoConsulta& destino) : m_destino(destino) {}
    void pendiente(const FilaComprobante& fila) override
    {
        if (m_pendientes.agregar(fila.clave))
            m_destino.pendiente(fila);
    }
    void entregado(const FilaComprobante& fila) override
    {
        if (m_entregados.agregar(fila.clave))
            m_destino.entregado(fila);
    }
    void totales(const TotalesConsulta& t) override { m_destino.totales(t); }

private:
    DestinoConsulta& m_destino;
    ClavesVistas m_pendientes;
    ClavesVistas m_entregados;
};

QString compacto(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Both lists, each on disk in the order the window shows it, and the totals.
class Listas : public DestinoConsulta {
public:
    explicit Listas(Formato formato) : m_formato(formato) {}

    void pendiente(const FilaComprobante& fila) override { m_pendientes.agregar(fila.celdas.value(0), linea(fila)); }
    void entregado(const FilaComprobante& fila) override { m_entregados.agregar(fila.celdas.value(0), linea(fila)); }
    void totales(const TotalesConsulta& t) override { m_totales = t; }

    void imprimir(QTextStream& out)
    {
        switch (m_formato) {
        case Formato::Texto:
            imprimirTexto(out);
            break;
        case Formato::Csv:
            imprimirCsv(out);
            break;
        case Formato::Json:
            imprimirJson(out);
            break;
        }
    }

private:
    // A row as it waits on disk: the list's cells for text, else its values as one line of JSON.
    QString linea(const FilaComprobante& fila) const
    {
        return m_formato == Formato::Texto ? fila.celdas.join(QLatin1Char('\t')) : compacto(SalidaDatos::objetoFila(fila));
    }

    void imprimirTexto(QTextStream& out)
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

    // lista, the voucher's texts, then the numbers the totals record also has.
    static QStringList columnasCsv()
    {
        QStringList columnas{QStringLiteral("lista")};
        for (const QString& c : SalidaDatos::columnasFila())
            if (!SalidaDatos::columnasTotales().contains(c))
                columnas.append(c);
        return columnas + SalidaDatos::columnasTotales();
    }

    void imprimirCsv(QTextStream& out)
    {
        const QStringList columnas = columnasCsv();
        out << columnas.join(QLatin1Char(',')) << "\r\n";
        auto lista = [&](ListaOrdenadaEnDisco& filas, const QString& nombre) {
            filas.volcar([&](const QString& l) {
                QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
                o.insert(QStringLiteral("lista"), nombre);
                o.insert(QStringLiteral("comprobantes"), 1);
                out << SalidaDatos::registroCsv(o, columnas);
            });
        };
        lista(m_pendientes, QStringLiteral("pendiente"));
        lista(m_entregados, QStringLiteral("entregado"));
        QJsonObject totales = SalidaDatos::objetoTotales(m_totales);
        totales.insert(QStringLiteral("lista"), QStringLiteral("totales"));
        out << SalidaDatos::registroCsv(totales, columnas);
    }

    void imprimirJson(QTextStream& out)
    {
        auto lista = [&out](ListaOrdenadaEnDisco& filas) {
            bool primera = true;
            out << '[';
            filas.volcar([&](const QString& l) {
                out << (primera ? "" : ",") << l;
                primera = false;
            });
            out << ']';
        };
        out << "{\"pendientes\":";
        lista(m_pendientes);
        out << ",\"entregados\":";
        lista(m_entregados);
        out << ",\"totales\":" << compacto(SalidaDatos::objetoTotales(m_totales)) << "}\n";
    }

    Formato m_formato;
    ListaOrdenadaEnDisco m_pendientes;
    ListaOrdenadaEnDisco m_entregados;
    TotalesConsulta m_totales;
};

void imprimirResumen(const ResumenPendientes& resumen, Formato formato, QTextStream& out)
{
    const QList<ResumenPendientes::Linea> lineas = resumen.vendedores();
    switch (formato) {
    case Formato::Texto: {
        const QStringList titulos = QStringList{QStringLiteral("Vendedor"), QStringLiteral("Comprobantes"),
                                                QStringLiteral("Bultos"), QStringLiteral("Kilos"),
                                                QStringLiteral("Importe")}
            + ResumenPendientes::titulosBandas();
        out << titulos.join(QLatin1Char('\t')) << '\n';
        auto escribir = [&out](const QString& vendedor, const ResumenPendientes::Linea& l) {
            out << vendedor << '\t' << l.comprobantes << '\t' << l.bultos << '\t' << VbText::number(l.kilos) << '\t'
                << ModGlobal::FormatoNumero(VbText::number(l.importe), -1).toString();
            for (long n : l.bandas)
                out << '\t' << n;
            out << '\n';
        };
        for (const ResumenPendientes::Linea& l : lineas)
            escribir(l.vendedor, l);
        escribir(QStringLiteral("Total"), resumen.total());
        break;
    }
    case Formato::Csv: {
        const QStringList columnas = SalidaDatos::columnasResumen();
        out << columnas.join(QLatin1Char(',')) << "\r\n";
        for (const ResumenPendientes::Linea& l : lineas)
            out << SalidaDatos::registroCsv(SalidaDatos::objetoResumen(l), columnas);
        break;
    }
    case Formato::Json: {
        QJsonArray vendedores;
        for (const ResumenPendientes::Linea& l : lineas)
            vendedores.append(SalidaDatos::objetoResumen(l));
        QJsonObject total = SalidaDatos::objetoResumen(resumen.total());
        total.remove(QStringLiteral("vendedor"));
        out << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("vendedores"), vendedores},
                                                           {QStringLiteral("total"), total}})
                                     .toJson(QJsonDocument::Compact))
            << '\n';
        break;
    }
    }
}

// Takes out the options only this command has; the rest are the shared filters.
bool leerPropias(const QStringList& args, Formato& formato, bool& resumen, QStringList& resto, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& palabra = args[i];
        if (palabra == QLatin1String("--resumen")) {
            resumen = true;
        } else if (palabra == QLatin1String("--formato")) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("falta el valor de --formato");
                return false;
            }
            if (!SalidaDatos::leerFormato(args[++i], formato)) {
                error = QStringLiteral("--formato es texto, csv o json, no \"%1\"").arg(args[i]);
                return false;
            }
        } else {
            resto.append(palabra);
        }
    }
    return true;
}
}  // namespace

int ejecutar(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Formato formato = Formato::Texto;
    bool resumen = false;
    QStringList filtrosYParametros;
    OpcionesFiltro opciones;
    QStringList parametros;
    QString error;
    if (!leerPropias(args, formato, resumen, filtrosYParametros, error)
        || !opciones.leer(filtrosYParametros, parametros, error)) {
        err << "ruvanto consultar: " << error << '\n'
            << "uso: ruvanto consultar [--formato texto|csv|json] [--resumen] [filtros] [@-parámetros]\n"
            << OpcionesFiltro::uso() << Qt::endl;
        return 2;
    }
    FiltrosConsulta filtros;
    if (!ComandosLote::abrirConFiltros(parametros, opciones, QStringLiteral("consultar"), err, filtros))
        return 2;
    if (resumen) {
        ResumenPendientes pendientes(ModGlobal::ahora().date());
        SinRepetir destino(pendientes);
        ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), destino).ejecutar();
        imprimirResumen(pendientes, formato, out);
    } else {
        Listas listas(formato);
        SinRepetir destino(listas);
        ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), destino).ejecutar();
        listas.imprimir(out);
    }
    out.flush();
    ComandosLote::cerrar();
    return ComandosLote::estadoFinal();
}
}  // namespace ComandoConsultar
