#include "Novedades.h"
#include "DB_Dll.h"
#include "DefClientePalm.h"
#include "EnDisco.h"
#include "ErrorLog.h"
#include "FixedRecordFile.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "ProgramFolder.h"
#include "Prompts.h"
#include "Recordset.h"
#include "ResultadoTomado.h"
#include "TransaccionPasada.h"
#include "SqlText.h"
#include "SqlTrace.h"
#include "Tentativa.h"
#include "Connection.h"
#include "TextoVb.h"
#include "Utiles.h"
#include "VbText.h"
#include <algorithm>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace {
// The delivery moment a record gives: its date and time, day first, or now when they
// are blank, still the placeholders, or no valid moment. imposible: the record gave a
// date or time that is no real moment (not blank, not the placeholders).
QDateTime momentoEntrega(const Def_ClientePalm& r, bool& imposible)
{
    const QString texto = r.FechaEntrega + QLatin1Char(' ') + r.HoraEntrega;
    const QDateTime momento = TextoVb::Trim(texto).isEmpty() ? QDateTime() : VbText::parseDate(texto);
    const QString fecha = TextoVb::Trim(r.FechaEntrega);
    const QString hora = TextoVb::Trim(r.HoraEntrega);
    const bool sinFecha = (fecha.isEmpty() || fecha == QLatin1String("00/00/0000"))
                          && (hora.isEmpty() || hora == QLatin1String("00:00"));
    imposible = !momento.isValid() && !sinFecha;
    return momento.isValid() ? momento : ModGlobal::ahora();
}

// A value of the results file as it goes into a statement: no control byte (a NUL would
// end the statement's text), blanks trimmed, apostrophes doubled.
QString valor(const QString& campo)
{
    QString limpio;
    limpio.reserve(campo.size());
    for (const QChar c : campo) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            limpio.append(c);
    }
    return SqlText::quote(TextoVb::Trim(limpio));
}

// The reads a delivered record makes: its voucher, and its customer when it sent a key.
QString sentenciaComprobante(const Def_ClientePalm& r)
{
    return QStringLiteral("select * from v_mv_cpte where tc = '") + valor(r.Tc) + QStringLiteral("' and idcomprobante = '")
        + valor(r.IdComprobante) + QStringLiteral("'");
}

QString sentenciaCliente(const Def_ClientePalm& r)
{
    return QStringLiteral("Select * from ma_cuentasadic where codigo = '") + valor(ModGlobal::LimpiarTexto(r.Cuenta))
        + QStringLiteral("'");
}

bool esEntregado(const Def_ClientePalm& r)
{
    return TextoVb::Trim(r.Estado).compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

// Records tried ahead at a time through libpq's pipeline: two waits for the server each.
// A day's results file of a seller fits in one; a batch that fails runs again whole.
constexpr qint64 kLote = 500;

// A record as the handheld leaves it: a state it writes and the line end in its place.
// Only a file shorter than one record is judged by its state alone: in a longer one some
// whole record must show its line end, or a file copied as text, whose records slide by
// a byte each, would pass on the strength of its cut last record.
bool registroLegible(const QByteArray& bytes, bool sinRegistroEntero)
{
    const char estado = bytes.at(ClientePalm::Estado.offset);
    const bool estadoValido = estado == 'P' || estado == 'E' || estado == 'p' || estado == 'e' || estado == ' ';
    const bool finDeLinea = bytes.mid(ClientePalm::FinDeLinea.offset, 2) == QByteArrayLiteral("\r\n");
    return estadoValido && (finDeLinea || sinRegistroEntero);
}
}  // namespace

Novedades::Novedades() = default;
Novedades::~Novedades() = default;

QString Novedades::ArchivoNovedades(const QString& vendedor)
{
    return IntercambioArchivos::ArchivoResultados(
        IntercambioArchivos::Carpeta(IntercambioArchivos::NombreArchivo(vendedor)));
}

