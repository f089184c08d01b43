#include "ArchivoAparte.h"
#include "AppError.h"
#include "DestinoArchivo.h"
#include "EnDisco.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>

ArchivoAparte::~ArchivoAparte()
{
    descartar();
}

QString ArchivoAparte::nombreAparte(const QString& final, const QString& sufijo)
{
    const QFileInfo info(final);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + sufijo;
}

void ArchivoAparte::fallar(long numero, const QString& motivo) const
{
    throw AppError::ejecucion(numero, m_final, motivo);
}

void ArchivoAparte::fallarSistema(int error, const QString& fuente)
{
    long numero = ErrNum::DeviceIO;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        numero = ErrNum::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        numero = ErrNum::PermissionDenied;
        break;
    case ENOENT:
    case ENOTDIR:
        numero = ErrNum::PathNotFound;
        break;
    default:
        break;
    }
    throw AppError::ejecucion(numero, fuente, qt_error_string(error));
}

void ArchivoAparte::abrir(const QString& final, int largo, bool conservar, const QString& sufijo)
{
    descartar();
    m_final = final;
    m_largo = largo;
    m_agregados = 0;
    m_sinAsentar = true;
    if (final.isEmpty())
        fallar(ErrNum::PathFileAccess, QStringLiteral("sin nombre"));
    const QString rechazo = DestinoArchivo::rechazo(final);
    if (!rechazo.isEmpty())
        fallar(ErrNum::PathFileAccess, rechazo);
    m_destino = DestinoArchivo::resolver(final);
    const QFileInfo info(m_destino);
    if (!info.absoluteDir().exists())
        fallar(ErrNum::PathNotFound,
               QDir::toNativeSeparators(info.absolutePath()));
    m_archivo.setFileName(nombreAparte(m_destino, sufijo));
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fallar(ErrNum::PermissionDenied, m_archivo.errorString());
    if (conservar && info.isFile()) {
        QFile viejo(m_destino);
        if (!viejo.open(QIODevice::ReadOnly))
            fallar(ErrNum::PermissionDenied, viejo.errorString());
        QByteArray contenido = viejo.readAll();
        // The next record goes where a record after the last would: the length in
        // records, rounded half to even.
        const qint64 registros = static_cast<qint64>(std::nearbyint(double(contenido.size()) / largo));
        contenido.resize(registros * largo, '\0');
        if (m_archivo.write(contenido) != contenido.size())
            fallar(ErrNum::DeviceIO, m_archivo.errorString());
    }
}

void ArchivoAparte::agregar(const QByteArray& registro)
{
    if (!m_archivo.isOpen())
        fallar(ErrNum::BadFileName, QString());
    // A record of the right length, as the writers make them, goes as it is.
    QByteArray datos = registro;
    if (datos.size() != m_largo) {
        datos.truncate(m_largo);
        datos.append(QByteArray(m_largo - datos.size(), ' '));
    }
    errno = 0;
    if (m_archivo.write(datos) != datos.size()) {
        const int error = errno;
        if (error != 0)
            fallarSistema(error, m_final);
        fallar(ErrNum::DeviceIO, m_archivo.errorString());
    }
    ++m_agregados;
    m_sinAsentar = true;
}

void ArchivoAparte::asentar()
{
    // Flushed already and nothing added since: the disk holds it.
    if (!m_archivo.isOpen() || !m_sinAsentar)
        return;
    // The buffer goes out by the system's own write, so that a full disk is told apart
    // from any other failure by its error number.
    errno = 0;
    const bool vaciado = m_archivo.flush();
    const int error = errno;
    QString motivo;
    if (!vaciado) {
        descartar();
        if (error != 0)
            fallarSistema(error, m_final);
        fallar(ErrNum::DeviceIO, m_archivo.errorString());
    }
    if (!EnDisco::asentar(m_archivo.fileName(), motivo)) {
        const int errorSync = errno;
        descartar();
        fallarSistema(errorSync != 0 ? errorSync : EIO, m_final);
    }
    m_sinAsentar = false;
}

void ArchivoAparte::colocar()
{
    if (!m_archivo.isOpen())
        return;
    asentar();
    // Checked again at the last moment: what took the name meanwhile is not replaced.
    const QString rechazo = DestinoArchivo::rechazo(m_destino);
    if (!rechazo.isEmpty()) {
        descartar();
        fallar(ErrNum::PathFileAccess, rechazo);
    }
    m_archivo.close();
    // rename() replaces the final file in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(m_archivo.fileName()).constData(), QFile::encodeName(m_destino).constData()) != 0) {
        const int error = errno;
        QFile::remove(m_archivo.fileName());
        fallarSistema(error, m_final);
    }
    QString motivo;
    if (!EnDisco::asentar(QFileInfo(m_destino).absolutePath(), motivo))
        fallarSistema(errno != 0 ? errno : EIO, m_final);
}

void ArchivoAparte::descartar()
{
    if (!m_archivo.isOpen())
        return;
    m_archivo.close();
    QFile::remove(m_archivo.fileName());
}
