// The payable and the receivable title headers and their instalments, one mechanism with the side as its
// parameter: the side names the tables, columns, captions and title services; the header and instalment entities
// of each module derive from the bases here and add only what is their side's own (a cash payable's payment, the
// boletos and promissory notes of a receivable).
#pragma once

#include "framework/finance/CabecalhoTitulos.h"
#include "framework/modules/DMClientDataSet.h"

#include <memory>

class TnDMConexao;
class TnModuloContabilDocumento;
class TnTableDef;

// One side of the titles.
struct TnLadoTitulos {
    QString Nome;       // "PAGAR" or "RECEBER": FPRCONTA<Nome>CAB, FPRCONTA<Nome>, CODIGO<Nome>CAB, CODIGO<Nome>
    QString Sufixo;     // "PAG" or "REC": VALOR<Sufixo>CAB, DATAVENCIMENTO<Sufixo>, ORIGEM<Sufixo> ...
    int Lista = 0;      // nFprParcelamento::TnListaTitulos::Pagar or Receber
    int Finalidade = 0; // what an open transaction editor reads again (nFprNotificarTitulosListaCds): 2 or 1
    QString Caption;    // "Contas a Pagar", "Contas a Receber"
    QString Pessoa;     // "Fornecedor", "Cliente"
    QString Conta;      // "Plano Despesa", "Plano Receita"
    QString Documento;  // "conta a pagar", "conta a receber"
    // The accounting-entry window of the side's headers (TnModuloContabilDocumento).
    int OrigemContabil = 0;
    QString ModuloContabil, ChaveContabil, ParametroContabil;
    // The side's title services (framework/finance/TitulosPagar.h).
    nFprCabecalhoTitulos::TnGravarParcelas GravarParcelas = nullptr;
    void (*AtualizarCabecalho)(TnDMConexao &con, int escrit, int cab) = nullptr;
    // Whether the header (instalment 0: any of its instalments) has a payment or receipt.
    bool (*TemBaixa)(TnDMConexao &con, int escrit, int cab, int parcela) = nullptr;

    // A column or table name of the side: "%N" stands for Nome, "%S" for Sufixo ("DATAVENCTO%SCAB").
    QString Coluna(const char *modelo) const;
    QString TabelaCab() const { return Coluna("FPRCONTA%NCAB"); }
    QString Tabela() const { return Coluna("FPRCONTA%N"); }
    QString CodigoCab() const { return Coluna("CODIGO%NCAB"); }
    QString Codigo() const { return Coluna("CODIGO%N"); }
    nFprCabecalhoTitulos::TnColunas Colunas() const;
};

const TnLadoTitulos &nFprLadoPagar();
const TnLadoTitulos &nFprLadoReceber();

namespace nFprTitulosLado
{
// The header's fields both sides declare, in the form's order: office, code, person, the "Cabeçalho" group up to
// the document's kind and description (CamposDocumento), then the account, observation, origin and the
// "Parcelamento" group up to the total (CamposPlano). A side's own fields go between or after them.
void CamposDocumento(TnRecursoDM &r, const TnLadoTitulos &lado);
void CamposPlano(TnRecursoDM &r, const TnLadoTitulos &lado);
// The instalment's fields both sides declare: office, header, code, number, dates, value, balance, situation
// (`situacoes`), observation, account, person, document and the settlement columns, each hidden where the
// window does not show it.
void CamposParcela(TnRecursoDM &r, const TnLadoTitulos &lado, const QStringList &situacoes);
// The browse of the side's headers ("Consulta"): `colunas` in the grid's order (side patterns as in
// TnLadoTitulos::Coluna; "NOME" is the person's name), each with its caption, rows in `ordem`. The side adds its
// menu entries (and lifts their rights check) afterwards.
void Consulta(TnRecursoDM &r, const TnLadoTitulos &lado, const QStringList &colunas, const QString &ordem);

// The tables' columns both sides store. A header: office, code, person, dates, invoice and document columns
// (CabecalhoDocumento), then account, observation, origin and the plan (CabecalhoPlano). An instalment: each
// named column through ColunaParcela, in the order a side stores them ("PESSOA", "DOCUMENTO", "PARCELA",
// "DATALANCAMENTO", "DATAVENCIMENTO", "VALOR", "SALDO", "SITUACAO", "CONTA", "HISTORICO" and "BAIXA": the
// nominal, interest, fine, discount, fee and origin columns).
TnTableDef CabecalhoDocumento(const TnLadoTitulos &lado);
TnTableDef &CabecalhoPlano(TnTableDef &t, const TnLadoTitulos &lado);
TnTableDef Parcela(const TnLadoTitulos &lado, const QStringList &ordem);
} // namespace nFprTitulosLado

