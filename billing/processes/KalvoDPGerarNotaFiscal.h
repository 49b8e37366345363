// Working datasets and steps of the invoice generation run.
//
// TKalvoDPGerarNotaFiscal bills the clients of one office: from the contracts,
// the fixed services due in the base month, the balance-sheet fee and the
// variable services of a date range it builds invoices in memory, splits them
// per client (and per municipal service code where the office's NFS-e system
// needs it), numbers them upward within the series, computes bases,
// withholdings and due dates, the tax-transparency text, and writes invoices,
// items, tax lines, RPS complements and receivables in one transaction.
//
// The run's state lives in the members below and in in-memory datasets that
// the steps fill in turn. Every source table is read once per run through a
// cursor (members cur...) and searched in memory by key; the position of the
// columns the steps read is cached once per cursor (members ix...).
#pragma once

#include "framework/core/Decimal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/InsercaoEmLote.h"
#include "framework/data/SQLStatement.h"
#include "framework/modules/PowerParam.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TnActionList;
class TnSQLDataSet;
class TnMapperAliquotaIbpt;
class TKalvoCalculoPisCofinsCsll;

// What a report hands over when it starts a report run (SetRelatorioProcesso):
// besides the message list, the identification text that
// IncluirComBonificacaoMaior compares ("...\NPERORCONFERENCIAMOVIMENTO").
class TnRelatorioGerarNotaFiscal : public TnReceptorMensagens
{
  public:
    virtual QString IdentificacaoRelatorio() const { return QString(); }
};

class TKalvoDPGerarNotaFiscal : public TnDMPowerParam
{
    Q_OBJECT
  public:
    explicit TKalvoDPGerarNotaFiscal(QObject *parent = nullptr);
    ~TKalvoDPGerarNotaFiscal() override;

    // ---- framework overrides (slot order) and class operations
    void Refresh() override;
    static void GerarPrincAction(TnActionList &list, int host);
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    QStringList ParametrosNaoLembrados() const override;
    void DataModuleCreate() override;

    // ---- panel handlers
    void npqPowerParamParamChange(TnpqPowerParam &sender, TnpqParamItem &item);
    void npqPowerParamParamExit(TnpqPowerParam &sender, TnpqParamItem &item);
    void npqPowerParamParamEnter(TnpqPowerParam &sender, TnpqParamItem &item);
    void ClicarObserv();
    // The next free number of the office and series into the panel. `digitado`: the person typed the number
    // (a number already used is then replaced with a word).
    void PegarProximoNumeroNota(bool digitado = false);

    // The presumed list of the presumed-billing process (fields CODIGOCLIENTE,
    // CODIGOSERVICOESCRIT, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,
    // NOMECLIENTE, OBSERVSERVVAR, DATASERVVAR, SEQSERVVAR). Handed over typed
    // (context "pFatPresumido"); the list must outlive the run.
    void SetFatPresumido(TnClientDataSet *lista)
    {
        SetContexto<TnClientDataSet>(QStringLiteral("pFatPresumido"), lista);
    }

    // ---- the run's results, read after Executar (a report run's caller, tests)
    int QtdNotasInseridas() const { return FQtdNotasInseridas; }
    // A large process run bills its clients in parts of about this many (a head office and its branches are
    // never split), in the order of the invoice numbers, all parts in one transaction: what is held in memory
    // is one part's invoices. 0: the whole run in one part.
    void SetClientesPorParte(int n) { FClientesPorParte = n; }
    int NumeroNotaInicialExecucao() const { return FNumeroNotaInicial; }
    int ProximoNumeroNota() const { return FNumeroNota; }

    // ---- working datasets. Run time (fields defined by CriarDadosTrabalho):
    TnClientDataSet cdsServicoNota;                                         // one row per invoice
    TnClientDataSet cdsServicoNotaItem;                                     // one row per invoice item
    TnClientDataSet cdsServicoVariavel;                                     // one row per variable service billed
    TnClientDataSet cdsTmpExcecaoIRRF, cdsTmpExcecaoINSS, cdsTmpExcecaoISS; // per invoice and exception
    // Resource datasets (fields defined when the instance is created):
    TnClientDataSet cdsServicoNotaComplem;  // one RPS complement per invoice
    TnClientDataSet cdsServicoFixoFaturado; // fixed services billed for the first time in their month
    TnClientDataSet cdsMatrizFilial;        // head office / branch pairs
    TnClientDataSet cdsBasePCC, cdsBaseIRRF, cdsBasePCCInf, cdsBaseIRRFInf;

