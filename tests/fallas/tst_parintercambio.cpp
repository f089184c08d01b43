// A seller's folder whose disk fills up while the new exchange pair is put in place: the
// new detail file fits, the new customers file does not. The folder must never show a
// customers file naming vouchers whose lines are missing from the detail file beside it.
#include "AppError.h"
#include "DB_Dll.h"
#include "DefClientePalm.h"
#include "DefDetallePalm.h"
#include "IntercambioArchivos.h"
#include "IntercambioEscritor.h"
#include "IntercambioPrueba.h"
#include "MontajeTmpfs.h"
#include "Recordset.h"
#include "ScriptedPrompts.h"
#include <QtTest>
#include <unistd.h>

namespace {
QByteArray cliente(int id)
{
    Def_ClientePalm r;
    r.Cuenta = QStringLiteral("C00%1").arg(id);
    r.Tc = QStringLiteral("FA");
    r.IdComprobante = QStringLiteral("0001-0000000%1").arg(id);
    r.Estado = QStringLiteral("P");
    return r.bytes();
}
QByteArray linea(int id)
{
    Def_DetallePalm d;
    d.Tc = QStringLiteral("FA");
    d.IdComprobante = QStringLiteral("0001-0000000%1").arg(id);
    d.IdArticulo = QStringLiteral("ART%1").arg(id);
    d.Descripcion = QStringLiteral("Yerba");
    d.Cantidad = QStringLiteral("1");
    return d.bytes();
}

// The vouchers of the customers file whose lines the detail file lacks.
QStringList sinLineas(const QString& carpeta)
{
    const QByteArray clientes = IntercambioPrueba::leer(carpeta + QStringLiteral("CLIENTES.TXT"));
    const QByteArray detalle = IntercambioPrueba::leer(carpeta + QStringLiteral("DETALLE.TXT"));
    QStringList faltan;
    for (qsizetype k = 0; k + ClientePalm::Largo <= clientes.size(); k += ClientePalm::Largo) {
        const QByteArray voucher = clientes.mid(k + ClientePalm::Tc.offset, 4 + 13);
        bool tiene = false;
        for (qsizetype j = 0; j + DetallePalm::Largo <= detalle.size() && !tiene; j += DetallePalm::Largo)
            tiene = detalle.mid(j, 4 + 13) == voucher;
        if (!tiene)
            faltan << QString::fromLatin1(voucher);
    }
    return faltan;
}
}  // namespace

class TstParIntercambio : public QObject {
    Q_OBJECT
private slots:
    void discoLlenoAlColocarElPar();
};

void TstParIntercambio::discoLlenoAlColocarElPar()
{
    MontajeTmpfs disco(1024 * 1024);
    if (!disco.montado())
        QSKIP(qPrintable(disco.error()));
    IntercambioPrueba b;
    ScriptedPrompts prompts;
    const QString carpeta = disco.path();
    b.vendedor(QStringLiteral("   1"), QStringLiteral("Ana"), carpeta);
    // Voucher 1 was delivered since the old pair was written; voucher 2 is still pending.
    b.comprobante({1, "FA", "0001-00000001", "2024-03-01", "C001", "Uno", "d", "l", "   1",
                   QStringLiteral("2024-03-10 10:00:00")});
    b.comprobante({2, "FA", "0001-00000002", "2024-03-01", "C002", "Dos", "d", "l", "   1"});
    b.linea(QStringLiteral("FA"), QStringLiteral("0001-00000001"), QStringLiteral("ART1"), QStringLiteral("Yerba"), 1);
    b.linea(QStringLiteral("FA"), QStringLiteral("0001-00000002"), QStringLiteral("ART2"), QStringLiteral("Yerba"), 1);
    IntercambioPrueba::escribir(carpeta + QStringLiteral("CLIENTES.TXT"), cliente(1) + cliente(2));
    IntercambioPrueba::escribir(carpeta + QStringLiteral("DETALLE.TXT"), linea(1) + linea(2));
    // A second name for the old detail file: replacing it frees no room on the disk.
    QVERIFY(::link(QFile::encodeName(carpeta + QStringLiteral("DETALLE.TXT")).constData(),
                   QFile::encodeName(carpeta + QStringLiteral("detalle.bak")).constData())
            == 0);
    QCOMPARE(sinLineas(carpeta), QStringList());
    b.conectar();

    IntercambioEscritor escritor;
    {
        Recordset fila;
        QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE WHERE Id = 2");
        DB_Dll::instance().AbrirRecordset(sql, fila);
        escritor.escribir(fila, QStringLiteral("1"), 1, IntercambioArchivos::NombreArchivoDet(QStringLiteral("1")));
    }
    // The disk full but for one page: room for one of the two new files.
    QVERIFY(disco.llenar(QStringLiteral("relleno")));
    QFile relleno(carpeta + QStringLiteral("relleno"));
    QVERIFY(relleno.resize(relleno.size() - 4096));

    QVERIFY_THROWS_EXCEPTION(AppError, escritor.cerrar());
    QCOMPARE(sinLineas(carpeta), QStringList());
    // The run closes the writer once more as it ends: still no torn pair.
    try {
        escritor.cerrar();
    } catch (const AppError&) {
    }
    QCOMPARE(sinLineas(carpeta), QStringList());
    QCOMPARE(IntercambioPrueba::leer(carpeta + QStringLiteral("CLIENTES.TXT")).size() % ClientePalm::Largo, 0);
    QCOMPARE(IntercambioPrueba::leer(carpeta + QStringLiteral("DETALLE.TXT")).size() % DetallePalm::Largo, 0);
}

QTEST_GUILESS_MAIN(TstParIntercambio)
#include "tst_parintercambio.moc"
