// The report viewer: the laid-out document on screen, with "Imprimir", "Salvar PDF" and "Fechar".
#pragma once

#include "framework/reports/DocumentoRelatorio.h"

#include <QDialog>

class QTextBrowser;

class TnFrmVisualizarRelatorio : public QDialog
{
    Q_OBJECT
  public:
    explicit TnFrmVisualizarRelatorio(const TnDocumentoRelatorio &documento, QWidget *parent = nullptr);

    QTextBrowser *Texto() const { return FTexto; }
    // Writes the PDF to `arquivo`; false (the reason shown) when it cannot.
    bool SalvarComo(const QString &arquivo);

  public slots:
    void Imprimir();
    void Salvar();

  private:
    TnDocumentoRelatorio FDocumento;
    QTextBrowser *FTexto;
};

// Installs the viewer as the report registry's (the program does this when it has a display).
void nInstalarVisualizadorRelatorioQt();