    // Cached fields of the run-time datasets (valid after CriarDadosTrabalho).
    struct TnCamposNota {
        TnField *CODIGOESCRIT, *SERIENS, *NUMERONS, *CODIGOCLIENTE, *RAZAOSOCIALCLIENTE, *DATAINICIOATIVCLIENTE,
            *DATAEMISSAONS, *DATABASENS, *VISTAPRAZO, *CODIGOCAIXACONTA, *VALORBRUTO, *VALORSERVICO, *VALORBONIF,
            *VALORLIQUIDO, *VALORANTECIPADO, *CANCELADANS, *IMPRESSANS, *OBSERVNOTA, *PERIODONOTA, *BASEIRRF, *BASECSLL,
            *BASEPIS, *BASECOFINS, *BASEISS, *BASEINSS, *BASEISSRETIDO, *VALORIRRF, *VALORCSLL, *VALORPIS, *VALORCOFINS,
            *VALORISS, *VALORINSS, *VALORISSRETIDO, *ALIQISSRETIDO, *ALIQISS, *ALIQIRRF, *ALIQINSS, *ALIQCSLL, *ALIQPIS,
            *ALIQCOFINS, *CODIGOUSUARIO, *DATAHORALCTO, *ORIGEMDADO, *DATAVCTO, *CALCULOUIMP;
    };
    struct TnCamposItem {
        TnField *CODIGOESCRIT, *SERIENS, *NUMERONS, *SEQSERVNOTAITEM, *CODIGOCLIENTE, *CODIGOSERVICOESCRIT,
            *CODIGOSERVICOORIGINAL, *NOMECLIENTE, *DESCRSERVICOESCRIT, *FIXOVARIAVEL, *QTDADESERVNOTAITEM,
            *VALORUNITSERVNOTAITEM, *VALORTOTALSERVNOTAITEM, *DATASERVVAR, *SEQSERVVAR, *SITANTECIPACAO, *CENTRALIZADO,
            *CODIGOMUNICIPAL, *CODIGOATIVFEDERAL, *OBSSERVNOTAITEM, *OBSERVLEITRANSP;
    };
    struct TnCamposServicoVariavel {
        TnField *CODIGOESCRIT, *CODIGOCLIENTE, *CODIGOSERVICOESCRIT, *CODIGOSERVICOORIGINAL, *DATASERVVAR, *SEQSERVVAR,
            *SERIENS, *NUMERONS, *SEQSERVNOTAITEM, *VALORUNITSERVNOTAITEM;
    };
    struct TnCamposExcecao {
        TnField *CODIGOESCRIT, *SERIENS, *NUMERONS, *CODIGOEXCECAO, *CODIGOIMPOSTO, *VARIACAOIMPOSTO, *VALORSERVICO,
            *VALORBONIF, *BASEIMPOSTO, *VALORIMPOSTO, *ALIQIMPOSTO;
        TnField *NORMALRETIDO = nullptr, *CFGVALMINISSRETIDO = nullptr, *VALMINISSRETIDO = nullptr; // ISS only
    };
    TnCamposNota fdNota{};
    TnCamposItem fdItem{};
    TnCamposServicoVariavel fdServVar{};
    TnCamposExcecao fdExcIRRF{}, fdExcINSS{}, fdExcISS{};