// A title header (FPRCONTA<side>CAB): its plan, checks, instalments written with it and its accounting entries.
class TnFprDMTitulosCab : public TnDMClientDataSet
{
    Q_OBJECT
  public:
    TnFprDMTitulosCab();
    ~TnFprDMTitulosCab() override;
    virtual const TnLadoTitulos &Lado() const = 0;

    // The checks both sides make (count, days, total, an analytic account), after the side's AntesConferir.
    void ValidarDado() override;
    void nClientDataSetAfterInsert() override;
    void nClientDataSetAfterDelete() override;
    // "Integração Contábil" (Ctrl+I): the header's accounting entries in the accounting-entry window.
    Q_INVOKABLE void AbrirIntegracaoContabil();

  protected:
    // The fields' enabled and required states; the side's own rules follow in RegrasLado.
    void RegrasHabilitacao();
    virtual void RegrasLado(bool inserindo, bool plano) {}
    // Whether the account may still be changed.
    virtual bool ContaEditavel() const = 0;
    // What a side completes before the checks (a cash payable's single instalment).
    virtual void AntesConferir() {}
    bool PodeGerarParcelas() const;
    // Office and header of a delta.
    void ChaveDelta(const TnDelta &delta, int &escrit, int &cab) const;
    bool SemParcelas(int escrit, int cab);
    // The instalments of the plan (FPlano, or the even split), written with the header in its apply.
    void GerarParcelas(const TnDelta &delta);
    // The entries of a new header, written with it; why the rules could not account it is told after the save.
    void GerarContabilizacao(const TnDelta &delta);
    // Every instalment follows the header's account when it changed.
    void AtualizarContaParcelas(const TnDelta &delta, int escrit, int cab);
    // After a post: the open transaction editors read the titles again; the accounting warning, when there is one.
    void DepoisGravar();
    TnModuloContabilDocumento &ModuloContabil();

    // The instalments confirmed in the instalment editor for the save under way (empty: not confirmed yet).
    QList<nFprParcelamento::TnParcela> FPlano;

  private:
    std::unique_ptr<TnModuloContabilDocumento> FModuloContabil;
    QString FAvisoContabil;
};

// An instalment of a title header (FPRCONTA<side>): written by the plan, edited while open, followed by its header.
class TnFprDMTitulosParcela : public TnDMClientDataSet
{
    Q_OBJECT
  public:
    virtual const TnLadoTitulos &Lado() const = 0;

    void ConfigurarCampo(TnField *sender) override;
    void ValidarDado() override;
    void nClientDataSetBeforePost() override;
    // After a post and a delete an open transaction editor reads the office's titles again.
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;

  protected:
    // Whether the instalment under the cursor may still have its due date and value changed, while it is open.
    virtual bool Editavel() const { return true; }
    // Whether it was paid or received, even in part.
    bool TemBaixa() const;
    // Whether the instalment may be deleted: open and with no payment or receipt; keeps its office for the notice.
    bool PodeExcluir();
    // The header's count, total and situation follow its instalments, in the same transaction.
    void AtualizarCabecalho(const TnDelta &delta);
    int FCodigoEscrit = 0; // the office of the row posted or deleted last
};
