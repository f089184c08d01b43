// The program installed into a temporary prefix (cmake --install) and packaged (cpack): the
// tree a Debian program has, its files valid for the tools that read them, and the installed
// program running a demo and a generation with every write in its own data folder.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// estado stays -1 when the program had to be killed or did not exit normally.
struct Salida {
    int estado = -1;
    QString salida;
    QString errores;
};

// Waits up to 540000 ms (nine minutes). On a timeout it kills the program and returns estado -1
// with a note in errores. A crash also gives -1. Both outputs are read only after the program
// ends.
Salida correr(const QString& programa, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
              const QString& carpeta = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.start(programa, args);
    Salida s;
    if (!p.waitForFinished(540000)) {
        p.kill();
        p.waitForFinished();
        s.errores = programa + " did not end";
        return s;
    }
    s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Every file and folder under a folder, with its size and modification time.
QStringList inventario(const QString& carpeta)
{
    // Each entry is "path size mtime-in-ms", sorted, so two inventories are equal only if nothing
    // was added, removed, resized or touched.
    QStringList lista;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo i(it.next());
        lista << i.filePath() + ' ' + QString::number(i.size()) + ' ' + QString::number(i.lastModified().toMSecsSinceEpoch());
    }
    lista.sort();
    return lista;
}

QString leer(const QString& ruta)
{
    QFile f(ruta);
    // Gives an empty string when the file cannot be opened, so the contains() checks on it fail.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Paths relative to the install prefix. arbol checks each one under the prefix, and paqueteDebian
// checks each one under ./usr/ in the package.
const QStringList kArbol{
    "bin/ruvanto",
    "share/ruvanto/QUVA_01.rpt",
    "share/ruvanto/vigilar.env",
    "share/applications/ruvanto.desktop",
    "share/metainfo/com.ruvanto.Ruvanto.metainfo.xml",
    "share/icons/hicolor/16x16/apps/ruvanto.png",
    "share/icons/hicolor/48x48/apps/ruvanto.png",
    "share/icons/hicolor/128x128/apps/ruvanto.png",
    "share/man/man1/ruvanto.1",
    "lib/systemd/system/ruvanto-vigilar.service",
    "lib/sysusers.d/ruvanto.conf",
};
}  // namespace

class TstInstalacion : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_prefijo;

    QString instalado(const QString& ruta) const { return m_prefijo + '/' + ruta; }
    QString unidad() const { return instalado("lib/systemd/system/ruvanto-vigilar.service"); }

private slots:
    void initTestCase();
    void arbol_data();
    void arbol();
    void version();
    void unidadNombraLoInstalado();
    void demoYGeneracionInstalados();
    void validadores_data();
    void validadores();
    void seguridadDelServicio();
    void paqueteDebian();
};

void TstInstalacion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefijo = m_dir.path() + "/prefijo";
    // Paths of cmake and of the build folder come from RUVANTO_CMAKE and RUVANTO_BUILD. Every
    // later test reads what this install put in the prefix.
    const Salida s = correr(qEnvironmentVariable("RUVANTO_CMAKE"),
                            {"--install", qEnvironmentVariable("RUVANTO_BUILD"), "--prefix", m_prefijo});
    QVERIFY2(s.estado == 0, qPrintable(s.salida + s.errores));
}

void TstInstalacion::arbol_data()
{
    QTest::addColumn<QString>("ruta");
    for (const QString& r : kArbol)
        QTest::newRow(qPrintable(r)) << r;
}

void TstInstalacion::arbol()
{
    QFETCH(QString, ruta);
    const QFileInfo i(instalado(ruta));
    QVERIFY2(i.isFile() && i.size() > 0, qPrintable(i.filePath()));
    // Files under bin/ must be executable, and every other listed file must not be.
    QCOMPARE(i.isExecutable(), ruta.startsWith("bin/"));
}

