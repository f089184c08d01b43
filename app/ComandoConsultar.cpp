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
#include "AppError.h"
#include <QFileDevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTextStream>
#include <csignal>
#include <optional>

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
    void ordenar() override { m_destino.ordenar(); }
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

// Writes to the command's output and says whether it is still taking them: a full disk
// or a reader gone makes the stream fail, and the rest is not even formatted.
class Salida {
public:
    explicit Salida(QTextStream& out) : m_out(out) {}
    bool escribir(const QString& texto)
    {
        m_out << texto;
        return m_out.status() == QTextStream::Ok;
    }
    // Everything written reached the output.
    bool terminar()
    {
        m_out.flush();
        return m_out.status() == QTextStream::Ok;
    }

private:
    QTextStream& m_out;
};

// Both lists, each on disk in the order the window shows it, and the totals. Nothing is
// printed until the run has reached its end: its last step prepares the totals' lines,
// and a run that did not get there prints no document.
class Listas : public DestinoConsulta {
public:
    explicit Listas(Formato formato) : m_formato(formato) {}

    void pendiente(const FilaComprobante& fila) override { m_pendientes.agregar(fila.celdas.value(0), linea(fila)); }
    void entregado(const FilaComprobante& fila) override { m_entregados.agregar(fila.celdas.value(0), linea(fila)); }
    // Every row is on disk before the query counts as done.
    void ordenar() override
    {
        m_pendientes.terminar();
        m_entregados.terminar();
    }
    // The totals as this form writes them; formatting the amount may fail (a bad setting of
    // the decimals), and then, as in the window, there are no totals to show.
    void totales(const TotalesConsulta& t) override
    {
        switch (m_formato) {
        case Formato::Texto: {
            const QStringList titulos = TextosConsulta::TitulosTotales();
            const QStringList valores = t.textos();
            QString linea = TextosConsulta::Totales();
            for (int i = 0; i < titulos.size(); ++i)
                linea += QLatin1Char('\t') + titulos[i] + QLatin1Char('\t') + valores[i];
            m_cierre = linea + QLatin1Char('\n');
            break;
        }
        case Formato::Csv: {
            QJsonObject totales = SalidaDatos::objetoTotales(t);
            totales.insert(QStringLiteral("lista"), QStringLiteral("totales"));
            m_cierre = SalidaDatos::registroCsv(totales, columnasCsv());
            break;
        }
        case Formato::Json:
            m_cierre = QStringLiteral(",\"totales\":") + compacto(SalidaDatos::objetoTotales(t)) + QStringLiteral("}\n");
            break;
        }
    }

    // The run reached its end with its totals.
    bool completa() const { return m_cierre.has_value(); }

    // False when the output stopped taking what is written.
    bool imprimir(Salida& out)
    {
        switch (m_formato) {
        case Formato::Texto:
            return imprimirTexto(out);
        case Formato::Csv:
            return imprimirCsv(out);
        case Formato::Json:
            return imprimirJson(out);
        }
        return false;
    }

private:
    // A row as it waits on disk: the list's cells for text, else its values as one line of JSON.
    QString linea(const FilaComprobante& fila) const
    {
        return m_formato == Formato::Texto ? fila.celdas.join(QLatin1Char('\t')) : compacto(SalidaDatos::objetoFila(fila));
    }