QString Novedades::motivoNoLegible(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (info.isSymLink())
        return QStringLiteral("es un enlace, no un archivo");
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo");
    if (!info.isFile())
        return QStringLiteral("no es un archivo común (una tubería o un dispositivo)");
    return QString();
}

bool Novedades::leerArchivo(const QString& archivo, const QString& vendedor, Pasos& paso, Resumen& resumen)
{
    FixedRecordFile resultados;
    qint64 n = 0;
    if (!paso([&] {
            resultados.openForReading(archivo, ClientePalm::Largo);
            n = resultados.nextRecord() - 1;
        }))
        return false;

    // Line ends in the wrong places (a file copied as text) or no state where the handheld
    // writes it: nothing can be read from it, and it is not moved as if it had been read.
    bool legible = n == 0;
    bool sinRegistroEntero = false;
    if (!paso([&] { sinRegistroEntero = resultados.length() < ClientePalm::Largo; }))
        return false;
    for (qint64 k = 1; k <= n && !legible; ++k) {
        if (!paso([&] { legible = registroLegible(resultados.read(k), sinRegistroEntero); }))
            return false;
    }
    if (!legible) {
        resultados.close();
        avisar(archivo, QStringLiteral("ningún registro tiene la forma que deja la Palm (%1 bytes en registros de %2)")
                            .arg(QFileInfo(archivo).size())
                            .arg(ClientePalm::Largo));
        return false;
    }

    bool aplicado = true;
    m_vendedor = TextoVb::Trim(vendedor);
    m_archivo = archivo;
    for (qint64 k = 1; k <= n;) {
        const qint64 hasta = std::min(n, k + kLote - 1);
        if (intentarLote(resultados, k, hasta, paso, resumen)) {
            if (paso.left())
                return false;
            k = hasta + 1;
            continue;
        }
        // Without the pipeline, or the batch tried ahead met a failure: one record, and one
        // statement, at a time, each failure with its dialog in its place.
        for (; k <= hasta; ++k) {
            situar(k);
            const Resumen antes = resumen;
            Registro r = aplicarRegistro(resultados, k, paso, resumen);
            while (m_repetir) {
                resumen = antes;
                r = aplicarRegistro(resultados, k, paso, resumen);
            }
            if (r == Registro::Abandonado)
                return false;
            if (r == Registro::Fallido)
                aplicado = false;
        }
    }
    m_contexto.clear();
    if (!paso([&] { resultados.close(); }))
        return false;
    return aplicado;
}

void Novedades::situar(qint64 k)
{
    m_registro = k;
    m_contexto = QStringLiteral("Vendedor %1, registro %2 de %3: ").arg(m_vendedor).arg(k).arg(QDir::toNativeSeparators(m_archivo));
}

bool Novedades::intentarLote(FixedRecordFile& resultados, qint64 desde, qint64 hasta, Pasos& paso, Resumen& resumen)
{
    DB_Dll& db = DB_Dll::instance();
    if (!m_transaccion || !db.gCnn || db.gCnn->state() != 1 || !db.gCnn->porLotes())
        return false;
    Connection& cn = *db.gCnn;
    // Every read the batch will make goes ahead, after the batch's savepoint.
    QStringList lecturas;
    try {
        for (qint64 k = desde; k <= hasta; ++k) {
            const Def_ClientePalm r = Def_ClientePalm::desde(resultados.read(k));
            if (!esEntregado(r))
                continue;
            lecturas << db.SentenciaEnviada(sentenciaComprobante(r));
            if (!ModGlobal::LimpiarTexto(r.Clave).isEmpty())
                lecturas << db.SentenciaEnviada(sentenciaCliente(r));
        }
    } catch (...) {
        return false;
    }
    if (!cn.abrirLote(lecturas))
        return false;

    const Resumen antes = resumen;
    const qsizetype registradas = db.gSentencias.size();
    m_retenidos.clear();
    SqlTrace::retener();
    bool bien = true;
    try {
        Tentativa tentativa;
        for (qint64 k = desde; k <= hasta && bien; ++k) {
            situar(k);
            bien = aplicarRegistro(resultados, k, paso, resumen) == Registro::Aplicado && !m_repetir;
        }
    } catch (...) {
        bien = false;
    }
    bien = cn.cerrarLote() && bien;
    SqlTrace::soltar(bien);
    if (!bien) {
        resumen = antes;
        db.gSentencias.resize(std::min(registradas, db.gSentencias.size()));
        m_retenidos.clear();
        if (m_transaccion)
            m_transaccion->soltarMarca();  // undone with the batch
        return false;
    }
    // The batch stands: what it held for the output and the window happens now, in its order.
    std::vector<Retenido> retenidos;
    retenidos.swap(m_retenidos);
    for (Retenido& e : retenidos) {
        if (e.entregado) {
            if (cargarList2)
                paso([&] { cargarList2(*e.entregado); });
            db.CierraRecordset(*e.entregado);
        } else {
            anunciar(e.advertencia);
        }
    }
    return true;
}

