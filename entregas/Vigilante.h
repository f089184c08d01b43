#pragma once
// Watches the sellers' exchange folders and imports a seller's results file as soon as it
// has arrived whole: the folders (and the results files once they exist) are watched, and
// every `intervalo` all of them are looked at again, for network folders that send no
// notice. A file is taken as whole when it has kept the same size and modification time
// for `quietud` and its length is a whole number of records; until then it is waited for
// (and said once). A file a killed import had taken aside is imported like a new one. One
// import runs at a time; a file that stays after its import (an error, a copy that failed)
// is tried again at every look once its own pause has passed: `reintentoInicial`, doubled
// after every failed try up to `reintentoMaximo`, and at once when it changes. Before an
// import the database connection is checked, and reopened when lost, with a pause that
// doubles from `pausaInicial` up to `pausaMaxima` between attempts. A "ClientesHH.txt"
// that is no regular file (a broken link, a folder, a pipe) is reported once. detener()
// ends the watch once the import under way (if any) has finished.
#include "Novedades.h"
#include "Vendedores.h"
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class Vigilante : public QObject {
    Q_OBJECT
public:
    struct Ajustes {
        int intervalo = 30000;  // ms between two looks at every folder
        int quietud = 3000;     // ms a file must stay the same before it is read
        int pausaInicial = 1000;
        int pausaMaxima = 60000;
        int reintentoInicial = 5000;  // ms before a file that stayed is tried again
        int reintentoMaximo = 600000;
    };

    explicit Vigilante(const Ajustes& ajustes, QObject* parent = nullptr);

    // The import of one seller's results file; by default the program's import.
    std::function<Novedades::Resumen(const QString& vendedor)> importar;
    // True when the database can be used now (reopened if it was lost); by default a
    // probe statement on the shared connection and a reopen when it fails.
    std::function<bool()> conexionLista;
    // True when the watch must end; asked before every import, so that an end requested
    // during an import is honoured before the next one.
    std::function<bool()> finPedido;

    // Starts watching the folders of these sellers (the sellers with no folder are left out)
    // and looks at them at once.
    void iniciar(const QList<Vendedores::Vendedor>& vendedores);
    // Ends the watch after the import under way; terminado() follows.
    void detener();
    bool detenido() const { return m_detenido; }

    static bool conexionPorDefecto();

signals:
    // A results file was read; guardado: it went to "TESTIGO" (else it stays in its folder).
    void importado(const QString& vendedor, const Novedades::Resumen& resumen, bool guardado);
    // A file was found changed or new and is being measured (the first of the two looks).
    void midiendo(const QString& archivo);
    // The database could not be used; the next attempt comes after this pause.
    void sinConexion(int pausaMs);
    // A results file is not read now, and why (still being written, no regular file);
    // said once for each state of the file.
    void noLeido(const QString& archivo, const QString& motivo);
    // A file that stayed is tried again after this pause (ms).
    void reintentoEn(const QString& archivo, int pausaMs);
    void terminado();

private:
    struct Carpeta {
        QString vendedor;  // the first seller of the folder
        QString carpeta;
        qint64 tamano = -1;  // the last look's
        QDateTime modificado;
        bool midiendo = false;
        qint64 tamanoFallido = -1;  // the file as it stayed after its import
        QDateTime modificadoFallido;
        QDateTime reintento;        // not tried again before
        int pausaFallo = 0;         // the pause before the next try (0: none failed)
        QString avisado;            // the last "not read" said, with the file's state
    };
    // The file a folder's import would read: one a killed import had taken, else the results file.
    static QString archivoDe(const Carpeta& c);
    void decirUnaVez(Carpeta& c, const QFileInfo& archivo, const QString& motivo);

    void revisarTodo();
    void revisar(const QString& carpeta);
    void comprobar(const QString& carpeta);
    void procesarCola();
    void importarUno(Carpeta& c);
    void terminar();

    Ajustes m_ajustes;
    QFileSystemWatcher m_observador;
    QTimer m_repaso;
    QMap<QString, Carpeta> m_carpetas;  // by folder as stored
    QStringList m_cola;                 // folders whose file is whole, in arrival order
    bool m_importando = false;
    bool m_esperandoConexion = false;
    bool m_detenido = false;
    bool m_terminado = false;
    int m_pausa = 0;
};
