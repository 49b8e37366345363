// The process "Exportação/Integração Financeiro para Fiscal": the service invoices of one office and period handed
// to the fiscal module, as its four import files (pTipo 1) or as entries of its books (pTipo 2,
// KalvoIntegracaoFiscal).
#pragma once

#include "framework/core/Decimal.h"
#include "framework/modules/PowerParam.h"

#include <QDate>
#include <QMap>
#include <QVariant>
#include <QVector>
#include <optional>
#include <tuple>

class TnActionList;

// One line of the invoice cursor: an invoice item with its invoice, client, office configuration, municipality and
// service (an invoice without items gives one line with empty item columns).
struct TnLinhaNotaFiscal {
    int CodigoEscrit = 0;
    QString SerieNS;
    int NumeroNS = 0;
    QDate DataEmissaoNS;
    int VistaPrazo = 0;
    Decimal ValorBruto, ValorServico, ValorLiquido;
    Decimal BaseIRRF, BaseCSLL, BasePIS, BaseCOFINS, BaseISS, BaseINSS, BaseISSRetido;
    Decimal ValorIRRF, ValorCSLL, ValorPIS, ValorCOFINS, ValorISS, ValorINSS, ValorISSRetido;
    Decimal AliqIRRFNota, AliqCSLLNota, AliqPISNota, AliqCOFINSNota, AliqINSSNota;
    Decimal AliqISSRetido, AliqISSNota;
    QString ObservNota;
    // The client.
    int CodigoEmpresa = 0, CodigoEstab = 0, CodigoCliente = 0;
    QVariant CodigoPessoa; // null: the client has no person of the suite yet
    QString RazaoSocial, NomeFantasia, Lograd, Endereco, Bairro, NumEnder, SiglaEstado;
    QVariant CodigoMunic; // null: the client has no default address
    QString DDDFone, NumeroFone, Cep;
    int TipoInscr = 0;
    QString InscrFederal, ProdutRural, InscrProd, InscrEstad;
    // The office configuration.
    Decimal AliqISS, AliqIRRF, AliqINSS, AliqCSLL, AliqPIS, AliqCOFINS;
    QString DeduzirRessarcimentos, SomarDescontos, DescrPadraoServicos;
    // The client's municipality.
    QString NomeMunic;
    QVariant CodigoEstad;
    // The item's service: description, code, unit, ISS and fiscal flags only for types 1 and 2.
    QString DescrServico, CodigoServico, UnidServico, IntegracaoFiscal, ISS;
    int TipoServico = 0;
    bool TemItem = false;
    Decimal ValorTotalItem, ValorUnitItem, QtdItem;
    QString Cancelada;
    bool TemNFSe = false;
    QString NFSeNumero;

    bool MesmaNota(const TnLinhaNotaFiscal &o) const
    {
        return CodigoEscrit == o.CodigoEscrit && SerieNS == o.SerieNS && NumeroNS == o.NumeroNS;
    }
    bool NaoCancelada() const { return Cancelada.trimmed() != QLatin1String("1"); }
};

// The office's establishment (its company and establishment in the suite).
struct TnEstabEscritorio {
    int CodigoMunic = 0;
    QString SiglaEstado;
    int CodigoEscrit = 0, CodigoEmpresa = 0, CodigoEstab = 0;
    QVariant CodigoPessoa;
    QString InscrFederal, NomeEstab, CodigoAtivMunic, NomeMunic;
};

// A client company of the office that is kept in the fiscal module: its next keys and whether it was reported.
struct TnEmpresaDestino {
    int CodigoEmpresa = 0, CodigoEstab = 0;
    int ChaveLcto = 0;
    qint64 ChaveLctoRetido = 0;
    bool CfgFiscal = false;
    bool Msg = false;
};

// The municipal ISS fields asked for the clients of one municipality in this run.
struct TnAdicionalISS {
    QString SiglaEstado;
    QVariant CodigoMunic;
    bool ExecutouISS = false;
    QList<QPair<int, QString>> Valores;
};

class TKalvoDPExportFinFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    static void GerarPrincAction(TnActionList &list, int host);

    void DataModuleCreate() override;
    void DepoisConfigurar(QObject *form) override;
    void ValidarDado() override;
    void Executar() override;

    // The CST ISS button: the fiscal module's picker writes its code into pCSTISS.
    void DoCstIssButtonClick();
    void RegistrarErro(const QString &texto);

    // What a run loaded, read by the file export and the integration.
    int CodigoEscrit = 0;
    QDate DataInicial, DataFinal;
    QString SerieNS;
    int NaturezaAVista = 0, NaturezaAPrazo = 0;
    QString NaturezaAVistaTexto, NaturezaAPrazoTexto;
    int CodigoTabCtbFisVista = 0, CodigoTabCtbFisPrazo = 0;
    bool PossuiErro = false;
    bool FGerarItensNota = false;
    bool FTrocarSerie = false;
    QString FNovaSerie;
    QStringList FListaErro;
    bool FEhEscritFloripa = false;
    bool FEhEscritSaoBento = false;
    bool FTemEstab = false;
    TnEstabEscritorio Estab;
    QVector<TnLinhaNotaFiscal> Linhas;
    // Totals of service types 2, -1 and -2 per (series, number, type).
    QMap<std::tuple<QString, int, int>, Decimal> ValoresRessarcDesc;
    // Accounting table per (company, establishment, nature).
    QMap<std::tuple<int, int, int>, int> TabCtb;
    QVector<TnEmpresaDestino> EmpresasDestino;
    QVector<TnAdicionalISS> AdicionalISS;

    QString SerieExportar(const TnLinhaNotaFiscal &l) const { return FTrocarSerie ? FNovaSerie : l.SerieNS; }
    // A total of the invoice's service type, when it has one.
    std::optional<Decimal> TotalTipo(const TnLinhaNotaFiscal &l, int tipo) const;
    // The invoice amount: gross, less reimbursements and plus credits as the office configuration says.
    Decimal ValorContabil(const TnLinhaNotaFiscal &l) const;
    // The earliest due date of the invoice's receivables, or its issue date.
    QDate PrimeiroVencimento(const TnLinhaNotaFiscal &l) const;
    bool Movimento(const char *tipo) const;

  private:
    void AtualizarEstados();
    void GerarEscritorio();
    void GerarNotasFiscais();
    void GerarValoresRessarcDescNotas();
    void ValidarNaturezasEscrit();
    void ValidarNaturezasEmpresas();
    void CarregarNaturezas(int empresa, int estab, const QList<int> &naturezas);
    void ExportarArquivo();
    void GravarArquivos(const QString &pasta, const QStringList &nomes, const QStringList &conteudos, bool comItens);
};

namespace KalvoExportFiscal
{
// The NFS-e number as an integer (its digits; 0 when there is none).
qint64 FormatarNumeroNFSE(const QString &numero);
// A state registration in its normalised form: "ISENTO" for an exempt one, else its letters and digits.
QString FormatarInscricaoEstadual(const QString &inscricao);
// A number with `inteiros` digits before the point and `decimais` after it, the point always ".", no grouping.
QString Mascara(const Decimal &valor, int inteiros, int decimais);
} // namespace KalvoExportFiscal