  protected:
    // ---- steps of the run (in run order) and their helpers
    void RegistrarMensagem(int tipo, const QString &texto, bool abortar);
    void LerParametrosGeracao();
    void ValidarLimiteFaturamento();
    void CarregarClientes();
    bool AbrirDadosOrigem();
    TnClientDataSet *CarregarAliquotasIbpt();
    Decimal ConverterValorMoeda(int cliente, int servico, const Decimal &valor);
    void CriarDadosTrabalho();
    void GerarItensNota();
    void AdicionarItemServicoFixo(int servicoOrigem, int cliente, const QString &nomeCliente, bool converter,
                                  const Decimal &valor);
    void GerarItensServicoVariavel();
    void GerarItensPresumido();
    struct TnColunasServicoVariavel;
    void GerarItensVariaveis(TnClientDataSet *c, const TnColunasServicoVariavel &ix, bool presumido);
    // The service an item is billed under (its group, if any), with the quantity form of the service.
    int ServicoFaturado(int servico, int &formaQtdade, bool &agrupado);
    void InserirItemNota(bool centralizado, int servicoFaturado, int servicoOrigem, int cliente, int sitAntecipacao,
                         const Decimal &qtdade, const Decimal &valorUnit, const Decimal &valorTotal,
                         const QString &nomeCliente, const QString &fixoVariavel, const QString &observacao,
                         const QVariant &seqServVar, const QVariant &dataServVar);
    void SomarItemNota(const Decimal &valor, const Decimal &qtdade);
    void VincularServicoVariavel(int servicoFaturado, int servicoOrigem, const Decimal &valorUnit,
                                 const QVariant &dataServVar, const QVariant &seqServVar, int cliente);
    QString DescricaoServico(int servico);
    QString CodigoMunicipalServico(int servico);
    QString CnaeServico(int servico);
    bool UsaCnaeNoCodigoMunicipal();
    void DividirNotas();
    void ExcluirItensValorZero();
    bool ServicoEmExcecaoDuplicada(TnClientDataSet *cursor, const QString &campoExcecao);
    bool CodigoMunicipalTemCnae();
    bool IssRetidoNoMunicipio();
    bool IncluirComBonificacaoMaior();
    void AtualizarServicosVariaveis();

    // Small readers over the cursors: the current row's value of a cached column.
    static QVariant Valor(const TnClientDataSet *cursor, int ix);
    static int ValorInt(const TnClientDataSet *cursor, int ix, int padrao = 0);
    static Decimal ValorDecimal(const TnClientDataSet *cursor, int ix);
    static QString ValorTexto(const TnClientDataSet *cursor, int ix);
    // The office row (curEscritorio) by column name, null when there is none.
    QVariant Escritorio(const QString &coluna) const;
    // Office's state and municipality (of its establishment).
    QString SiglaEstadoEscritorio() const;
    int CodigoMunicEscritorio() const;
    // Moves curServicoEscrit / curServicoContrato / curCliente to a key; false when absent.
    bool LocalizarServico(int servico);
    bool LocalizarContrato(int cliente);
    bool LocalizarCliente(int cliente);
    // NFS-e systems that need one municipal service code per invoice.
    bool SistemaDivideCodigoMunicipal() const;
    void LiberarCursores();
    // The clients of one part of the run: a code range (order by code) or a list (order by name); none of
    // both, every client.
    struct TnParteClientes {
        int de = 0, ate = 0;
        bool faixa = false;
        QList<int> codigos;
    };
    // The parts of this run over curCliente (one part with no bound when it is not split).
    QList<TnParteClientes> DividirClientesEmPartes();
    // The condition of the user's client list and of the part on `coluna` (as Filtro).
    QString FiltroClientes(const QString &coluna, QVariantList &params) const;
    TnParteClientes FParte;
    int FClientesPorParte = 1000;