Novedades::Registro Novedades::aplicarRegistro(FixedRecordFile& resultados, qint64 k, Pasos& paso, Resumen& resumen)
{
    DB_Dll& db = DB_Dll::instance();
    // A step that fails is reported once: Retry runs it again, Ignore leaves the rest
    // of this record (its result set may be closed) and goes on with the next record.
    bool fallo = false;
    auto hacer = [&](const std::function<void()>& accion) {
        m_ignorado = false;
        if (!paso(accion))
            return false;
        fallo = m_ignorado;
        return !fallo;
    };
    m_deshecho = false;
    m_repetir = false;
    m_escrito = false;
    // The voucher counts as dated, and joins the list of those delivered, once its date
    // stands: a later failure that went back to the record's mark undid it. In a batch tried
    // ahead it joins the list once the batch stands.
    auto rsPropio = std::make_unique<Recordset>();
    Recordset& rs = *rsPropio;
    bool fechado = false;
    auto fin = [&] {
        if (fechado && !m_deshecho) {
            ++resumen.fechados;
            if (cargarList2 && Tentativa::activa())
                m_retenidos.push_back({QString(), std::move(rsPropio)});
            else if (cargarList2)
                hacer([&] { cargarList2(rs); });
        }
        if (m_transaccion)
            m_transaccion->soltarMarca();
        return paso.left() ? Registro::Abandonado : fallo ? Registro::Fallido : Registro::Aplicado;
    };

    Def_ClientePalm r;
    bool entregado = false;
    if (!hacer([&] {
            r = Def_ClientePalm::desde(resultados.read(k));
            ++resumen.registros;
            entregado = esEntregado(r);
        }))
        return fin();
    if (!entregado)
        return fin();

    QDateTime momento;
    bool imposible = false;
    if (!hacer([&] { momento = momentoEntrega(r, imposible); }))
        return fin();
    if (imposible) {
        ++resumen.fechasInvalidas;
        advertirFecha(r);
    }
    // On engines where a failed statement spoils the transaction, a failure goes back to here.
    if (!hacer([&] {
            if (m_transaccion)
                m_transaccion->marcar();
        }))
        return fin();
    QString sql = sentenciaComprobante(r);
    if (!hacer([&] { db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true); }))
        return fin();
    bool encontrado = false;
    if (!hacer([&] {
            encontrado = !rs.eof();
            if (encontrado) {
                rs.moveFirst();
                rs.setValue(QStringLiteral("FechaEntrega"), momento);
                rs.update();
                fechado = m_escrito = true;
            }
        }))
        return fin();

    QString clave;
    if (!hacer([&] { clave = ModGlobal::LimpiarTexto(r.Clave); }))
        return fin();
    if (clave.isEmpty())
        return fin();
    if (!hacer([&] { sql = sentenciaCliente(r); }))
        return fin();
    Recordset cliente;
    if (!hacer([&] { db.AbrirRecordset(sql, cliente, nullptr, 2, 3, -1, true); }))
        return fin();
    if (!hacer([&] {
            // A customer who already has a key keeps it, whatever the handheld sent.
            if (!cliente.eof() && Utiles::SinNuloTexto(cliente.value(QStringLiteral("Clave"))).isEmpty()) {
                cliente.setValue(QStringLiteral("Clave"), Utiles::CodificarClave(clave));
                cliente.update();
                m_escrito = true;
                ++resumen.claves;
            }
        }))
        return fin();
    hacer([&] { db.CierraRecordset(cliente); });
    const Registro hecho = fin();
    if (rsPropio)
        db.CierraRecordset(rs);
    return hecho;
}

