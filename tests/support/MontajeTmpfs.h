#pragma once
// A small tmpfs mounted in a temporary folder for the test's lifetime: a disk that fills
// up, or one that takes no writes at all. Mounting needs root; when it fails, error says
// why and the test skips.
#include <QString>
#include <QTemporaryDir>

class MontajeTmpfs {
public:
    enum Modo { Escritura, SoloLectura };
    explicit MontajeTmpfs(qint64 bytes, Modo modo = Escritura);
    ~MontajeTmpfs();  // unmounts
    MontajeTmpfs(const MontajeTmpfs&) = delete;
    MontajeTmpfs& operator=(const MontajeTmpfs&) = delete;

    bool montado() const { return m_montado; }
    QString error() const { return m_error; }
    QString path() const;  // ends with "/"
    // Fills the disk with a file of the name until no byte more fits.
    bool llenar(const QString& nombre) const;

private:
    QTemporaryDir m_dir;
    bool m_montado = false;
    QString m_error;
};
