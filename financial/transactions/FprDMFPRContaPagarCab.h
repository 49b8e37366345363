// Payables: the header of a supplier's document with its expense account and instalment plan
// (FPRCONTAPAGARCAB), its instalments (FPRCONTAPAGAR), the payments made against them (FPRCONTAPAGARBAIXA,
// written by the transaction model and only shown here), and the browse of headers.
#pragma once

#include "framework/finance/TitulosLado.h"
#include "framework/modules/DMClientDataSet.h"

class TnFprDMFPRContaPagarCab : public TnDM<TnFprDMFPRContaPagarCab, TnFprDMTitulosCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB"); }
    const TnLadoTitulos &Lado() const override { return nFprLadoPagar(); }

    void DepoisConfigurar(TnFormModel &form) override;
    void ConfigurarCampo(TnField *sender) override;
    void ConfigurarAutoValor(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetBeforePost() override;
    void nDataSetProviderBeforeUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                            TnUpdateKind kind, bool &applied) override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;

    // "Gerar Parcelamento" (F6): the checks before instalments can be generated, then the instalment editor
    // ("Detalhamento de Títulos") where the person adjusts due dates and values; what it confirms is written with
    // the header, in the same transaction, as the header is saved. A save without it splits the total evenly.
    Q_INVOKABLE void GerarParcelamento();
    // "Replicar conta a pagar" (Ctrl+R): a stored payable of one instalment copied month by month.
    Q_INVOKABLE void ReplicarContaPagar();
    // The header writes and removes its instalments: an open transaction editor reads the payable titles again.
    void nClientDataSetAfterPost() override;

  protected:
    bool ContaEditavel() const override;
    void RegrasLado(bool inserindo, bool plano) override;
    void AntesConferir() override { ConfigurarAutoValor(nullptr); }

  private:
    // The cash or bank account a cash payable is paid from, asked before the save (0: not paid).
    int FContaPagamento = 0;
    void PagarAVista(const TnDelta &delta);
    void VerificarDuplicidade();
};

class TnFprDMFPRCONTAPAGAR : public TnDM<TnFprDMFPRCONTAPAGAR, TnFprDMTitulosParcela>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    static QString PegarVerificaSelecao();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR"); }
    const TnLadoTitulos &Lado() const override { return nFprLadoPagar(); }

    // An instalment paid, even in part, stays.
    void nClientDataSetBeforeDelete() override;
    void nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source, TnDelta &delta,
                                           TnUpdateKind kind) override;
};

class TnFprDMFPRCONTAPAGARBAIXA : public TnDM<TnFprDMFPRCONTAPAGARBAIXA>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override
    {
        return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR;CODIGOPAGBAIXA");
    }
    void DepoisConfigurar(TnFormModel &form) override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetBeforeEdit() override;
    void nClientDataSetBeforeDelete() override;
    // "Imprimir Recibo Pagamento" (Shift+Ctrl+I, edition 0): the receipt of the payment under the cursor, in the
    // report viewer (nothing for a row without office).
    Q_INVOKABLE void ImprimirReciboPagamento();
};

class TnFprDCFPRContaPagarCab : public TnDM<TnFprDCFPRContaPagarCab>
{
    Q_OBJECT
  public:
    static TnRecursoDM Recurso();
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB"); }
};
