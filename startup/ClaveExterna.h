#pragma once
// The database password from outside the command line, so that it never shows in ps:
// the file RUVANTO_PASSWORD_FILE names (readable by its owner only, as libpq demands of
// ~/.pgpass), else systemd's credential $CREDENTIALS_DIRECTORY/ruvanto-password.
#include <QProcessEnvironment>
#include <QString>

namespace ModGlobal {
struct ClaveExterna {
    bool hallada = false;  // a file gave the password
    QString clave;
    QString error;         // why the file named was not used, in words for the user; empty when it was
};

ClaveExterna LeerClaveExterna(const QProcessEnvironment& entorno);
}  // namespace ModGlobal
