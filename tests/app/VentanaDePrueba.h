#pragma once
// A main window loaded on a seeded database in a temporary program folder, released
// again (window, then the shared database object) when the test ends.
#include "BaseComprobantes.h"
#include "DB_Dll.h"
#include "FrmQUVA.h"
#include "ModGlobal.h"
#include "TempFolder.h"
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QTreeView>
#include <memory>

class VentanaDePrueba {
public:
    VentanaDePrueba() : m_base(m_carpeta.file(QStringLiteral("ruvanto.db"))) {}
    ~VentanaDePrueba()
    {
        m_ventana.reset();
        if (DB_Dll::exists())
            DB_Dll::release();
    }

    BaseComprobantes& base() { return m_base; }
    TempFolder& carpeta() { return m_carpeta; }
    FrmQUVA& w() { return *m_ventana; }

    // Builds and loads a new window (the previous one, if any, is dropped unloaded).
    bool abrir()
    {
        m_ventana = std::make_unique<FrmQUVA>();
        return m_ventana->Form_Load(m_base.parametros());
    }

    QLineEdit* campo(int indice) { return m_ventana->txtfields[indice]; }

    // The number of rows a list shows.
    static int cuenta(const QTreeView* lista) { return lista->model()->rowCount(); }
    // A cell of a list.
    static QModelIndex celda(const QTreeView* lista, int fila, int c) { return lista->model()->index(fila, c); }
    // The texts of every row of a list, each row's cells joined by "|".
    static QStringList filas(const QTreeView* lista)
    {
        QStringList filas;
        for (int i = 0; i < cuenta(lista); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->model()->columnCount(); ++c)
                celdas << celda(lista, i, c).data().toString();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }
    // One column of every row of a list.
    static QStringList columna(const QTreeView* lista, int c)
    {
        QStringList textos;
        for (int i = 0; i < cuenta(lista); ++i)
            textos << celda(lista, i, c).data().toString();
        return textos;
    }
    // Ticks or unticks a row of the pending list, as a click on its box does.
    static void tildar(QTreeView* lista, int fila, bool tildada)
    {
        lista->model()->setData(celda(lista, fila, 0), tildada ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    QStringList totales()
    {
        return {m_ventana->LblCpte->text(), m_ventana->LblBultos->text(), m_ventana->LblKilos->text(),
                m_ventana->LblM3->text(), m_ventana->LblImporte->text()};
    }

private:
    TempFolder m_carpeta;
    BaseComprobantes m_base;
    std::unique_ptr<FrmQUVA> m_ventana;
};
