// The financial module's accounting-entry window of one document (a payable, a transaction): created by name on
// first need under an instance name of its own, its panel filled before each use, its entries generated when the
// document is written and shown on request.
#pragma once

#include "framework/contracts/LancamentoContabil.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

class TnComponent;

class TnModuloContabilDocumento
{
  public:
    // `origem` as IKalvoLancamentoContabil::SetOrigem; the panel gains pCodigoCabecalho (`captionCabecalho`,
    // dictionary `dicionarioCabecalho`) and, when `captionPessoa` is given, pCodigoPessoaFin.
    TnModuloContabilDocumento(int origem, const QString &instancia, const QString &captionCabecalho,
                              const QString &dicionarioCabecalho, const QString &captionPessoa = QString());

    // Whether the accounting-entry module is installed.
    static bool Disponivel();
    // The module with its panel set to these values (pCodigoEscrit, pCodigoCabecalho, pCodigoPessoaFin,
    // pDataEmissao, pValor ...); a date is written as the panel reads it.
    IKalvoLancamentoContabil &Preparar(const QList<QPair<QString, QVariant>> &valores);
    // Generates the document's entries; the reason when the rules could not account it (nothing written then).
    QString Gerar(const QList<QPair<QString, QVariant>> &valores);
    // Loads the document's entries and shows them in the module's window.
    void Abrir(const QList<QPair<QString, QVariant>> &valores);

  private:
    int FOrigem;
    QString FInstancia, FCaptionCabecalho, FDicionarioCabecalho, FCaptionPessoa;
    QPointer<TnComponent> FModulo;
};