    // ---- steps of taxes, transparency text, RPS complement and writing
    // (units KalvoDPGerarNotaFiscalImpostos/Bases/Transparencia/Complemento/Gravar)
    void CriarCalculoPisCofinsCsll(); // makes FCalularPisCofinsCsll for the tax step
    void CalcularImpostosVencimentos();
    Decimal ArredondarValorISS(int decimais, const Decimal &valor);
    void AcumularBasesIRRF(int opcao, const QDate &data);
    void AcumularBasesPisCofinsCsll(int opcao, const QDate &data);
    void MontarMapaAliquotaIbpt(); // FMapAliquotaIbpt over FCdsALiquotaIbpt
    void GerarTextoLeiTransparencia();
    void GerarTextoAliquotaPropria();
    void GerarTextoIBPT();
    QString MontarTextoTributos(const QString &fonte, const Decimal &aliquota, const Decimal &valor);
    QString MontarMensagemSemAliquotaIBPT(const QString &codigo, const QString &descricao);
    // The RPS complement of the invoice just appended to cdsServicoNota
    // (current row), its last item being the current row of cdsServicoNotaItem.
    void IncluirComplementoRps();
    bool UsaCodigoAtividadeEscritorio();
    QString CodigoTributacaoMunicipal();
    bool SituacaoTributariaNaoNumerica();
    void GravarNotas();
    void InserirImpostoNota(int tipo, const QVariant &codigoImposto, const QVariant &variacao,
                            const Decimal &valorServico, const Decimal &valorBonif, const Decimal &base,
                            const Decimal &valorImposto, const Decimal &aliquota);
    int PegarCaixaPlano(int caixaConta);
    void GerarContabilizacaoNotas();
    // Empties the two base cursors (Refresh) / releases every cursor of these steps (cleanup of the run).
    void LimparCursoresBases();
    void LiberarCursoresImpostosGravacao();
    // Gives back the accounting generation of the run.
    void LiberarContabilizacao();
    QVariant FIdBaseImpDet; // running identifier of SNBASEIMPDET detail rows
    // The office's rates and limits as the tax calculation reads them, by column name (a literal): read once
    // per calculation, not once per invoice.
    QHash<const char *, Decimal> FDecimaisEscritorio;
    TnClientDataSet *curSomaBasePCC = nullptr;
    TnClientDataSet *curSomaBaseIRRF = nullptr;
    TnClientDataSet *curContaReceberExiste = nullptr;
    // Helpers of these steps.
    // The due date of the client's invoice. A contract due on a fixed day without the day stops the run;
    // with avisar false it gives an invalid date instead.
    QDate CalcularVencimento(int cliente, bool avisar = true);
    void CalcularImpostosNota();
    void AdicionarDetalheBase(TnClientDataSet &detalhe, int tipoImposto, const QVariant &serieDet,
                              const QVariant &numeroDet);
    void AdicionarBasesClientePCC(int cliente, bool lerBanco, int opcao, const QDate &data);
    void AdicionarBasesClienteIRRF(int cliente, bool lerBanco, int opcao, const QDate &data);
    void CopiarSomasPCC();
    // The sums of the database's invoices into cdsBasePCC / cdsBaseIRRF; false when the client has none there.
    bool LerSomasPCC(int cliente, int opcao, const QDate &data);
    bool LerSomasIRRF(int cliente, int opcao, const QDate &data);
    void CopiarSomasIRRF();
    void ListarNotasBase(int tipoImposto, int cliente, int opcao, const QDate &data);
    void GravarDetalhesBase(TnClientDataSet &detalhe);
    // The office's tax codes, variations and rates and its cash-entry switch, as the writing of every invoice
    // needs them: taken from the office's row once per writing.
    struct TnEscritorioGravacao;
    void GravarNotaAtual(TnInsercaoEmLote &insNota, TnInsercaoEmLote &insReceber,
                         class IKalvoIntegracaoVendaVista *integracao, const TnEscritorioGravacao &esc);
    void AvancarProgressoParcial(const QString &texto = QString());
    // Whether `numero` is named in a list of codes and ranges such as "1", "1;2" or "1-2".
    static bool CheckInInclusion(int numero, const QString &texto);
    int FOpcaoVencimentoIRRF = 1, FOpcaoVencimentoPCC = 1;
    int FOpcaoCurSomaBasePCC = 0, FOpcaoCurSomaBaseIRRF = 0; // option each base cursor was opened with
    // The invoices in the database do not change while the taxes are computed: one look per run finds the
    // clients that have any on the dates the bases ask for (FBasesDe..FBasesAte); the others need no query.
    void CarregarClientesComBases();
    bool BasesNoBanco(int cliente, const QDate &data) const;
    bool FBasesCarregadas = false;
    QDate FBasesDe, FBasesAte;
    QSet<int> FClientesComBases;
    // Invoices of the run whose taxes are computed, per client in the order computed (what a visit of
    // cdsServicoNota in client order finds with CALCULOUIMP = 1).
    struct TnNotaCalculada {
        QVariant serie, numero, baseIrrf, valorIrrf, baseCsll, basePis, baseCofins, valorCsll, valorPis, valorCofins;
    };
    void GuardarNotaCalculada();
    TnNotaCalculada NotaCalculadaAtual() const; // the current row of cdsServicoNota
    // The invoices of the client computed in this run so far.
    QList<TnNotaCalculada> NotasCalculadasCliente(int cliente);
    QHash<int, QList<TnNotaCalculada>> FNotasCalculadas;
    bool FNotasCalculadasValidas = false;
    // Statements of the base queries and of the receivable check, prepared once per run.
    std::unique_ptr<TnSQLDataSet> FSqlSomaPCC, FSqlSomaIRRF;
    std::unique_ptr<TnSQLDataSet> FSqlNotasBase[2][2];   // [IRRF, PIS/COFINS/CSLL][option 1, other]
    QSet<QDate> FFeriados;                               // holidays of the office's table (tax step)
    std::unique_ptr<TnInsercaoEmLote> FSqlInsertImposto; // live while GravarNotas runs
    int FSeqNotaImposto = 1;
    bool FAvisoRateioMostrado = false;
    // ---- end of the steps of taxes, transparency text, RPS complement and writing

