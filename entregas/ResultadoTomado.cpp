#include "ResultadoTomado.h"
#include "DefClientePalm.h"
#include "EnDisco.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

void (*ResultadoTomado::alPaso)(const char* paso) = nullptr;

namespace {
const QLatin1String kPrefijo(".");
const QLatin1String kSufijo(".leyendo");

void paso(const char* nombre)
{
    if (ResultadoTomado::alPaso)
        ResultadoTomado::alPaso(nombre);
}

qint64 nanos(const struct timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Renames without replacing a file of the new name. False with errno set (EEXIST when
// the name is taken); where the file system cannot refuse by itself, the name is looked at
// first.
bool renombrarSinReemplazar(const QByteArray& desde, const QByteArray& hasta)
{
    if (::renameat2(AT_FDCWD, desde.constData(), AT_FDCWD, hasta.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st;
    if (::lstat(hasta.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(desde.constData(), hasta.constData()) == 0;
}

QString textoError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
}  // namespace

ResultadoTomado::~ResultadoTomado() { soltar(); }

void ResultadoTomado::soltar()
{
    if (m_fd >= 0)
        ::close(m_fd);  // gives the lock up
    m_fd = -1;
}

QString ResultadoTomado::nombreTomado(const QString& nombre)
{
    return kPrefijo + nombre + kSufijo;
}

QString ResultadoTomado::dejadoEn(const QString& carpeta)
{
    const QDir dir(carpeta);
    const QString buscado = nombreTomado(QStringLiteral("ClientesHH.txt"));
    for (const QString& a : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (a.compare(buscado, Qt::CaseInsensitive) == 0)
            return dir.filePath(a);
    }
    return QString();
}

bool ResultadoTomado::mismoArchivo(const QString& ruta) const
{
    struct stat st;
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 && st.st_dev == m_dispositivo && st.st_ino == m_nodo;
}

ResultadoTomado::Estado ResultadoTomado::tomar(const QString& ruta, int esperaMs)
{
    soltar();
    m_motivo.clear();
    m_renombrado = false;
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    const bool dejado = info.fileName().startsWith(kPrefijo) && info.fileName().endsWith(kSufijo, Qt::CaseInsensitive);
    m_nombre = dejado ? info.fileName().mid(kPrefijo.size(), info.fileName().size() - kPrefijo.size() - kSufijo.size())
                      : info.fileName();
    m_original = carpeta + QLatin1Char('/') + m_nombre;
    m_ruta = info.absoluteFilePath();

    const QByteArray nativo = QFile::encodeName(m_ruta);
    // Never blocks on a pipe, never follows a link: only a regular file is a results file.
    m_fd = ::open(nativo.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            return Estado::Ausente;
        m_motivo = textoError(errno);
        return Estado::Fallido;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_motivo = QStringLiteral("no es un archivo común");
        soltar();
        return Estado::Fallido;
    }
    m_dispositivo = st.st_dev;
    m_nodo = st.st_ino;

    // Another import reading it holds the lock until it has put it away or given it back.
    QElapsedTimer reloj;
    reloj.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;  // a file system without locks: the rename below still decides
        if (reloj.elapsed() >= esperaMs) {
            m_motivo = QStringLiteral("otra lectura lo tiene tomado");
            soltar();
            return Estado::Ocupado;
        }
        QThread::msleep(20);
    }
    // Once the lock is ours the name may lead elsewhere: the other import put it away.
    if (!mismoArchivo(m_ruta) || ::fstat(m_fd, &st) != 0) {
        soltar();
        return Estado::Ausente;
    }
    m_tamano = st.st_size;
    m_modificado = nanos(st.st_mtim);
    if (m_tamano % ClientePalm::Largo != 0) {
        m_motivo = QStringLiteral("se está escribiendo todavía (%1 bytes, no un número entero de registros de %2)")
                       .arg(m_tamano)
                       .arg(ClientePalm::Largo);
        if (dejado) {
            m_renombrado = true;
            devolver();  // the writer's rest then lands under the name it wrote
        } else {
            soltar();
        }
        return Estado::Incompleto;
    }
    if (dejado) {
        m_renombrado = true;
        return Estado::Tomado;
    }

    paso("tomar");
    const QString tomado = carpeta + QLatin1Char('/') + nombreTomado(m_nombre);
    if (!renombrarSinReemplazar(nativo, QFile::encodeName(tomado))) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            return Estado::EnSuLugar;  // read as it is; the lock is kept while it is read
        soltar();
        if (error == EEXIST)
            return Estado::Ausente;  // a taken file came first: it is read first, this one waits
        m_motivo = QStringLiteral("no se pudo apartar para leerlo: ") + textoError(error);
        return Estado::Fallido;
    }
    m_ruta = tomado;
    m_renombrado = true;
    paso("tomado");
    // Written between the look and the rename: the rest arrives in the taken file.
    if (::fstat(m_fd, &st) == 0 && (st.st_size != m_tamano || nanos(st.st_mtim) != m_modificado)) {
        m_motivo = QStringLiteral("se está escribiendo todavía");
        devolver();
        return Estado::Incompleto;
    }
    return Estado::Tomado;
}

bool ResultadoTomado::borrar()
{
    if (m_fd < 0 || !m_renombrado) {
        m_motivo = QStringLiteral("la carpeta no deja moverlo ni borrarlo");
        return false;
    }
    paso("borrar");
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || st.st_size != m_tamano || nanos(st.st_mtim) != m_modificado
        || !mismoArchivo(m_ruta)) {
        m_motivo = QStringLiteral("cambió después de leerse");
        m_cambiado = true;
        return false;
    }
    paso("comprobado");
    if (::unlink(QFile::encodeName(m_ruta).constData()) != 0) {
        m_motivo = textoError(errno);
        return false;
    }
    paso("borrado");
    soltar();
    QString error;
    if (!EnDisco::asentar(QFileInfo(m_ruta).absolutePath(), error))
        m_motivo = error;  // deleted; only its removal may not have reached the disk
    return true;
}

void ResultadoTomado::devolver()
{
    if (m_fd >= 0 && m_renombrado && m_ruta != m_original && mismoArchivo(m_ruta)) {
        paso("devolver");
        if (renombrarSinReemplazar(QFile::encodeName(m_ruta), QFile::encodeName(m_original)))
            m_ruta = m_original;
    }
    soltar();
}