    bool imprimirTexto(Salida& out)
    {
        auto escribir = [&out](const QString& l) { return out.escribir(l + QLatin1Char('\n')); };
        return escribir(TextosConsulta::Pendientes()) && m_pendientes.volcar(escribir)
            && escribir(TextosConsulta::Entregados()) && m_entregados.volcar(escribir) && out.escribir(*m_cierre);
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

    bool imprimirCsv(Salida& out)
    {
        const QStringList columnas = columnasCsv();
        auto lista = [&](ListaOrdenadaEnDisco& filas, const QString& nombre) {
            return filas.volcar([&](const QString& l) {
                QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
                o.insert(QStringLiteral("lista"), nombre);
                o.insert(QStringLiteral("comprobantes"), 1);
                return out.escribir(SalidaDatos::registroCsv(o, columnas));
            });
        };
        return out.escribir(columnas.join(QLatin1Char(',')) + QLatin1String("\r\n"))
            && lista(m_pendientes, QStringLiteral("pendiente")) && lista(m_entregados, QStringLiteral("entregado"))
            && out.escribir(*m_cierre);
    }

    bool imprimirJson(Salida& out)
    {
        auto lista = [&out](ListaOrdenadaEnDisco& filas) {
            bool primera = true;
            return out.escribir(QStringLiteral("[")) && filas.volcar([&](const QString& l) {
                       const bool escrita = out.escribir(primera ? l : QLatin1Char(',') + l);
                       primera = false;
                       return escrita;
                   }) && out.escribir(QStringLiteral("]"));
        };
        return out.escribir(QStringLiteral("{\"pendientes\":")) && lista(m_pendientes)
            && out.escribir(QStringLiteral(",\"entregados\":")) && lista(m_entregados) && out.escribir(*m_cierre);
    }

    Formato m_formato;
    ListaOrdenadaEnDisco m_pendientes;
    ListaOrdenadaEnDisco m_entregados;
    std::optional<QString> m_cierre;  // what follows the lists; set by the run's last step
};

// The summary of the pending work, written whole by the run's last step (one line per
// seller: it is small), so that a run that did not end prints nothing.
class Resumen : public DestinoConsulta {
public:
    Resumen(Formato formato, const QDate& hoy) : m_formato(formato), m_pendientes(hoy) {}

    void pendiente(const FilaComprobante& fila) override { m_pendientes.agregar(fila); }
    void entregado(const FilaComprobante&) override {}
    void totales(const TotalesConsulta&) override { m_documento = documento(); }

    const std::optional<QString>& listo() const { return m_documento; }

private:
    QString documento() const;

    Formato m_formato;
    ResumenPendientes m_pendientes;
    std::optional<QString> m_documento;
};

QString Resumen::documento() const
{
    const QList<ResumenPendientes::Linea> lineas = m_pendientes.vendedores();
    QString texto;
    QTextStream out(&texto);
    switch (m_formato) {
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
        escribir(QStringLiteral("Total"), m_pendientes.total());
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
        QJsonObject total = SalidaDatos::objetoResumen(m_pendientes.total());
        total.remove(QStringLiteral("vendedor"));
        out << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("vendedores"), vendedores},
                                                           {QStringLiteral("total"), total}})
                                     .toJson(QJsonDocument::Compact))
            << '\n';
        break;
    }
    }
    out.flush();
    return texto;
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

// Runs the query and prints its document only when the run reached its end; the status.
int consultar(const FiltrosConsulta& filtros, Formato formato, bool resumen, QTextStream& out, QTextStream& err)
{
    auto sinDocumento = [&err] {
        err << "ruvanto consultar: la consulta no terminó; no se escribe ningún resultado" << Qt::endl;
        return 1;
    };
    Salida salida(out);
    bool escrito = false;
    try {
        if (resumen) {
            Resumen destino(formato, ModGlobal::ahora().date());
            SinRepetir unaVez(destino);
            if (!ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), unaVez).ejecutar() || !destino.listo())
                return sinDocumento();
            escrito = salida.escribir(*destino.listo());
        } else {
            Listas listas(formato);
            SinRepetir unaVez(listas);
            if (!ConsultaComprobantes(filtros, QStringLiteral("V_MV_CPTE"), unaVez).ejecutar() || !listas.completa())
                return sinDocumento();
            escrito = listas.imprimir(salida);
        }
    } catch (const AppError& e) {
        // Reading the lists back: what was printed so far lacks its end, and says so by that.
        salida.terminar();
        err << "ruvanto consultar: " << e.description << "; la salida quedó incompleta" << Qt::endl;
        return 1;
    }
    if (!salida.terminar() || !escrito) {
        QString motivo;
        if (auto* archivo = qobject_cast<QFileDevice*>(out.device()))
            motivo = QStringLiteral(": ") + archivo->errorString();
        err << "ruvanto consultar: no se pudo escribir la salida" << motivo << "; quedó incompleta" << Qt::endl;
        return 1;
    }
    return ComandosLote::estadoFinal();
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
    // A write that does not fit (a file size limit) or a reader that went away is a failing
    // write to report, not a signal that ends the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    const int estado = consultar(filtros, formato, resumen, out, err);
    ComandosLote::cerrar();
    return estado;
}
}  // namespace ComandoConsultar
