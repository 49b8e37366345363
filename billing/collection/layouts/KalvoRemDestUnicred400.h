// The two CNAB 400 layouts of the Unicred cooperatives (banks 91 and 136): Unicred titles in Bradesco's form,
// and Unicred's own form, which differs in a few fields of the detail and in the return's columns.
#pragma once

#include "billing/collection/layouts/KalvoRemDestPadraoCNAB400.h"

class TKalvoRemDestUnicredBra400 : public TKalvoRemDestCNAB400
{
  protected:
    QString MontarRegistroHeader() override;
    QString MontarRegistroDetalhe() override;
    int PegarCodigoBanco() const override { return 91; }
    void PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
    qint64 PegarNossoNumeroRetorno(TnLeitor &d) override;
    void ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;

    // What differs between the two forms.
    virtual QString PegarControleParticipante() const { return QString(); }
    virtual QString PegarCaractereBancoCobranca() const { return QStringLiteral(" "); }
    virtual QString PegarSacadorAvalista() const;
    virtual QString PegarIdentificacaoSistema() const { return QStringLiteral("001"); }
    virtual void MontarCamposMultaOcorrencia(Ncobranca::TnRegistroFixo &r) const; // 68-120
    virtual void MontarCamposEmissaoJuro(Ncobranca::TnRegistroFixo &r) const;     // 148-173
    QString MontarEnderecoCliente() const;
    virtual QString PegarSeparadorEndereco() const { return QStringLiteral(" "); }
    virtual bool BairroAlinhadoDireita() const { return true; }
    // The stored number inside the digits of a return column holding the nosso número and its digit.
    static qint64 NumeroSemDigito(TnLeitor &d, int inicio, int fim);
};

class TKalvoRemDestUnicred400 : public TKalvoRemDestUnicredBra400
{
  public:
    QString FIdentificacaoOcorrencia = QStringLiteral("01"); // detail 109-110
    bool FImportarTarifa = false;

  protected:
    int PegarCodigoBanco() const override { return 136; }
    bool EhRegistroDetalheRetorno(const TnLeitor &d) const override;
    void PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
    qint64 PegarNossoNumeroRetorno(TnLeitor &d) override;
    void ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p) override;
    QString PegarControleParticipante() const override;
    QString PegarCaractereBancoCobranca() const override { return QStringLiteral("0"); }
    QString PegarSacadorAvalista() const override { return QStringLiteral(" "); }
    QString PegarIdentificacaoSistema() const override { return QStringLiteral("000"); }
    void MontarCamposMultaOcorrencia(Ncobranca::TnRegistroFixo &r) const override;
    void MontarCamposEmissaoJuro(Ncobranca::TnRegistroFixo &r) const override;
    QString PegarSeparadorEndereco() const override { return QStringLiteral(", "); }
    bool BairroAlinhadoDireita() const override { return false; }
    QString PegarCodigoMulta() const;
    QString PegarCodigoJuro() const;
};
