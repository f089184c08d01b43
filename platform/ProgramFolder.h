#pragma once
// Where the program keeps its files. Run from where it was built (or copied), everything is in
// the program folder: RUVANTO_HOME when set, else the executable's folder. Installed (the
// executable in PREFIX/bin beside PREFIX/share/ruvanto), the files go where a Debian program's go:
// - read-only files (the report definitions) in PREFIX/share/ruvanto;
// - settings (CN000pr.INI) in /etc/ruvanto (PREFIX/etc/ruvanto for another prefix than /usr);
// - working files (TESTIGO/, BXERR.LOG, consultas.bxd) in RUVANTO_HOME, else the service's state
//   folder (STATE_DIRECTORY, /var/lib/ruvanto), else XDG_DATA_HOME/ruvanto (~/.local/share/ruvanto).
// Every path ends with "/".
#include <QProcessEnvironment>
#include <QString>

namespace ProgramFolder {
struct Carpetas {
    QString datos;        // working files
    QString ajustes;      // settings files
    QString compartidos;  // read-only files
    bool instalado = false;
};

// The folders for an executable in carpetaEjecutable with that environment.
Carpetas ubicar(const QString& carpetaEjecutable, const QProcessEnvironment& entorno);

QString path();          // working files; an installed program's own folder is made on first use
QString settingsPath();  // settings files
QString sharedPath();    // read-only files
void setOverride(const QString& folder);  // tests: all three in that folder; empty to clear
}  // namespace ProgramFolder
