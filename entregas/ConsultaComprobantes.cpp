#include "ConsultaComprobantes.h"
#include "AnticipoPendientes.h"
#include "DB_Dll.h"
#include "EscritorIntercambio.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Progreso.h"
#include "Prompts.h"
#include "Recordset.h"
#include "TransaccionPasada.h"
#include "Utiles.h"
#include <memory>
#include <optional>

using Comprobante::texto;

struct ConsultaComprobantes::Corrida {
    ConsultaComprobantes& c;
    Pasos pasos;
    TotalesConsulta totales;
    Recordset rs;
    std::optional<TransaccionPasada> transaccion;
    AnticipoPendientes anticipo;
    AnticipoPendientes anticipoEntregados{AnticipoPendientes::Pasada::Entregados};
    bool terminada = false;

    explicit Corrida(ConsultaComprobantes& consulta)
        : c(consulta), pasos([](const AppError& e) {
              Progreso::CerrarProgreso();
              return Utiles::MostrarError(e, -1, QStringLiteral("Cargar Clientes"));
          }), anticipo(consulta.m_escritor ? AnticipoPendientes::Pasada::Generacion : AnticipoPendientes::Pasada::Pendientes)
    {
    }

    // However the run ends, exchange files not put in place are dropped (a run cut
    // short installs no short pair) and the progress display is closed.
    ~Corrida()
    {
        Pasos omitir = Pasos::omitir();
        omitir([this] { c.m_destino.mostrarHastaAhora(); });
        if (c.m_escritor)
            omitir([this] { c.m_escritor->abandonar(); });
        omitir([this] { rs.close(); });
        omitir([this] { transaccion.reset(); });
        omitir([] { Progreso::CerrarProgreso(); });
    }

    bool paso(const std::function<void()>& accion)
    {
        if (terminada)
            return false;
        if (!pasos(accion))
            terminada = true;
        return !terminada;
    }

    bool ejecutar()
    {
        const bool generando = c.m_escritor != nullptr;
        if (!generando && !paso([this] { c.m_destino.vaciar(); }))
            return false;
        if (c.leerFiltros && !paso([this] { c.m_filtros = c.leerFiltros(); }))
            return false;

        if (!pasada(c.m_filtros.sentenciaPendientes(c.m_tabla), [this] { return filaPendiente(); }))
            return false;
        if (!generando) {
            if (!pasada(c.m_filtros.sentenciaEntregados(c.m_tabla), [this] {
                    Pasos::omitir()([this] { anticipoEntregados.antesDeFila(rs); });
                    return paso([this] { c.m_destino.entregado(Comprobante::filaEntregada(rs)); });
                }))
                return false;
            if (!paso([this] { c.m_destino.ordenar(); }))
                return false;
        }
        if (!paso([] { Progreso::CerrarProgreso(); }))
            return false;
        if (generando && !paso([this] { c.m_escritor->cerrar(); }))
            return false;
        if (!paso([this] {
                if (ModGlobal::Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty())
                    totales.usarBultosDeLineas();
            }))
            return false;
        return paso([this] { c.m_destino.totales(totales); });
    }

    // One pass: opens the statement inside one transaction and walks its rows.
    bool pasada(const QString& sentencia, const std::function<bool()>& fila)
    {
        if (!paso([this] { transaccion.emplace(); }))
            return false;
        if (!paso([] { Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes Pendientes..."), true); }))
            return false;
        QString sql = sentencia;
        // The pass walks its rows once: they need not all be in memory at once.
        rs.setPorFilas(true);
        if (!paso([&] { DB_Dll::instance().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); }))
            return false;
        if (!paso([] { Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes "), true); }))
            return false;
        if (!recorrer(fila))
            return false;
        return paso([this] {
            rs.close();
            transaccion.reset();
        });
    }

    // Walks the rows of the open result set; false when the run ended on the way.
    bool recorrer(const std::function<bool()>& fila)
    {
        bool hayFilas = false;
        if (!paso([&] { hayFilas = !(rs.bof() && rs.eof()); }))
            return false;
        if (!hayFilas)
            return true;
        if (!paso([this] { rs.moveFirst(); }))
            return false;
        for (;;) {
            // An ignored failure of the end test or of the move ends the walk rather
            // than repeating a row for ever.
            bool fin = true;
            if (!paso([&] { fin = rs.eof(); }))
                return false;
            if (fin)
                return true;
            if (!fila() || !pasoProgreso())
                return false;
            bool movido = false;
            if (!paso([&] {
                    rs.moveNext();
                    movido = true;
                }))
                return false;
            if (!movido)
                return true;
        }
    }

    bool filaPendiente()
    {
        // Only the wait is saved: a batch that cannot be sent ahead leaves each read to run
        // and, failing, to be reported where it is made.
        Pasos::omitir()([this] { anticipo.antesDeFila(rs); });
        if (!paso([this] { totales.agregar(rs); }))
            return false;
        QString vendedor;
        QString detalle;
        if (!paso([&] {
                vendedor = texto(rs, QStringLiteral("IdVendedor")).trimmed();
                detalle = IntercambioArchivos::NombreArchivoDet(vendedor);
            }))
            return false;
        long bultos = 0;
        if (!paso([&] {
                bultos = Comprobante::TotalBultos(texto(rs, QStringLiteral("Tc")), texto(rs, QStringLiteral("IdComprobante")));
                totales.agregarBultosLineas(bultos);
            }))
            return false;
        if (c.m_escritor)
            return paso([&] { c.m_escritor->escribir(rs, vendedor, bultos, detalle); });
        return paso([&] { c.m_destino.pendiente(Comprobante::fila(rs, bultos)); });
    }

    // The progress step with its cancel request; false when the user confirmed it.
    bool pasoProgreso()
    {
        bool pidio = false;
        if (!paso([&] {
                bool cancelar = false;
                pidio = Progreso::AvanzarProgreso(cancelar, texto(rs, QStringLiteral("Nombre")), texto(rs, QStringLiteral("IdComprobante")),
                                                  Utiles::TextoEstado());
            }))
            return false;
        if (!pidio)
            return true;
        // The user decides on what has been loaded so far.
        c.m_destino.mostrarHastaAhora();
        bool seguir = true;
        if (!paso([&] {
                Progreso::CerrarProgreso();
                const int respuesta = Prompts::MsgBox(QStringLiteral("Proceso Cancelado por el usuario"),
                                                      Vb::YesNo + Vb::Information, QStringLiteral("Atención"));
                seguir = respuesta != Vb::Yes;
                if (seguir)
                    Progreso::MostrarProgreso(QStringLiteral("Cargando Comprobantes Pendintes de Facturar"), true);
            }))
            return false;
        terminada = !seguir;
        return seguir;
    }
};

ConsultaComprobantes::ConsultaComprobantes(const FiltrosConsulta& filtros, const QString& tabla,
                                           DestinoConsulta& destino, EscritorIntercambio* escritor)
    : m_filtros(filtros), m_tabla(tabla), m_destino(destino), m_escritor(escritor)
{
}

bool ConsultaComprobantes::ejecutar()
{
    Corrida corrida(*this);
    return corrida.ejecutar();
}
