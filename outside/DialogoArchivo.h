#pragma once
// The file dialog object of a window. A cancel raises AppError 32755 (ErrNum::Cancelled);
// so does a dialog asked for in batch mode or without a display.
//   FiltroArchivos   "*.*", "*.txt;*.csv" or the pairs "Texto (*.txt)|*.txt|Todos|*.*"
//   OpcionDialogo    0 an existing file (the default); 1 a folder
//   IndicadorDialogo with a folder: True gives it back with its final separator, ready
//                    for a file name to be appended
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class DialogoArchivo {
public:
    explicit DialogoArchivo(QWidget* parent = nullptr) : m_parent(parent) {}
    void FiltroArchivos(const QString& filter) { m_filter = filter; }
    void TituloDialogo(const QString& title) { m_title = title; }
    void OpcionDialogo(int option) { m_option = option; }
    void IndicadorDialogo(bool flag) { m_flag = flag; }
    // Where the dialog opens: this folder, or the nearest one above it that exists.
    void CarpetaInicial(const QString& carpeta) { m_inicial = carpeta; }
    void MostrarAbrir();
    // A file name to write; an existing file is replaced only when the user confirms.
    void MostrarGuardar();
    QString ArchivoElegido() const { return m_chosen; }

    // Tests: answers the next dialogs with a path, or with a cancel (nullopt); empty to clear.
    static void setScriptedAnswer(std::function<std::optional<QString>()> answer);

private:
    std::optional<QString> preguntar(bool guardar) const;
    QString filtroQt() const;

    QWidget* m_parent;
    QString m_filter, m_title, m_chosen, m_inicial;
    int m_option = 0;
    bool m_flag = false;
};
