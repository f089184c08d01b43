/*
 * Drives each watched folder through look, measure, queue and import. revisar is reached from the
 * watcher's notices, the repeating timer and the retry timers, and records a present file's size
 * and time. After `quietud`, comprobar measures again, waits for a partial record, or appends the
 * folder to m_cola. procesarCola takes queued folders one at a time once the connection answers,
 * and importarUno runs the import and sets the folder's retry pause. Every fact about a folder
 * lives in its Carpeta entry, and each step checks m_detenido, so timers still pending after
 * detener end without effect.
 */
#include "Vigilante.h"
#include "AppError.h"
#include "DB_Dll.h"
#include "IntercambioArchivos.h"
#include "Connection.h"
#include "DefClientePalm.h"
#include "ResultadoTomado.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// The hooks get their defaults here, so a caller replaces them before iniciar. A directory notice
// is matched by comparing QDir objects rather than texts, so a path reported in another form still
// finds its folder.
Vigilante::Vigilante(const Ajustes& ajustes, QObject* parent) : QObject(parent), m_ajustes(ajustes)
{
    importar = [](const QString& vendedor) { return Novedades().CargarNovedades({vendedor}); };
    conexionLista = &Vigilante::conexionPorDefecto;
    m_pausa = m_ajustes.pausaInicial;
    connect(&m_observador, &QFileSystemWatcher::directoryChanged, this, [this](const QString& ruta) {
        for (const Carpeta& c : std::as_const(m_carpetas))
            if (QDir(c.carpeta) == QDir(ruta))
                revisar(c.carpeta);
    });
    connect(&m_observador, &QFileSystemWatcher::fileChanged, this, [this](const QString& ruta) {
        revisar(IntercambioArchivos::Carpeta(ruta));
    });
    connect(&m_repaso, &QTimer::timeout, this, &Vigilante::revisarTodo);
}