// GNU's form: the name, the package in parentheses and the version, exit status 0, no display needed;
// the man page carries the same version.
void TstInstalacion::version()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display variables, so --version has to succeed without any graphical platform.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(v);
    const Salida s = correr(instalado("bin/ruvanto"), {"--version"}, env);
    QCOMPARE(s.estado, 0);
    QVERIFY2(s.errores.isEmpty(), qPrintable(s.errores));
    // The first line must read like "ruvanto (Ruvanto) 1.2" or "ruvanto (Ruvanto) 1.2.3" followed
    // by a newline. Group 1 captures the version.
    const QRegularExpressionMatch m = QRegularExpression("^ruvanto \\(Ruvanto\\) (\\d+\\.\\d+(\\.\\d+)*)\n").match(s.salida);
    QVERIFY2(m.hasMatch(), qPrintable(s.salida));
    const QString man = leer(instalado("share/man/man1/ruvanto.1"));
    // The .TH footer must name that same version, escaped so its dots match only dots.
    QVERIFY2(man.contains(QRegularExpression("\n\\.TH RUVANTO \"1\" \"[^\"]*\" \"Ruvanto " + QRegularExpression::escape(m.captured(1)) + "\"")),
             qPrintable(man.left(400)));
    QVERIFY2(man.contains("vigilar"), "the man page holds the usage of the commands");
}

void TstInstalacion::unidadNombraLoInstalado()
{
    const QString texto = leer(unidad());
    // The unit must start the binary under this prefix, and the trailing space requires arguments
    // after "vigilar".
    QVERIFY2(texto.contains("\nExecStart=" + m_prefijo + "/bin/ruvanto vigilar "), qPrintable(texto));
    QVERIFY(texto.contains("\nLoadCredential=ruvanto-password:" + m_prefijo + "/etc/ruvanto/password\n"));
    // Its own user, its password as a credential, and no write beyond its folders.
    for (const char* linea : {"User=ruvanto", "StateDirectory=ruvanto", "ProtectSystem=strict", "ReadWritePaths=-/srv/ruvanto",
                              "NoNewPrivileges=yes", "PrivateTmp=yes", "UMask=0077"})
        QVERIFY2(texto.contains('\n' + QLatin1String(linea) + '\n'), linea);
    // A leftover "@RUVANTO_" means a template value was not substituted at install.
    QVERIFY(!texto.contains("@RUVANTO_"));  // every placeholder filled in
    QVERIFY(!texto.contains("Password"));
}

