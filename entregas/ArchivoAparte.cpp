#include "ArchivoAparte.h"
#include "AppError.h"
#include "EnDisco.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

ArchivoAparte::~ArchivoAparte()
{
    descartar();
}

QString ArchivoAparte::nombreAparte(const QString& final)
{
    const QFileInfo info(final);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".nuevo");
}

void ArchivoAparte::fallar(long numero, const QString& motivo) const
{
    throw AppError::ejecucion(numero, m_final, motivo);
}

void ArchivoAparte::abrir(const QString& final, int largo, bool conservar)
{
    descartar();
    m_final = final;
    m_largo = largo;
    const QFileInfo info(final);
    if (final.isEmpty() || info.isDir() || (info.exists() && !info.isFile()))
        fallar(ErrNum::PathFileAccess);
    if (!info.absoluteDir().exists())
        fallar(ErrNum::PathNotFound);
    m_archivo.setFileName(nombreAparte(final));
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fallar(ErrNum::PermissionDenied, m_archivo.errorString());
    if (conservar && info.isFile()) {
        QFile viejo(final);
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
        fallar(ErrNum::BadFileName);
    QByteArray datos = registro.left(m_largo);
    datos.append(QByteArray(m_largo - datos.size(), ' '));
    if (m_archivo.write(datos) != datos.size())
        fallar(ErrNum::DeviceIO, m_archivo.errorString());
}

void ArchivoAparte::asentar()
{
    if (!m_archivo.isOpen())
        return;
    QString motivo;
    if (!m_archivo.flush() || !EnDisco::asentar(m_archivo.fileName(), motivo)) {
        motivo = motivo.isEmpty() ? m_archivo.errorString() : motivo;
        descartar();
        fallar(ErrNum::DeviceIO, motivo);
    }
}

void ArchivoAparte::quitarFinal()
{
    if (!m_archivo.isOpen())
        return;
    if (::unlink(QFile::encodeName(m_final).constData()) != 0 && errno != ENOENT)
        fallar(ErrNum::PermissionDenied, qt_error_string(errno));
}

void ArchivoAparte::colocar()
{
    if (!m_archivo.isOpen())
        return;
    asentar();
    QString motivo;
    m_archivo.close();
    // rename() replaces the final file in one step, which QFile::rename does not.
    if (std::rename(QFile::encodeName(m_archivo.fileName()).constData(), QFile::encodeName(m_final).constData()) != 0) {
        motivo = qt_error_string(errno);
        QFile::remove(m_archivo.fileName());
        fallar(ErrNum::DeviceIO, motivo);
    }
    if (!EnDisco::asentar(QFileInfo(m_final).absolutePath(), motivo))
        fallar(ErrNum::DeviceIO, motivo);
}

void ArchivoAparte::descartar()
{
    if (!m_archivo.isOpen())
        return;
    m_archivo.close();
    QFile::remove(m_archivo.fileName());
}
