// What the fiscal module offers the finance modules: its establishment configuration, the tax situation codes,
// the municipal ISS fields of an establishment and the company's profit-regime options. Kept small: only what the
// fiscal integration asks of them.
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/BlockCommand.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace NFiscal
{

// Whether the fiscal module holds the configuration of that establishment (CFGESTABFIS).
bool ChecarConfiguracaoEstabFis(int codigoEmpresa, int codigoEstab);

// The tax situation codes of one tax kind (2 ISS) offered in a list; the code chosen, or empty when the list was
// cancelled or holds nothing.
QString SelecionarCstImposto(int tipoImposto);

// One municipal ISS field of an establishment: its code, its caption and the values it takes ("S;N"; empty:
// any value the person chooses from the establishment's own list is taken as typed).
struct TnCampoISS {
    int Codigo = 0;
    QString Descricao;
    QStringList Valores;
};
struct TnValorISS {
    int Codigo = 0;
    QString Valor;
};

// Municipal ISS fields of the establishment's fiscal module (TIPOREGISTRO 0 entries, 1 outputs).
class TnFisServicosISS
{
  public:
    // The fields of that establishment and register kind, in field-code order.
    static QList<TnCampoISS> CriarCamposISS(int codigoEmpresa, int codigoEstab, int tipoRegistro);
    // Asks a value for each field (one list per field, captioned with the field and `caption`); nullopt when the
    // person cancels any of them, an empty list when there is no field to ask.
    static std::optional<QList<TnValorISS>> PedirValoresISS(int tipoRegistro, const QList<TnCampoISS> &campos,
                                                            const QString &caption);
};

// The profit regime a company opted for, as of a date (rows of OPCAOLUCROREAL / OPCAOLUCROPRESUMIDO: the option in
// force is the latest whose DATAOPCAO is not after the date).
struct TnOpcaoLucro {
    bool Existe = false;
    bool Apura = false;
    int RegimeApuracao = 0; // actual profit: 1 non-cumulative, 2 exempt, 3 cumulative
};

class ControleLucroReal
{
  public:
    void SetCodigoEmpresa(int codigo) { FEmpresa = codigo; }
    void SetDataInicial(const QDate &d) { FInicial = d; }
    void SetDataFinal(const QDate &d) { FFinal = d; }
    TnOpcaoLucro ProcurarDataOpcao(const QDate &data) const;
    static bool ApuraLucroReal(const TnOpcaoLucro &opcao) { return opcao.Existe && opcao.Apura; }

  private:
    int FEmpresa = 0;
    QDate FInicial, FFinal;
};

class ControleLucroPresumido
{
  public:
    void SetCodigoEmpresa(int codigo) { FEmpresa = codigo; }
    void SetDataInicial(const QDate &d) { FInicial = d; }
    void SetDataFinal(const QDate &d) { FFinal = d; }
    TnOpcaoLucro ProcurarDataOpcao(const QDate &data) const;
    static bool ApuraLucroPresumido(const TnOpcaoLucro &opcao) { return opcao.Existe && opcao.Apura; }

  private:
    int FEmpresa = 0;
    QDate FInicial, FFinal;
};

} // namespace NFiscal

namespace NFiscal
{

// A settlement of an outgoing trade bill whose bill has an outgoing fiscal entry (with withheld taxes).
struct TPagamentoDuplicataInfo {
    int CodigoEmpresa = 0, CodigoEstab = 0;
    qint64 ChaveLctoFisSai = 0;
    int ChaveDuplicataSai = 0;
    QString NumeroParcela;
    int Seq = 0;
    QDate DataPgto;
    Decimal ValorPago, ValorDesconto, ValorParcela, ValorBruto;
};

// The fiscal module's receipts of withheld taxes recorded against bill settlements.
class TnFisServicosRetidoDuplicataIntegracaoFin
{
  public:
    // Commands recording the receipt of the entry's withheld taxes for each settlement (one row per settlement in
    // LCTOFISSAIRETIDOPAGAMENTO), to run in the caller's batch.
    static QList<TBlockCommand::TnComando>
    GerarListaComandoPagamentoSaidaRetidos(const QList<TPagamentoDuplicataInfo> &pagamentos);
};

} // namespace NFiscal