// Installed, with no RUVANTO_HOME: the demo and the generation write in XDG_DATA_HOME/ruvanto,
// which the program makes for its owner and group only; the prefix, the current folder and HOME
// stay as they were.
void TstInstalacion::demoYGeneracionInstalados()
{
    const QString casa = m_dir.path() + "/casa";
    const QString xdg = m_dir.path() + "/xdg";
    const QString actual = m_dir.path() + "/actual";
    const QString runtime = m_dir.path() + "/runtime";
    QVERIFY(QDir().mkpath(casa) && QDir().mkpath(xdg) && QDir().mkpath(actual) && QDir().mkpath(runtime));
    // The XDG base directory spec requires the runtime folder to be owner-only.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Drops every variable that would redirect the data folder or the password, so the default XDG
    // location is what gets tested.
    for (const char* v : {"RUVANTO_HOME", "STATE_DIRECTORY", "CREDENTIALS_DIRECTORY", "RUVANTO_PASSWORD_FILE"})
        env.remove(v);
    env.insert("HOME", casa);
    env.insert("XDG_DATA_HOME", xdg);
    env.insert("XDG_CONFIG_HOME", xdg + "/config");
    env.insert("XDG_CACHE_HOME", xdg + "/cache");
    env.insert("XDG_RUNTIME_DIR", runtime);
    // Snapshot of the prefix before running anything, compared afterwards to prove the installed
    // tree is never written.
    const QStringList antes = inventario(m_prefijo);

    const QString programa = instalado("bin/ruvanto");
    const Salida demo = correr(programa, {"demo", "--vendedores", "2", "--comprobantes", "20"}, env, actual);
    QVERIFY2(demo.estado == 0, qPrintable(demo.salida + demo.errores));
    const QString datos = xdg + "/ruvanto";
    QVERIFY2(QFile::exists(datos + "/demo/ruvanto.db"), qPrintable(demo.salida));
    // Connection parameters as "@Key=value;" arguments, pointing at the database the demo just
    // made, with an empty password.
    const QStringList p{"@Server=sqlite;", "@DbName=" + datos + "/demo/ruvanto.db;", "@Usuario=admin;", "@Password=;"};
    const Salida generar = correr(programa, QStringList{"generar", "--fecha-desde", "01/01/2000"} + p, env, actual);
    QVERIFY2(generar.estado == 0, qPrintable(generar.salida + generar.errores));

    // At least one CLIENTES.TXT under demo/palm shows the generation wrote its exchange files into
    // the data folder.
    QDirIterator pares(datos + "/demo/palm", {"CLIENTES.TXT"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(pares.hasNext(), qPrintable(generar.salida));
    QVERIFY(QFileInfo::exists(datos + "/consultas.bxd"));
    struct stat datosStat {};
    QCOMPARE(::stat(QFile::encodeName(datos).constData(), &datosStat), 0);
    // Masked with 07777 so that set-id and sticky bits count too; only rwxr-x--- passes.
    QCOMPARE(datosStat.st_mode & 07777, 0750u);
    QCOMPARE(inventario(m_prefijo), antes);
    QCOMPARE(inventario(actual), QStringList());
    QCOMPARE(inventario(casa), QStringList());
    // Nothing of the program beside the data folder in XDG_DATA_HOME.
    for (const QString& e : QDir(xdg).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QVERIFY2(e == "ruvanto" || inventario(xdg + '/' + e).isEmpty(), qPrintable(e));
}

void TstInstalacion::validadores_data()
{
    // The last argument of each row is a path relative to the prefix, which validadores turns into
    // the installed path.
    QTest::addColumn<QString>("herramienta");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("desktop-file-validate") << "desktop-file-validate" << QStringList{"share/applications/ruvanto.desktop"};
    QTest::newRow("appstreamcli") << "appstreamcli" << QStringList{"validate", "--no-net", "share/metainfo/com.ruvanto.Ruvanto.metainfo.xml"};
    QTest::newRow("systemd-analyze verify") << "systemd-analyze" << QStringList{"verify", "--man=no", "lib/systemd/system/ruvanto-vigilar.service"};
}

void TstInstalacion::validadores()
{
    QFETCH(QString, herramienta);
    QFETCH(QStringList, args);
    const QString ruta = QStandardPaths::findExecutable(herramienta);
    // A missing tool skips only its own row.
    if (ruta.isEmpty())
        QSKIP(qPrintable(herramienta + " is not installed (scripts/setup installs it)"));
    args.last() = instalado(args.last());
    const Salida s = correr(ruta, args);
    QVERIFY2(s.estado == 0, qPrintable(s.salida + s.errores));
}

// systemd's own rating of the unit's confinement, read from the file (no systemd running needed).
void TstInstalacion::seguridadDelServicio()
{
    const QString ruta = QStandardPaths::findExecutable("systemd-analyze");
    if (ruta.isEmpty())
        QSKIP("systemd-analyze is not installed (scripts/setup installs systemd)");
    const Salida s = correr(ruta, {"security", "--offline=true", "--no-pager", unidad()});
    const QRegularExpressionMatch m = QRegularExpression("Overall exposure level for \\S+: (\\d+\\.\\d+)").match(s.salida);
    QVERIFY2(m.hasMatch(), qPrintable(s.salida + s.errores));
    // systemd rates exposure from 0 to 10, lower meaning more confined. Here 4.0 or below passes.
    QVERIFY2(m.captured(1).toDouble() <= 4.0, qPrintable(s.salida));
}

// The .deb: the same tree under /usr, the unit naming /usr/bin and /etc/ruvanto, and dependencies
// that are Debian packages (those of the libraries it links, and Qt's plugins it loads).
void TstInstalacion::paqueteDebian()
{
    const QString dpkgDeb = QStandardPaths::findExecutable("dpkg-deb");
    // Both are needed because cpack's Debian generator uses dpkg-shlibdeps to work out the
    // dependencies.
    if (dpkgDeb.isEmpty() || QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
        QSKIP("dpkg-deb or dpkg-shlibdeps is not installed (Debian packages dpkg, dpkg-dev)");
    const QString salida = m_dir.path() + "/paquete";
    const Salida cpack = correr(qEnvironmentVariable("RUVANTO_CPACK"),
                                {"-G", "DEB", "--config", qEnvironmentVariable("RUVANTO_BUILD") + "/CPackConfig.cmake", "-B", salida});
    QVERIFY2(cpack.estado == 0, qPrintable(cpack.salida + cpack.errores));
    const QStringList debs = QDir(salida).entryList({"ruvanto_*.deb"}, QDir::Files);
    // Exactly one ruvanto_*.deb must come out. Two would mean a leftover package or a second
    // generator.
    QCOMPARE(debs.size(), 1);
    const QString deb = salida + '/' + debs.first();

    const Salida contenido = correr(dpkgDeb, {"--contents", deb});
    QCOMPARE(contenido.estado, 0);
    for (const QString& r : kArbol)
        QVERIFY2(contenido.salida.contains(" ./usr/" + r + '\n'), qPrintable(r + '\n' + contenido.salida));
    QVERIFY2(contenido.salida.contains(QRegularExpression("-rwxr-xr-x root/root .* \\./usr/bin/ruvanto\n")), qPrintable(contenido.salida));

    const Salida campos = correr(dpkgDeb, {"--field", deb, "Package", "Version", "Architecture", "Depends"});
    QCOMPARE(campos.estado, 0);
    QVERIFY2(campos.salida.contains("Package: ruvanto\n") && campos.salida.contains("Architecture: amd64\n"),
             qPrintable(campos.salida));
    const QString depends = campos.salida.section("Depends: ", 1).trimmed();
    QStringList paquetes;
    for (const QString& d : depends.split(',', Qt::SkipEmptyParts))
        paquetes << d.trimmed().section(' ', 0, 0).section(':', 0, 0);
    for (const char* esperado : {"libc6", "libstdc++6", "libqt6core6", "libqt6widgets6", "libqt6sql6", "libqt6charts6",
                                 "libqt6sql6-sqlite", "qt6-qpa-plugins"})
        QVERIFY2(paquetes.contains(esperado), qPrintable(esperado + (" missing from " + depends)));
    // Each is a package this system's Debian knows.
    const QString aptCache = QStandardPaths::findExecutable("apt-cache");
    // Without apt-cache, the package names are not checked against the archive.
    if (!aptCache.isEmpty()) {
        for (const QString& p : paquetes) {
            const Salida s = correr(aptCache, {"show", "--no-all-versions", p});
            QVERIFY2(s.estado == 0 && s.salida.contains("Package: " + p), qPrintable(p + ": " + s.errores));
        }
    }

    const QString extraido = m_dir.path() + "/extraido";
    QCOMPARE(correr(dpkgDeb, {"--extract", deb, extraido}).estado, 0);
    // The packaged unit must name /usr/bin and /etc/ruvanto, not the temporary prefix used above.
    const QString u = leer(extraido + "/usr/lib/systemd/system/ruvanto-vigilar.service");
    QVERIFY2(u.contains("\nExecStart=/usr/bin/ruvanto vigilar ") && u.contains("\nEnvironmentFile=/etc/ruvanto/vigilar.env\n")
                 && u.contains("\nLoadCredential=ruvanto-password:/etc/ruvanto/password\n"),
             qPrintable(u));
    const Salida control = correr(dpkgDeb, {"--info", deb, "postinst"});
    // The postinst script must create the service's user from the sysusers file installed in
    // lib/sysusers.d.
    QVERIFY2(control.estado == 0 && control.salida.contains("systemd-sysusers ruvanto.conf"), qPrintable(control.salida));
}

QTEST_GUILESS_MAIN(TstInstalacion)
#include "tst_instalacion.moc"
