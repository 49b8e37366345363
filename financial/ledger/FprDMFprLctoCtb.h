// The accounting entries of one billing document (a receivable typed by hand, or a service invoice): generated
// through the billing module's accounting generation into the financial module's own entries, and shown as a
// read-only grid ("Prévia Lançamento Contábil").
#pragma once

#include "framework/contracts/FormGrade.h"
#include "framework/contracts/LancamentoContabil.h"
#include "framework/modules/PowerParam.h"

class TnActionList;

class TnFprDMFPRLCTOCTB : public TnDMPowerParam, public IKalvoLancamentoContabil, public IKalvoFormGrade
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void Executar() override { CarregarContabilizacao(); }

    // 5: service invoice (pSerieNS, pNumeroNS); any other value: receivable (pNumeroDcto).
    void SetOrigem(int origem) override { FOrigem = origem; }
    // Generates the document's entries dated on its issue date; a document the generation cannot account is
    // refused with the generation's messages, and nothing is written.
    void GerarContabilizacao() override;
    void CarregarContabilizacao() override;

    struct TnLinha {
        qint64 Chave = 0;
        QDate Data;
        qint64 ContaDebito = 0;
        qint64 ContaCredito = 0;
        Decimal Valor;
        int Historico = 0;
        QString Complemento;
    };
    const QList<TnLinha> &Lancamentos() const { return FLinhas; }

    // The grid.
    QString Titulo() const override;
    bool Visivel() const override { return true; }
    QStringList Colunas() const override;
    QString Rotulo(const QString &campo) const override;
    bool Editavel(const QString &) const override { return false; }
    int Linhas() const override { return int(FLinhas.size()); }
    QVariant Valor(int linha, const QString &campo) const override;
    int Cor(int) const override { return 0; }
    bool Editar(int, const QString &, const QVariant &) override { return false; }
    QStringList NomesBotoes() const override { return {}; }
    bool Pressionar(const QString &) override { return false; }
    bool FecharComo(int) override { return true; }
    QString UltimaMensagem() const override { return QString(); }

  private:
    bool EhNota() const { return FOrigem == 5; }
    int FOrigem = 0;
    QList<TnLinha> FLinhas;
};
