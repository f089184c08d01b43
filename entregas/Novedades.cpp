#include "Novedades.h"
#include "DB_Dll.h"
#include "DefClientePalm.h"
#include "EnDisco.h"
#include "FixedRecordFile.h"
#include "IntercambioArchivos.h"
#include "ModGlobal.h"
#include "Pasos.h"
#include "Prompts.h"
#include "Recordset.h"
#include "TransaccionPasada.h"
#include "SqlText.h"
#include "TextoVb.h"
#include "Utiles.h"
#include "VbText.h"
#include <QCryptographicHash>
#include <algorithm>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {
// The delivery moment a record gives: its date and time, day first, or now when they
// are blank, still the placeholders, or no valid moment.
QDateTime momentoEntrega(const Def_ClientePalm& r)
{
    const QString texto = r.FechaEntrega + QLatin1Char(' ') + r.HoraEntrega;
    const QDateTime momento = TextoVb::Trim(texto).isEmpty() ? QDateTime() : VbText::parseDate(texto);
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
    for (qint64 k = 1; k <= n; ++k) {
        m_contexto = QStringLiteral("Vendedor %1, registro %2 de %3: ").arg(TextoVb::Trim(vendedor)).arg(k).arg(
            QDir::toNativeSeparators(archivo));
        const Registro r = aplicarRegistro(resultados, k, paso, resumen);
        if (r == Registro::Abandonado)
            return false;
        if (r == Registro::Fallido)
            aplicado = false;
    }
    m_contexto.clear();
    if (!paso([&] { resultados.close(); }))
        return false;
    return aplicado;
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
    auto fin = [&] { return paso.left() ? Registro::Abandonado : fallo ? Registro::Fallido : Registro::Aplicado; };

    Def_ClientePalm r;
    bool entregado = false;
    if (!hacer([&] {
            r = Def_ClientePalm::desde(resultados.read(k));
            ++resumen.registros;
            entregado = TextoVb::Trim(r.Estado).compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
        }))
        return fin();
    if (!entregado)
        return fin();

    QDateTime momento;
    if (!hacer([&] { momento = momentoEntrega(r); }))
        return fin();
    Recordset rs;
    QString sql = QStringLiteral("select * from v_mv_cpte where tc = '") + valor(r.Tc)
        + QStringLiteral("' and idcomprobante = '") + valor(r.IdComprobante) + QStringLiteral("'");
    if (!hacer([&] { db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true); }))
        return fin();
    bool encontrado = false;
    if (!hacer([&] {
            encontrado = !rs.eof();
            if (encontrado) {
                rs.moveFirst();
                rs.setValue(QStringLiteral("FechaEntrega"), momento);
                rs.update();
                ++resumen.fechados;
            }
        }))
        return fin();
    if (!hacer([&] {
            if (encontrado && cargarList2)
                cargarList2(rs);
        }))
        return fin();
    if (!hacer([&] { db.CierraRecordset(rs); }))
        return fin();

    QString clave;
    if (!hacer([&] { clave = ModGlobal::LimpiarTexto(r.Clave); }))
        return fin();
    if (clave.isEmpty())
        return fin();
    QString cuenta;
    if (!hacer([&] { cuenta = valor(ModGlobal::LimpiarTexto(r.Cuenta)); }))
        return fin();
    Recordset cliente;
    sql = QStringLiteral("Select * from ma_cuentasadic where codigo = '") + cuenta + QStringLiteral("'");
    if (!hacer([&] { db.AbrirRecordset(sql, cliente, nullptr, 2, 3, -1, true); }))
        return fin();
    if (!hacer([&] {
            // A customer who already has a key keeps it, whatever the handheld sent.
            if (!cliente.eof() && Utiles::SinNuloTexto(cliente.value(QStringLiteral("Clave"))).isEmpty()) {
                cliente.setValue(QStringLiteral("Clave"), Utiles::CodificarClave(clave));
                cliente.update();
                ++resumen.claves;
            }
        }))
        return fin();
    hacer([&] { db.CierraRecordset(cliente); });
    return fin();
}

void Novedades::avisar(const QString& archivo, const QString& motivo)
{
    Prompts::MsgBox(QStringLiteral("El archivo ") + QDir::toNativeSeparators(archivo) + QStringLiteral(" no se leyó: ")
                        + motivo + QStringLiteral(". Queda en su carpeta."),
                    Vb::OKOnly + Vb::Critical, QStringLiteral("Aviso al Operador"));
}

QByteArray Novedades::huella(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f) || f.error() != QFileDevice::NoError)
        return QByteArray();
    return h.result();
}

