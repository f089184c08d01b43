// The system's own errors reach the user in Spanish: the runtime error numbers keep their
// numbers and take the descriptions of a Spanish system, and the operating system's
// English messages are put in Spanish wherever a prompt shows them.
#include "AppError.h"
#include "FixedRecordFile.h"
#include "MontajeTmpfs.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "TextosError.h"
#include <QtTest>

class TstTextosError : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a runtime error number and the exact Spanish text descripcion() must return
    // for it. The rows are named by number.
    void descripcionesEnEspanol_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("descripcion");
        QTest::newRow("52") << ErrNum::BadFileName << "Nombre o número de archivo incorrecto";
        QTest::newRow("53") << ErrNum::FileNotFound << "No se ha encontrado el archivo";
        QTest::newRow("57") << ErrNum::DeviceIO << "Error de E/S en dispositivo";
        QTest::newRow("59") << ErrNum::BadRecordLength << "Longitud de registro incorrecta";
        QTest::newRow("61") << ErrNum::DiskFull << "Disco lleno";
        QTest::newRow("63") << ErrNum::BadRecordNumber << "Número de registro incorrecto";
        QTest::newRow("70") << ErrNum::PermissionDenied << "Permiso denegado";
        QTest::newRow("75") << ErrNum::PathFileAccess << "Error de acceso a la ruta o el archivo";
        QTest::newRow("76") << ErrNum::PathNotFound << "No se ha encontrado la ruta de acceso";
        // The L suffix is needed because QTest checks each streamed value's type against its
        // column, which is long. The number has no entry, so the lookup must return an empty
        // string rather than fail.
        QTest::newRow("none") << 3265L << "";
    }
    void descripcionesEnEspanol()
    {
        QFETCH(long, numero);
        QFETCH(QString, descripcion);
        // The description depends only on the number. No system message is involved here.
        QCOMPARE(TextosError::descripcion(numero), descripcion);
    }

    // enEspanol replaces each English system message it knows with its Spanish form, whether the
    // message is the whole text or sits inside a sentence, and leaves the rest of the text
    // untouched.
    void mensajesDelSistema_data()
    {
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("espanol");
        QTest::newRow("read-only disk") << "Read-only file system" << "Sistema de archivos de solo lectura";
        QTest::newRow("inside a sentence") << "No se pudo releer /x/a.txt: Permission denied"
                                           << "No se pudo releer /x/a.txt: Permiso denegado";
        QTest::newRow("full disk") << "No space left on device" << "No queda espacio en el dispositivo";
        // If a shorter known message is a prefix of this one, this longer message must be matched
        // first. Otherwise part of the English would survive the replacement.
        QTest::newRow("the longer message wins") << "No such device or address"
                                                 << "No existe el dispositivo o la dirección";
        QTest::newRow("missing") << "No such file or directory" << "No existe el archivo o la carpeta";
        // Text that holds no known English message passes through unchanged.
        QTest::newRow("Spanish stays") << "Disco lleno" << "Disco lleno";
    }
    void mensajesDelSistema()
    {
        QFETCH(QString, ingles);
        QFETCH(QString, espanol);
        QCOMPARE(TextosError::enEspanol(ingles), espanol);
    }

    void unErrorDeEjecucionDiceLoQueDijoElSistema()
    {
        // ejecucion builds the description from the number's Spanish text, then ": ", then the
        // system message translated. The source keeps the path exactly as given.
        const AppError e = AppError::ejecucion(ErrNum::PermissionDenied, QStringLiteral("/p/CLIENTES.TXT"),
                                               QStringLiteral("Read-only file system"));
        QCOMPARE(e.number, ErrNum::PermissionDenied);
        QCOMPARE(e.description, QStringLiteral("Permiso denegado: Sistema de archivos de solo lectura"));
        QCOMPARE(e.source, QStringLiteral("/p/CLIENTES.TXT"));
    }

    // What a failing file really gives, as the error dialog shows it.
    void unArchivoQueFallaSeExplicaEnEspanol()
    {
        TempFolder carpeta;
        FixedRecordFile f;
        try {
            // The parent folders do not exist, so the open fails on the path. The description is
            // then only the number's text, with nothing appended.
            f.open(carpeta.file(QStringLiteral("no/existe/CLIENTES.TXT")), 171);
            QFAIL("a file in a missing folder opened");
        } catch (const AppError& e) {
            QCOMPARE(e.number, ErrNum::PathNotFound);
            QCOMPARE(e.description, QStringLiteral("No se ha encontrado la ruta de acceso"));
        }
        // If the read-only disk cannot be mounted here, the rest is skipped with the mount's own
        // reason, after the missing-folder check has already passed.
        MontajeTmpfs disco(64 * 1024, MontajeTmpfs::SoloLectura);
        if (!disco.montado())
            QSKIP(qPrintable(disco.error()));
        ScriptedPrompts prompts;
        // The scripted answer closes the dialog at once, and lastText keeps the text it showed.
        prompts.answers({Vb::OK});
        try {
            f.open(disco.path() + QStringLiteral("CLIENTES.TXT"), 171);
            QFAIL("a file opened for writing on a read-only disk");
        } catch (const AppError& e) {
            QCOMPARE(e.number, ErrNum::PermissionDenied);
            // The description goes through the same dialog the program uses, so the check covers
            // what the user actually sees.
            Prompts::MsgBox(e.description, Vb::Critical);
        }
        QCOMPARE(prompts.lastText(), QStringLiteral("Permiso denegado: Sistema de archivos de solo lectura"));
    }

    void unMensajeDelSistemaSeMuestraEnEspanol()
    {
        ScriptedPrompts prompts;
        prompts.answers({Vb::OK});
        // The English message goes straight to MsgBox without passing through AppError, so the
        // dialog itself must do the translation.
        Prompts::MsgBox(QStringLiteral("No se pudo copiar /p/ClientesHH.txt: No space left on device"), Vb::Critical);
        QCOMPARE(prompts.lastText(), QStringLiteral("No se pudo copiar /p/ClientesHH.txt: No queda espacio en el dispositivo"));
    }
};

QTEST_GUILESS_MAIN(TstTextosError)
#include "tst_textoserror.moc"