  protected:
    // ---- members of the run
    bool FEhProcesso = true;
    TnClientDataSet *FPresumido = nullptr;
    QPointer<QObject> FReport;
    int FCodigoEscrit = 0;
    QString FSerie;
    int FNumeroNota = 1;
    int FNumeroNotaInicial = 1;     // the run's first number (report offer)
    bool FNumerosEsgotados = false; // the largest number was given: no further invoice fits
    int FSeqServNotaItem = 1;
    int FQtdNotasInseridas = 0;
    QDate FDataEmissao, FDataBase, FDataInicial, FDataFinal, FDataVcto;
    // When the run began: the entry time of every invoice and receivable it writes (one reading of the clock
    // for the run, not one per row).
    QDateTime FInicioExecucao;
    QDate FDataInicialUsu, FDataFinalUsu;
    int FFormaPgto = 1;
    int FCodigoCaixaConta = 0, FCodigoCaixaPlano = 0;
    int FDesconsidDataVcto = 1;
    int FOrdenacao = 1, FOrdenaServicoEscrit = 1;
    QString FObservacao, FPeriodoBase;
    QString FObservacaoCaixa;
    // Filter fragments built from pCliente and pServico: " and (...)" with '?'
    // placeholders, and their values (never user text in SQL).
    QString FCliente, FServico, FClienteServicoFixo, FServicoServicoFixo;
    QVariantList FClienteParams, FServicoParams;
    bool FGerarValorServicoFixo = true, FGerarValoresServicoVariavel = true, FGerarHonorarioBalanco = true;
    int FHBCodigoServicoEscrit = 0;
    Decimal FPorcentagemHB;
    TnSistemaNFSe FSistemaNFSe = nSistemaNFSe::Nenhum;
    int FDetalhaItens = 1;
    bool FJuntarMatrizFilial = false;
    bool FAchouServicoContrato = false, FTemServFixoPeriodo = false, FCriaNota = false;
    QString FCodMunicipalAnt;
    QString FClientesNaoInseridos, FClientesNaoInseridosSC, FServicoSemCodigo;
    // Per kind (IRRF, INSS, ISS): the exceptions linked to each client's contract that list no service, so they
    // apply to nothing ("5 - Retido na fonte"); read with the exception cursors.
    QHash<int, QStringList> FExcecoesSemServico[3];
    std::unique_ptr<QStringList> FStrList;
    QString FIndexFieldNameAntes;
    TnFraProgresso *FProgresso = nullptr;
    // The accounting generation of the run: a handle from CriarDM, given back by DestruirDM.
    class IKalvoGerarContabilizacao *FDPContabiliza = nullptr;
    QPointer<TnComponent> FDPContabilizaObjeto; // the same object, null once someone else freed it
    std::shared_ptr<TKalvoCalculoPisCofinsCsll> FCalularPisCofinsCsll;
    TnClientDataSet *FCdsALiquotaIbpt = nullptr;
    TnMapperAliquotaIbpt *FMapAliquotaIbpt = nullptr; // kept with FCdsALiquotaIbpt

    // ---- read-only cursors (released at the end of every run)
    TnClientDataSet *curEscritorio = nullptr;
    TnClientDataSet *curMinISSJoinvile = nullptr;
    TnClientDataSet *curServicoFixo = nullptr;
    TnClientDataSet *curServicoFixoFaturado = nullptr;
    TnClientDataSet *curServicoVariavel = nullptr;
    TnClientDataSet *curServicoContrato = nullptr;
    TnClientDataSet *curServicoEscrit = nullptr;
    TnClientDataSet *curServContrExcecaoISS = nullptr;
    TnClientDataSet *curServContrExcecaoIRRF = nullptr;
    TnClientDataSet *curServContrExcecaoINSS = nullptr;
    TnClientDataSet *curConsServicoEscrit = nullptr;
    TnClientDataSet *curCliente = nullptr;
    TnClientDataSet *curClienteOld = nullptr;