void Novedades::avisar(const QString& archivo, const QString& motivo)
{
    Prompts::MsgBox(QStringLiteral("El archivo ") + QDir::toNativeSeparators(archivo) + QStringLiteral(" no se leyó: ")
                        + motivo + QStringLiteral(". Queda en su carpeta."),
                    Vb::OKOnly + Vb::Critical, QStringLiteral("Aviso al Operador"));
}

void Novedades::advertirFecha(const Def_ClientePalm& r)
{
    const QString texto = QStringLiteral("vendedor %1, registro %2: fecha de entrega imposible \"%3 %4\" (%5 %6); "
                                         "se registra el momento de la lectura")
                              .arg(m_vendedor)
                              .arg(m_registro)
                              .arg(TextoVb::Trim(r.FechaEntrega), TextoVb::Trim(r.HoraEntrega), TextoVb::Trim(r.Tc),
                                   TextoVb::Trim(r.IdComprobante));
    if (Tentativa::activa())
        m_retenidos.push_back({texto, nullptr});
    else
        anunciar(texto);
}

void Novedades::anunciar(const QString& texto)
{
    if (advertir)
        advertir(texto);
    DB_Dll& db = DB_Dll::instance();
    const QString ruta = db.ArchivoErrores().isEmpty() ? ProgramFolder::path() + QStringLiteral("BXERR.LOG")
                                                       : db.ArchivoErrores();
    // A log that cannot be written does not stop the reading; the warning was given.
    Pasos::omitir()([&] {
        ErrorLog::agregar(ruta, ErrorLog::linea(QDateTime::currentDateTime(), QStringLiteral("CargarNovedades"),
                                                QStringLiteral("Advertencia: ") + texto, 0));
    });
}

