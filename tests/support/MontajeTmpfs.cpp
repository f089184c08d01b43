/*
 * Mounts a tmpfs of the given size, optionally read-only, on a new temporary folder, records why
 * mounting failed rather than throwing, and detaches it on destruction; llenar writes there until
 * nothing more fits.
 */
#include "MontajeTmpfs.h"
#include <QFile>
#include <cerrno>
#include <sys/mount.h>

MontajeTmpfs::MontajeTmpfs(qint64 bytes, Modo modo)
{
    const QByteArray opciones = "size=" + QByteArray::number(bytes);
    const unsigned long banderas = modo == SoloLectura ? MS_RDONLY : 0;
    if (!m_dir.isValid())
        m_error = m_dir.errorString();
    else if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", banderas, opciones.constData()) != 0)
        m_error = QStringLiteral("no se pudo montar un tmpfs (hace falta root): ") + qt_error_string(errno);
    else
        m_montado = true;
}

MontajeTmpfs::~MontajeTmpfs()
{
    // MNT_DETACH unmounts even with files still open, and it runs before the QTemporaryDir member
    // removes the folder.
    if (m_montado)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString MontajeTmpfs::path() const { return m_dir.path() + QLatin1Char('/'); }

bool MontajeTmpfs::llenar(const QString& nombre) const
{
    QFile relleno(path() + nombre);
    // Unbuffered sends each write straight to the tmpfs, so both loops stop exactly when it is
    // full.
    if (!relleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bloque(512, 'x');
    while (relleno.write(bloque) > 0) {
    }
    // The last bytes that fit: a write smaller than the block.
    while (relleno.write("x", 1) == 1) {
    }
    return relleno.size() > 0;
}
