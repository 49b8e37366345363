// Caixa's CNAB 400 collection: the remittance file (header, one detail per title, trailer) and the return file.
#pragma once

#include "billing/collection/layouts/KalvoRemDestDireto.h"

class TKalvoRemDestCEF400 : public TKalvoRemDestDireto
{
  public:
    void Gravar(const Ncobranca::TnArgsGravar &a) override;
    bool VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &cedente) override;
    // The file's nosso número of a title's number: "9", the number in 9 digits and Caixa's check digit.
    static QString NossoNumeroArquivo(qint64 numero);
    // The number a return line carries (0: none).
    virtual qint64 PegarNossoNumeroRetorno(const QString &linha) const;

  protected:
    int LarguraRetorno() const override { return 400; }
    void LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas, QList<TnPagamentoRetorno> &pagamentos,
                       QStringList &erros) override;
};