std::optional<QByteArray> Novedades::contenido(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool Novedades::guardarYBorrar(ResultadoTomado& tomado, const QString& vendedor, const std::optional<QByteArray>& leida,
                               QString& copia)
{
    const QString archivo = tomado.ruta();
    QString motivo;
    // The handheld's results exist nowhere else: the file leaves its folder only once
    // a copy with the same bytes is on the disk. The copy is read back once: compared
    // with the file there, and with what was read here.
    QByteArray copiada;
    if (!ModGlobal::GuardaTestigoVerificado(archivo, vendedor, copia, motivo, tomado.nombre(), &copiada)) {
        tomado.devolver();
        Prompts::MsgBox(QStringLiteral("No se pudo guardar en TESTIGO la copia de ") + QDir::toNativeSeparators(archivo)
                            + QStringLiteral(": ") + motivo + QStringLiteral(". El archivo queda en su carpeta."),
                        Vb::OKOnly + Vb::Critical, QStringLiteral("Aviso al Operador"));
        return false;
    }
    if (ResultadoTomado::alPaso)
        ResultadoTomado::alPaso("copiado");
    // A handheld may have written the file again since it was read: what it holds now
    // was not recorded, so it stays for the next reading.
    if (!leida || copiada != *leida || !tomado.borrar()) {
        const bool cambio = !leida || copiada != *leida || tomado.cambiado();
        const QString motivoBorrar = tomado.motivo();
        tomado.devolver();
        if (cambio) {
            Prompts::MsgBox(QStringLiteral("El archivo ") + QDir::toNativeSeparators(tomado.ruta())
                                + QStringLiteral(" cambió después de leerse (su copia quedó en ") + QDir::toNativeSeparators(copia)
                                + QStringLiteral("). Queda en su carpeta y se leerá otra vez en la próxima lectura."),
                            Vb::OKOnly + Vb::Exclamation, QStringLiteral("Aviso al Operador"));
        } else {
            Prompts::MsgBox(QStringLiteral("No se pudo borrar ") + QDir::toNativeSeparators(tomado.ruta())
                                + QStringLiteral(" después de guardar su copia en ") + QDir::toNativeSeparators(copia)
                                + QStringLiteral(" (") + motivoBorrar + QStringLiteral("). Se leerá otra vez en la próxima lectura."),
                            Vb::OKOnly + Vb::Exclamation, QStringLiteral("Aviso al Operador"));
        }
        return false;
    }
    return true;
}

Novedades::Resumen Novedades::CargarNovedades(const QStringList& vendedores)
{
    Resumen resumen;
    bool error = false;  // the current seller's file met an error
    // The files read whole wait for the commit, each taken (locked under its taken name)
    // with the content it had when it was read. perdido: the engine undid the writes
    // that held its records; it stays to be read again.
    struct Leido {
        std::unique_ptr<ResultadoTomado> tomado;
        QString vendedor;
        std::optional<QByteArray> leida;  // its bytes when it was read
        qsizetype lectura = 0;  // its entry in resumen.lecturas
        bool perdido = false;
    };
    // Each file met gets its entry, so that the summary says what became of it.
    const auto anotar = [&](const QString& vendedor, const QString& archivo, const QString& motivo = QString()) {
        Lectura l;
        l.vendedor = TextoVb::Trim(vendedor);
        l.archivo = archivo;
        l.motivo = motivo;
        resumen.lecturas.append(l);
        return resumen.lecturas.size() - 1;
    };
    std::vector<Leido> leidos;
    const auto dialogo = [&](const AppError& e) {
        error = true;
        // What was recorded stays recorded, whatever the answer; nothing is held locked
        // while the dialog waits. A failed statement first gives up its record's writes,
        // where the engine would otherwise refuse the rest of the transaction.
        Pasos::omitir()([&] {
            if (m_transaccion && m_transaccion->volverAMarca())
                m_deshecho = true;
        });
        Pasos::omitir()([&] {
            if (m_transaccion && m_transaccion->deshecha()) {
                for (Leido& l : leidos)
                    l.perdido = true;
            }
        });
        Pasos::omitir()([&] {
            if (m_transaccion)
                m_transaccion->confirmar();
        });
        AppError conContexto = e;
        conContexto.description = m_contexto + e.description;
        const int respuesta = Utiles::MostrarError(conContexto);
        m_ignorado = respuesta == Vb::Ignore;
        if (respuesta == Vb::Retry && m_deshecho && m_escrito) {
            m_repetir = true;
            m_ignorado = true;
            return static_cast<int>(Vb::Ignore);
        }
        return respuesta;
    };
    Pasos paso(dialogo);
    paso([&] {
        if (encolumnar)
            encolumnar();
    });

    // One transaction for the writes of every file, on every engine, made durable before
    // any file is put away, before any error dialog and whenever the import stops.
    struct Fin {
        std::optional<TransaccionPasada>& t;
        ~Fin() { Pasos::omitir()([this] { t.reset(); }); }
    } fin{m_transaccion};
    paso([&] { m_transaccion.emplace(TransaccionPasada::Alcance::Importacion); });

    QSet<QString> carpetas;  // each folder once: sellers who share one share its file
    for (const QString& vendedor : vendedores) {
        if (paso.left())
            break;
        error = false;
        m_contexto.clear();
        QString archivo;
        if (!paso([&] { archivo = ArchivoNovedades(vendedor); }))
            break;
        const QFileInfo info(archivo);
        const QString carpeta = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (carpeta.isEmpty() || carpetas.contains(carpeta))
            continue;
        carpetas.insert(carpeta);

        // A file a killed run had taken is older than any "ClientesHH.txt" beside it: read first.
        const QString dejado = ResultadoTomado::dejadoEn(carpeta);
        const bool hayNuevo = info.exists() || info.isSymLink();
        if (dejado.isEmpty() && !hayNuevo)
            continue;
        if (!dejado.isEmpty() && hayNuevo) {
            avisar(archivo, QStringLiteral("antes se lee el archivo que una lectura anterior dejó a medias (")
                                + QDir::toNativeSeparators(dejado) + QLatin1Char(')'));
            anotar(vendedor, archivo, QStringLiteral("se leerá después del que dejó una lectura anterior"));
            ++resumen.conservados;
        }
        if (dejado.isEmpty()) {
            // Only a file is opened: a pipe would never end, a folder or a link is no results file.
            const QString noLegible = motivoNoLegible(archivo);
            if (!noLegible.isEmpty()) {
                avisar(archivo, noLegible);
                anotar(vendedor, archivo, noLegible);
                ++resumen.conservados;
                continue;
            }
        }
        auto tomado = std::make_unique<ResultadoTomado>();
        const ResultadoTomado::Estado estado = tomado->tomar(dejado.isEmpty() ? archivo : dejado, esperaTomado);
        switch (estado) {
        case ResultadoTomado::Estado::Tomado:
        case ResultadoTomado::Estado::EnSuLugar:
            break;
        case ResultadoTomado::Estado::Ausente:
            continue;  // another import read it meanwhile
        case ResultadoTomado::Estado::Incompleto:
            ++resumen.enEscritura;
            [[fallthrough]];
        default:
            avisar(archivo, tomado->motivo());
            anotar(vendedor, dejado.isEmpty() ? archivo : dejado, tomado->motivo());
            ++resumen.conservados;
            continue;
        }
        std::optional<QByteArray> leida = contenido(tomado->ruta());  // before a record is read
        const qsizetype lectura = anotar(vendedor, dejado.isEmpty() ? archivo : dejado);
        const Resumen antes = resumen;
        const bool leido = leerArchivo(tomado->ruta(), vendedor, paso, resumen);
        Lectura& l = resumen.lecturas[lectura];
        l.registros = resumen.registros - antes.registros;
        l.fechados = resumen.fechados - antes.fechados;
        l.claves = resumen.claves - antes.claves;
        if (leido && !paso.left() && !error) {
            leidos.push_back({std::move(tomado), vendedor, std::move(leida), lectura});
        } else {
            tomado->devolver();
            l.motivo = QStringLiteral("no se leyó entero; se leerá otra vez");
            ++resumen.conservados;
        }
    }
    // Also after an Abort: the files read whole before it were recorded whole. A commit
    // that fails, or writes the engine undid, keep every file in its folder.
    bool durable = false;
    m_contexto.clear();
    Pasos alFinal(dialogo);
    alFinal([&] {
        if (m_transaccion) {
            if (m_transaccion->deshecha()) {
                for (Leido& l : leidos)
                    l.perdido = true;
            }
            m_transaccion->terminar();
        }
        durable = true;
    });
    m_transaccion.reset();
    for (Leido& l : leidos) {
        Lectura& lectura = resumen.lecturas[l.lectura];
        if (!durable || l.perdido) {
            l.tomado->devolver();
            lectura.motivo = QStringLiteral("la base no confirmó sus registros; se leerá otra vez");
            ++resumen.conservados;
        } else if (guardarYBorrar(*l.tomado, l.vendedor, l.leida, lectura.copia)) {
            ++resumen.guardados;
        } else {
            lectura.copia.clear();
            lectura.motivo = QStringLiteral("no se pudo guardar y borrar; se leerá otra vez");
            ++resumen.conservados;
        }
    }
    if (paso.left()) {
        resumen.abandonado = true;
        return resumen;
    }
    paso([&] {
        if (mostrarEntregados)
            mostrarEntregados();
    });
    resumen.abandonado = paso.left();
    return resumen;
}
