#include "Entorno.h"
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace Entorno {

QString IdentidadA() { return QSysInfo::machineHostName(); }

QString IdentidadB()
{
    for (const char* name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    // Started without a login environment (a service, a cron job): ask the system.
    if (const passwd* pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

}  // namespace Entorno
