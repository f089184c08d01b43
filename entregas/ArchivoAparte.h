#pragma once
// An exchange file written aside and moved into place whole. The records go to a hidden
// file beside the final one (".CLIENTES.TXT.nuevo"), buffered; colocar() puts them on
// the disk and renames the file over the final name in one step (no removal first), so a
// reader of the folder finds the old file or the complete new one, never a torn record
// nor a missing file. A run that is killed leaves at most the hidden file, which the next
// run removes. A final name that is a symbolic link is written through (the link's
// target is replaced); one that is taken by a folder, a device, a pipe or a socket is
// refused.
// Failures raise AppError with the final file's path as source: 76 path not found,
// 75 path/file access (the name is taken by no regular file), 70 permission denied,
// 61 disk full, 57 a write, a sync or the move failed.
#include <QByteArray>
#include <QFile>
#include <QString>

class ArchivoAparte {
public:
    ArchivoAparte() = default;
    ~ArchivoAparte();  // an aside file still open is discarded
    ArchivoAparte(const ArchivoAparte&) = delete;
    ArchivoAparte& operator=(const ArchivoAparte&) = delete;

    // Starts the new file of `final` with records of `largo` bytes. conservar: the
    // final file's present records come first (its old file could not be removed), as
    // when records are added after the last one of a file. sufijo: the aside name's end,
    // so that two new versions of one file can wait side by side.
    void abrir(const QString& final, int largo, bool conservar, const QString& sufijo = QStringLiteral(".nuevo"));
    bool abierto() const { return m_archivo.isOpen(); }
    const QString& final() const { return m_final; }
    // The aside file while it is open.
    QString enEspera() const { return m_archivo.fileName(); }
    // Records added since abrir (those kept from the old file not counted).
    qint64 agregados() const { return m_agregados; }
    // Adds a record after the last one.
    void agregar(const QByteArray& registro);
    // Puts the new file's records on the disk, still aside; a failure discards it. Once
    // flushed, it is not flushed again until a record is added.
    void asentar();
    // The new file replaces the final one in one rename; nothing is left open.
    void colocar();
    // The new file is removed; the final one stays as it was.
    void descartar();

    // The hidden aside name of a final file.
    static QString nombreAparte(const QString& final, const QString& sufijo = QStringLiteral(".nuevo"));
    // The error number and text of a failed system call (errno), in Spanish.
    [[noreturn]] static void fallarSistema(int error, const QString& fuente);

private:
    [[noreturn]] void fallar(long numero, const QString& motivo = QString()) const;

    QFile m_archivo;
    QString m_final;   // the name as configured
    QString m_destino; // what the rename replaces: the final name, or the target of its link
    int m_largo = 0;
    qint64 m_agregados = 0;
    bool m_sinAsentar = false;  // written since the last flush (or new)
};
