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
#include <QTreeWidget>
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

    // The texts of every row of a list, each row's cells joined by "|".
    static QStringList filas(const QTreeWidget* lista)
    {
        QStringList filas;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < lista->columnCount(); ++c)
                celdas << lista->topLevelItem(i)->text(c);
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }
    // One column of every row of a list.
    static QStringList columna(const QTreeWidget* lista, int c)
    {
        QStringList textos;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            textos << lista->topLevelItem(i)->text(c);
        return textos;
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