// Only an AppError from the probe leads to a close and a reopen with the connection's own string.
// The connection then counts as usable only when its state reads 1. With no connection object it
// answers false without trying.
bool Vigilante::conexionPorDefecto()
{
    DB_Dll& db = DB_Dll::instance();
    if (!db.gCnn)
        return false;
    try {
        // A statement every engine takes; it fails once the server has gone.
        db.gCnn->execute(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE 1 = 0"));
        return true;
    } catch (const AppError&) {
    }
    try {
        const QString texto = db.gCnn->connectionString();
        db.gCnn->close();
        db.gCnn->open(texto);
        return db.gCnn->state() == 1;
    } catch (const AppError&) {
        return false;
    }
}

// Folders are trimmed and blank ones left out. A folder already present keeps the seller that came
// first, so a second call adds only new folders.
void Vigilante::iniciar(const QList<Vendedores::Vendedor>& vendedores)
{
    for (const Vendedores::Vendedor& v : vendedores) {
        const QString carpeta = v.carpeta.trimmed();
        if (carpeta.isEmpty() || m_carpetas.contains(carpeta))
            continue;
        Carpeta c;
        c.vendedor = v.id;
        c.carpeta = carpeta;
        m_carpetas.insert(carpeta, c);
    }
    m_repaso.start(m_ajustes.intervalo);
    revisarTodo();
}

void Vigilante::revisarTodo()
{
    for (auto it = m_carpetas.cbegin(); it != m_carpetas.cend(); ++it)
        revisar(it.key());
}

QString Vigilante::archivoDe(const Carpeta& c)
{
    const QString dejado = ResultadoTomado::dejadoEn(c.carpeta);
    return dejado.isEmpty() ? IntercambioArchivos::ArchivoResultados(c.carpeta) : dejado;
}

// The key joins the reason, the size and the modification time. The same reason is said again only
// after the file changes: a file reported at 1,500 bytes stays quiet until it reaches, say, 1,800.
// revisar clears the key when the file is gone, so a file that comes back is reported anew.
void Vigilante::decirUnaVez(Carpeta& c, const QFileInfo& archivo, const QString& motivo)
{
    const QString estado = motivo + QLatin1Char('|') + QString::number(archivo.size()) + QLatin1Char('|')
                           + archivo.lastModified().toString(Qt::ISODateWithMs);
    if (c.avisado == estado)
        return;
    c.avisado = estado;
    emit noLeido(archivo.absoluteFilePath(), motivo);
}

// The folder's watch is renewed before the early returns, so a folder being measured or queued is
// still watched. A folder under measure or in the queue gets no second timer.
void Vigilante::revisar(const QString& carpeta)
{
    auto it = m_carpetas.find(carpeta);
    if (m_detenido || it == m_carpetas.end())
        return;
    Carpeta& c = *it;
    // A folder made after the start, or one that was away (a network share), is watched again.
    if (QFileInfo(c.carpeta).isDir() && !m_observador.directories().contains(QFileInfo(c.carpeta).absoluteFilePath()))
        m_observador.addPath(QFileInfo(c.carpeta).absoluteFilePath());
    if (c.midiendo || m_cola.contains(carpeta))
        return;
    const QFileInfo archivo(archivoDe(c));
    // exists() follows links, so a broken link reads as absent; the isSymLink test keeps it for
    // the report below.
    if (!archivo.exists() && !archivo.isSymLink()) {
        c.tamano = -1;
        c.avisado.clear();
        return;
    }
    // A link (also a broken one), a folder or a pipe of that name is no results file.
    const QString noLegible = Novedades::motivoNoLegible(archivo.filePath());
    if (!noLegible.isEmpty()) {
        decirUnaVez(c, archivo, archivo.isSymLink() && !archivo.exists() ? noLegible + QStringLiteral(" (roto)")
                                                                         : noLegible);
        return;
    }
    if (!m_observador.files().contains(archivo.absoluteFilePath()))
        m_observador.addPath(archivo.absoluteFilePath());
    // While the file is unchanged and its pause runs, it is skipped; the retry timer calls revisar
    // again. Suppose it stayed at 1,200 bytes: a look finding 1,200 bytes and the same time waits,
    // but one finding 2,400 bytes measures at once.
    if (archivo.size() == c.tamanoFallido && archivo.lastModified() == c.modificadoFallido
        && QDateTime::currentDateTimeUtc() < c.reintento)
        return;  // its pause brings it back
    c.tamano = archivo.size();
    c.modificado = archivo.lastModified();
    c.midiendo = true;
    QTimer::singleShot(m_ajustes.quietud, this, [this, carpeta] { comprobar(carpeta); });
    emit midiendo(archivo.absoluteFilePath());
}

void Vigilante::comprobar(const QString& carpeta)
{
    Carpeta& c = m_carpetas[carpeta];
    c.midiendo = false;
    if (m_detenido)
        return;
    const QFileInfo archivo(archivoDe(c));
    if (!archivo.exists()) {
        c.tamano = -1;
        return;
    }
    if (archivo.size() != c.tamano || archivo.lastModified() != c.modificado) {
        revisar(carpeta);  // still growing: measured again
        return;
    }
    // Quiet but ending inside a record: the writer has stopped mid-way; its rest is waited for.
    if (archivo.size() % ClientePalm::Largo != 0) {
        decirUnaVez(c, archivo,
                    QStringLiteral("se está escribiendo todavía (%1 bytes, no un número entero de registros de %2)")
                        .arg(archivo.size())
                        .arg(ClientePalm::Largo));
        c.midiendo = true;
        QTimer::singleShot(m_ajustes.quietud, this, [this, carpeta] { comprobar(carpeta); });
        return;
    }
    m_cola.append(carpeta);
    procesarCola();
}

// With an import running or a connection pause pending it returns at once, so only one loop takes
// from the queue.
void Vigilante::procesarCola()
{
    if (m_importando || m_esperandoConexion)
        return;
    while (!m_cola.isEmpty() && !m_detenido) {
        if (finPedido && finPedido()) {
            detener();
            return;
        }
        // The signal carries the pause about to be waited. With the defaults the waits are 1,000,
        // 2,000, 4,000 … 32,000, then 60,000 ms each, until a usable connection resets the pause.
        if (!conexionLista()) {
            m_esperandoConexion = true;
            const int pausa = m_pausa;
            m_pausa = std::min(m_pausa * 2, m_ajustes.pausaMaxima);
            emit sinConexion(pausa);
            QTimer::singleShot(pausa, this, [this] {
                m_esperandoConexion = false;
                procesarCola();
            });
            return;
        }
        m_pausa = m_ajustes.pausaInicial;
        Carpeta& c = m_carpetas[m_cola.takeFirst()];
        importarUno(c);
    }
    if (m_detenido)
        terminar();
}

// m_importando brackets the import, so detener defers the end. guardado means no record was kept.
// The file is read after the import, to record it as it stayed.
void Vigilante::importarUno(Carpeta& c)
{
    m_importando = true;
    const Novedades::Resumen r = importar(c.vendedor);
    m_importando = false;
    const QFileInfo archivo(archivoDe(c));
    const bool guardado = r.conservados == 0;
    c.tamano = -1;
    if (guardado) {
        c.tamanoFallido = -1;
        c.modificadoFallido = QDateTime();
        c.pausaFallo = 0;
        c.reintento = QDateTime();
    } else {
        // A file that stays is tried again after its own pause, growing with each failed
        // try (a full disk, a server away), and at once when it changes.
        c.tamanoFallido = archivo.size();
        c.modificadoFallido = archivo.lastModified();
        // With the defaults, failures in a row wait 5,000, 10,000 … 320,000, then 600,000 ms.
        c.pausaFallo = c.pausaFallo == 0 ? m_ajustes.reintentoInicial
                                         : std::min(c.pausaFallo * 2, m_ajustes.reintentoMaximo);
        c.reintento = QDateTime::currentDateTimeUtc().addMSecs(c.pausaFallo);
        const QString carpeta = c.carpeta;
        QTimer::singleShot(c.pausaFallo, this, [this, carpeta] { revisar(carpeta); });
        emit reintentoEn(archivo.absoluteFilePath(), c.pausaFallo);
    }
    emit importado(c.vendedor, r, guardado);
}

void Vigilante::detener()
{
    m_detenido = true;
    m_repaso.stop();
    // During an import the end comes when it returns (procesarCola).
    if (!m_importando)
        terminar();
}

// m_terminado makes the end happen once, whether reached from detener or procesarCola.
void Vigilante::terminar()
{
    if (m_terminado)
        return;
    m_terminado = true;
    m_cola.clear();
    m_carpetas.clear();
    if (!m_observador.files().isEmpty())
        m_observador.removePaths(m_observador.files());
    if (!m_observador.directories().isEmpty())
        m_observador.removePaths(m_observador.directories());
    emit terminado();
}
