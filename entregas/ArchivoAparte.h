#pragma once
// An exchange file written aside and moved into place whole. The records go to a hidden
// file beside the final one (".CLIENTES.TXT.nuevo"), buffered; colocar() puts them on
// the disk and renames the file over the final name in one step, so a reader of the
// folder finds the old file or the complete new one, never a torn record. A run that is
// killed leaves at most the hidden file, which the next run writes anew.
// Failures raise AppError with the final file's path as source: 76 path not found,
// 75 path/file access (the name is taken by a folder), 70 permission denied, 57 a
// write, a sync or the move failed (a full disk).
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
    // when records are added after the last one of a file.
    void abrir(const QString& final, int largo, bool conservar);
    bool abierto() const { return m_archivo.isOpen(); }
    const QString& final() const { return m_final; }
    // Adds a record after the last one.
    void agregar(const QByteArray& registro);
    // Puts the new file's records on the disk, still aside; a failure discards it.
    void asentar();
    // The final file is removed while the new one waits aside (its old content must be
    // kept elsewhere first); nothing when no new file is open.
    void quitarFinal();
    // The new file replaces the final one; nothing is left open.
    void colocar();
    // The new file is removed; the final one stays as it was.
    void descartar();

    static QString nombreAparte(const QString& final);

private:
    [[noreturn]] void fallar(long numero, const QString& motivo = QString()) const;

    QFile m_archivo;
    QString m_final;
    int m_largo = 0;
};
