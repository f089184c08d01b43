#pragma once
// A seller's results file taken for reading. The handheld may write "ClientesHH.txt"
// again at any moment, so the import first renames it, in its own folder, to a name the
// handheld never writes (".ClientesHH.txt.leyendo"), reads and copies that, and deletes
// only that, and only while it still is what was read: a new file written meanwhile stays
// for the next reading. While taken, the file is locked (flock on the file itself, which
// a killed run gives up at once), so that another import waits for it instead of reading
// it twice. A taken file that a killed run left behind is taken again, before any newer
// "ClientesHH.txt" of the folder. A file whose length is no whole number of records is
// still being written and is not taken.
#include <QString>
#include <sys/types.h>

class ResultadoTomado {
public:
    enum class Estado {
        Tomado,      // renamed to the taken name and locked
        EnSuLugar,   // the folder lets nothing be renamed (read-only): read where it is, never deleted
        Ausente,     // nothing to take (another import put it away meanwhile)
        Ocupado,     // another import held it longer than the wait
        Incompleto,  // its length is no whole number of records: still being written
        Fallido,     // the system refused (motivo says why)
    };

    ResultadoTomado() = default;
    ~ResultadoTomado();  // gives the lock up; the file stays as it is
    ResultadoTomado(const ResultadoTomado&) = delete;
    ResultadoTomado& operator=(const ResultadoTomado&) = delete;

    // The taken file a killed run left in this folder, or empty.
    static QString dejadoEn(const QString& carpeta);
    // The name a results file has while it is read.
    static QString nombreTomado(const QString& nombre);

    // Takes the file at ruta (a results file or a taken one left behind), waiting up to
    // esperaMs for another import that holds it.
    Estado tomar(const QString& ruta, int esperaMs);
    const QString& motivo() const { return m_motivo; }
    // The file to read and copy, and the name its copy in "TESTIGO" takes.
    const QString& ruta() const { return m_ruta; }
    const QString& nombre() const { return m_nombre; }
    qint64 tamano() const { return m_tamano; }
    bool renombrado() const { return m_renombrado; }

    // Deletes the taken file when it still has the size and modification time it had when
    // it was taken; false (motivo says why) when it changed or cannot be deleted.
    bool borrar();
    bool cambiado() const { return m_cambiado; }  // borrar() found it changed
    // Gives a file that stays its name back, when no new file took it meanwhile; else it
    // keeps the taken name and the next import reads it first. The lock is given up.
    void devolver();

    // Test builds: called at each step of the taking and putting away, with its name.
    static void (*alPaso)(const char* paso);

private:
    void soltar();
    bool mismoArchivo(const QString& ruta) const;

    int m_fd = -1;
    QString m_ruta;      // as read now
    QString m_original;  // the results file's own name, in its folder
    QString m_nombre;
    bool m_renombrado = false;
    bool m_cambiado = false;
    qint64 m_tamano = -1;
    qint64 m_modificado = -1;  // ns
    dev_t m_dispositivo = 0;
    ino_t m_nodo = 0;
    QString m_motivo;
};