bool Novedades::guardarYBorrar(const QString& archivo, const QString& vendedor, const QByteArray& leida)
{
    QString copia;
    QString motivo;
    // The handheld's results exist nowhere else: the file leaves its folder only once
    // a copy with the same bytes is on the disk.
    if (!ModGlobal::GuardaTestigoVerificado(archivo, vendedor, copia, motivo)) {
        Prompts::MsgBox(QStringLiteral("No se pudo guardar en TESTIGO la copia de ") + QDir::toNativeSeparators(archivo)
                            + QStringLiteral(": ") + motivo + QStringLiteral(". El archivo queda en su carpeta."),
                        Vb::OKOnly + Vb::Critical, QStringLiteral("Aviso al Operador"));
        return false;
    }
    // A handheld may have written the file again since it was read: what it holds now
    // was not recorded, so it stays for the next reading.
    const QByteArray copiada = huella(copia);
    if (leida.isEmpty() || copiada != leida) {
        Prompts::MsgBox(QStringLiteral("El archivo ") + QDir::toNativeSeparators(archivo)
                            + QStringLiteral(" cambió después de leerse (su copia quedó en ") + QDir::toNativeSeparators(copia)
                            + QStringLiteral("). Queda en su carpeta y se leerá otra vez en la próxima lectura."),
                        Vb::OKOnly + Vb::Exclamation, QStringLiteral("Aviso al Operador"));
        return false;
    }
    QString error;
    if (!QFile::remove(archivo) || !EnDisco::asentar(QFileInfo(archivo).absolutePath(), error)) {
        Prompts::MsgBox(QStringLiteral("No se pudo borrar ") + QDir::toNativeSeparators(archivo)
                            + QStringLiteral(" después de guardar su copia en ") + QDir::toNativeSeparators(copia)
                            + QStringLiteral(". Se leerá otra vez en la próxima lectura."),
                        Vb::OKOnly + Vb::Exclamation, QStringLiteral("Aviso al Operador"));
        return false;
    }
    return true;
}

Novedades::Resumen Novedades::CargarNovedades(const QStringList& vendedores)
{
    Resumen resumen;
    bool error = false;  // the current seller's file met an error
    const auto dialogo = [&](const AppError& e) {
        error = true;
        // What was recorded stays recorded, whatever the answer; nothing is held locked
        // while the dialog waits.
        Pasos::omitir()([&] {
            if (m_transaccion)
                m_transaccion->confirmar();
        });
        AppError conContexto = e;
        conContexto.description = m_contexto + e.description;
        const int respuesta = Utiles::MostrarError(conContexto);
        m_ignorado = respuesta == Vb::Ignore;
        return respuesta;
    };
    Pasos paso(dialogo);
    paso([&] {
        if (encolumnar)
            encolumnar();
    });

    // One transaction for the writes of every file, made durable before any file is put
    // away, before any error dialog and whenever the import stops. The files read whole
    // wait for that, each with the content it had when it was read.
    struct Leido {
        QString archivo;
        QString canonico;
        QString vendedor;
        QByteArray huella;
    };
    QList<Leido> leidos;
    struct Fin {
        std::optional<TransaccionPasada>& t;
        ~Fin() { Pasos::omitir()([this] { t.reset(); }); }
    } fin{m_transaccion};
    paso([&] { m_transaccion.emplace(); });

    for (const QString& vendedor : vendedores) {
        if (paso.left())
            break;
        error = false;
        m_contexto.clear();
        QString archivo;
        bool existe = false;
        if (!paso([&] { archivo = ArchivoNovedades(vendedor); }))
            break;
        const QFileInfo info(archivo);
        if (!info.exists() && !info.isSymLink())
            continue;
        // Only a file is opened: a pipe would never end, a folder or a link is no results file.
        const QString noLegible = motivoNoLegible(archivo);
        if (!noLegible.isEmpty()) {
            avisar(archivo, noLegible);
            ++resumen.conservados;
            continue;
        }
        if (!paso([&] { existe = ModGlobal::ExisteArchivo(archivo); }))
            break;
        if (!existe)
            continue;
        // Sellers who share a folder share its results file: read once, as when the first
        // one put it away before the next looked.
        const QString mismo = QFileInfo(archivo).canonicalFilePath();
        if (std::any_of(leidos.cbegin(), leidos.cend(), [&](const Leido& l) { return l.canonico == mismo; }))
            continue;
        const QByteArray leida = huella(archivo);  // before a record is read
        const bool leido = leerArchivo(archivo, vendedor, paso, resumen);
        if (leido && !paso.left() && !error)
            leidos.append({archivo, mismo, vendedor, leida});
        else
            ++resumen.conservados;
    }
    // Also after an Abort: the files read whole before it were recorded whole. A commit
    // that fails keeps every file in its folder.
    bool durable = false;
    m_contexto.clear();
    Pasos alFinal(dialogo);
    alFinal([&] {
        if (m_transaccion)
            m_transaccion->terminar();
        durable = true;
    });
    m_transaccion.reset();
    for (const Leido& l : std::as_const(leidos)) {
        if (durable && guardarYBorrar(l.archivo, l.vendedor, l.huella))
            ++resumen.guardados;
        else
            ++resumen.conservados;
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
