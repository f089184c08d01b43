#pragma once
// The access dialog: the user types the database access data when the command line
// named no server, or after a failed connection the user chose to retry.
// It only collects the values; the connection decides what to do with them.
#include "DB_Dll.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    // True when the user closed the window with "Aceptar".
    bool Aceptar = false;

    QGroupBox* framAcceso;
    QLineEdit* TxtUserId;
    QLineEdit* TxtUserPassword;
    QLineEdit* TxtDbName;
    QLineEdit* TxtServidor;
    QComboBox* CboPlataformaDB;  // 0 "SQL Server", 1 "ORACLE"
    QPushButton* bcAceptar;
    QPushButton* bcCancelar;

    // The database object's access dialogue: fills a fresh window with the data,
    // shows it modally and reads it back; false when the user cancelled. In batch
    // mode nobody can answer, so it cancels without showing anything.
    static bool PedirDatos(DB_Dll::DatosAcceso& datos);

protected:
    void showEvent(QShowEvent* event) override;
};