    // ---- cached column positions of the cursors
    struct {
        int CodigoCliente = -1, CodigoServicoEscrit = -1, PeriodoServicoFixo = -1, RazaoSocialCliente = -1,
            ValorServicoFixo = -1, ComplDescr = -1, CompetUltimoReajuste = -1, ValorAnteriorServico = -1,
            PodeDuplicarSN = -1;
    } ixServicoFixo;
    struct TnColunasServicoVariavel {
        int CodigoCliente = -1, CodigoServicoEscrit = -1, DataServVar = -1, SeqServVar = -1, QtdadeServVar = -1,
            ValorUnitServVar = -1, ValorTotalServVar = -1, SitAntecipacao = -1, ObservServVar = -1,
            RazaoSocialCliente = -1;
    } ixServicoVariavel;
    struct {
        int CodigoCliente = -1, DiaVcto = -1, IRRF = -1, PIS = -1, COFINS = -1, CSLL = -1, INSS = -1,
            HonorarioBalanco = -1, VencimentoFixoVar = -1, VctoSabDomFer = -1, LocalPrestacaoServico = -1;
    } ixServicoContrato;
    struct {
        int CodigoServicoEscrit = -1, TipoServico = -1, IRRF = -1, PIS = -1, COFINS = -1, CSLL = -1, ISS = -1,
            INSS = -1, CodigoServicoEscritaGrup = -1, FormaQtdade = -1, HonorarioBalanco = -1, UsaLeiTransparencia = -1,
            CodigoLeiTransp = -1, DescrLeiTransp = -1, AliquotaLeiTransp = -1, CodigoServicoIbpt = -1,
            DescrServicoIbpt = -1;
    } ixServicoEscrit;
    struct {
        int CodigoServicoEscrit = -1, DescrServicoEscrit = -1, CodigoMunicipal = -1, CodigoAtivFederal = -1;
    } ixConsServicoEscrit;
    struct {
        int CodigoCliente = -1, CodigoServicoEscrit = -1, CodigoExcecao = -1, Base = -1, CodigoImposto = -1,
            VariacaoImposto = -1, Aliquota = -1, NormalRetido = -1, CfgValorMinimoIssRetido = -1,
            ValorMinimoIssRetido = -1, CodigoMunicipal = -1;
    } ixExcecaoISS, ixExcecaoIRRF, ixExcecaoINSS;
    struct {
        int CodigoCliente = -1, RazaoSocialCliente = -1, SiglaEstado = -1, CodigoMunic = -1, InscrFederal = -1,
            DataInicioAtivCliente = -1, NomeMunic = -1;
    } ixCliente;

  private:
    void DefinirDadosRecurso();
    void DefinirDadosTrabalho();
    void IndexarCursores();
    // Closing and dropping an invoice while DividirNotas visits the items.
    struct TnTotaisNota;
    void MostrarListasClientes();
    void OfertarRelatorio();
    void TestarObservacaoCaixa(bool &ok);
    void SelecionarIndiceItens();

    // The condition of a typed code list on `coluna` (" and (...)" and a line
    // break, or only a line break), its values appended to `params`.
    static QString Filtro(const QString &texto, const QString &coluna, QVariantList &params);
    static qint64 Par(int a, int b) { return (qint64(a) << 32) | quint32(b); }
    // Visits the rows of one invoice (`chave`: office, series, number) in a withholding exception set, in key
    // order; true when there was any.
    static bool ParaCadaExcecao(TnClientDataSet &ds, const QVariantList &chave, const std::function<void()> &linha);

    QString FTextoCliente, FTextoServico; // pCliente, pServico as typed
    // Fixed services already billed in the base month, by (service, client).
    QSet<qint64> FFaturadosNoMes;
    // Currency of the fixed services priced in one, by (client, service), and the quotes read.
    QHash<qint64, int> FMoedaServicoFixo;
    QHash<int, Decimal> FCotacaoMoeda;
    // Clients registered by company number, by the root of the registration.
    QMultiHash<QString, int> FClientesPorRaiz;
    bool FAdicionandoHonorario = false; // a balance-fee item has no complement text
    QList<int> FNotasDoCliente;         // invoices of the current client closed in this run
    QString FCodigoMunicipalAtual;      // municipal code of the item being visited (after an ISS exception)
};
