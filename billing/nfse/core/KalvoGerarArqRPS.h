// The base of every classic RPS generator: the panel of a lot request, the read model of the invoices of the range,
// the shared field rules, the lot number and its protocol row, lot and exchange files and the reporting of messages.
//
// A generator's run, in this order:
//   ValidarCarregarParametros();  ReservarNumeroLote();          // the lot number is the run's from here on
//   AbrirCurCfgEscritorio();      if (RelatarNotasForaDoLote()) ... // invoices left out are reported
//   for each invoice row: AbrirCurServicoNotaItem(...), field rules ...
//   write the lot file;           IncrementarNumeroLote();
//   send; TratarRetornoEnvio(r) -> true: the protocol row is written; false: LiberarReservaLote()
#pragma once

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Decimal.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/PowerParam.h"
#include "framework/nfse/Registros.h"
#include "framework/nfse/SistemaNFSe.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class TnActionList;
class TnSQLDataSet;

// The office's RPS settings, from the first invoice row.
struct TCfgEscritorio {
    bool DeduzirRessarcimentos = false;
    bool SomarTroco = false;
    Decimal AliquotaIssPadrao;
    QString DescrPadraoServicos;
};

struct TRPS {
    QString Numero, Serie;
};

// One item of an RPS's service description.
struct TnItemDiscriminacao {
    QString DescricaoServico, Descricao;
    int IdCNAE = 0, CodigoAtividade = 0;
    QString ItemListaServico;
    Decimal Quantidade, ValorUnitario, ValorUnitarioDescontado, ValorTotal, DescontoIncondicionado;
    Decimal BasePis, AliqPis, ValorPis, BaseCofins, AliqCofins, ValorCofins, BaseIr, AliqIr, ValorIr;
    Decimal BaseInss, AliqInss, ValorInss, BaseCsll, AliqCsll, ValorCsll, BaseIss, AliqIss, ValorIss;
    Decimal BaseIssRetido, AliqIssRetido, ValorIssRetido;
};
using TnItemDiscriminacaoArray = QList<TnItemDiscriminacao>;

// An empty record set of the object-model providers' RPS, as the generators fill it (TnMapperRps reads it).
std::unique_ptr<TnClientDataSet> CriarRecordSetRpsProvedores();

class TKalvoGerarArqRPS : public TnDMPowerParam
{
    Q_OBJECT
  public:
    TKalvoGerarArqRPS();
    static void GerarPrincAction(TnActionList &list, int host);
    // The menu action "110 Arquivos > Gerar RPS NFSe" of a class (finance program only).
    static void AcaoGerarRps(TnActionList &list, int host, const QString &classe, bool criarMenu);
    // The panel items of a lot request, shared by the front end and the generators.
    static void AdicionarParametrosLote(TnpqPowerParam &p);
    // A reservation left by a run that failed before its lot was accepted or released is released here.
    ~TKalvoGerarArqRPS() override;
    void DataModuleCreate() override;
    void Executar() override;

    // Set by the front end.
    bool FIgnorarEnvio = false;
    TnSistemaNFSe FSistemaNFSe = 0;
    QObject *FForm = nullptr;

    // Set by the generators that use them.
    bool FSomarDescontos = false;
    bool FDeduzirRessarcimentos = false;
    Decimal FAliquotaISSPadrao;
    TCfgEscritorio FCfgEscritorio;
    bool FOcorreramErros = false;

    // The run's tally: a layout that counts its RPS (ItemGravado, ItensRecusados) is judged by them; for the others
    // ApurarLotes counts the lots this run stored (a file made, or a lot the city accepted) and those the city
    // refused. ValidarCarregarParametros starts it; the front end calls ApurarLotes after the layout's Executar.
    void ApurarLotes();
    void DepoisExecutareFecharTransacao() override; // a layout run by its own menu: ApurarLotes

    // The run's parameters.
    QString FParPath, FParSerieNF, FParObservacao;
    int FParCodigoEscrit = 0, FParNumNotaInicio = 0, FParNumNotaFinal = 0, FParLote = 0;
    QString FNumeroLote;

    virtual void ValidarCarregarParametros();
    virtual bool EhAmbienteHomologacao();

    // Lot numbers. ReservarNumeroLote takes FNumeroLote (FParLote when not set) for this office in one transaction:
    // the office's NUMEROLOTE is raised to it and a reservation row keyed (office, lot) is written; a number another
    // user holds moves the run to the next free one (reported), and after too many clashes the run stops with a
    // message. Answers the number reserved (the run's own reservation again when asked twice).
    int ReservarNumeroLote();
    // Removes the reservation of a lot that was not accepted; NUMEROLOTE stays where it was.
    void LiberarReservaLote(int lote);
    // Stores the run's lot in NUMEROLOTE (never lowering it) and advances FNumeroLote. While the lot is reserved for
    // a send, NUMEROLOTE waits for the city's protocol (GravarLoteRPSProtocolo): a lot that never got one (refused,
    // certificate or key missing, no answer) leaves it alone, so the next proposal skips no number. A run whose lot
    // was not generated (FOcorreramErros: no invoice got into it, a fatal problem of an RPS) stores and advances
    // nothing.
    void IncrementarNumeroLote();
    void GravaLoteBanco();
    // A lot whose number stays spent that is no item written: it never reached the city, or the city refused it
    // (`recusado`: counted as refused).
    void DescontarLote(int lote, bool recusado);
    // A lot that only became a file: the NUMEROLOTE held back for its reservation is stored now.
    void ConfirmarNumeroLoteSemEnvio();
    // The protocol row of an accepted lot (the reservation row becomes it).
    virtual void GravarLoteRPSProtocolo(const QString &protocolo, int numeroLote);
    bool TratarRetornoEnvio(const TRetornoWS &r);
    // The refusal of a lot with its messages (and what the answer lacked, when not empty) and the answer file; the
    // lot's reservation is removed.
    void RelatarRecusaLote(const TRetornoWS &r, const QString &falta, int lote);
    // The certificate that signs the lot, asked for before anything is written (or the one the office's NFS-e
    // configuration names under CertificadoEnvio); throws when none is chosen.
    QString PegarCertificadoEnvio();
    void ChamarConsultaLote(const QString &certificado);

    // Files; lot files are UTF-8 unless a layout says otherwise.
    QString CriarArquivoNomeTemporal(const QString &conteudo, const QString &caminho, const QString &extensao,
                                     const QString &prefixo, bool salvarComoUTF8 = true);
    QString CriarNomeArquivoXML(const QString &fragmento, bool concatenarNroLote);
    QString SalvarArquivoXML(const QString &conteudo, const QString &fragmento, bool concatenarNroLote);
    static QString ArrumarBarraPathArquivo(const QString &path) { return nRegrasRps::ArrumarBarraPathArquivo(path); }

    void MostrarMensagemNaTree(const QString &mensagem, int tipo, const QStringList &secundarias = {});
    void MostrarNomeArquivoRetornoNaTree(const QString &arquivo);
    void RelatarProblemaGeracaoRPS(const QString &mensagem, bool marcarComoErro);
    // An invoice of the lot whose RPS is left out for being cancelled or for having no RPS complement: reported
    // as RelatarProblemaGeracaoRPS does (not an error) and counted, so a run that puts no RPS in its lot names why.
    enum class TnRpsFora { Cancelado, SemComplemento };
    void RelatarRpsFora(TnRpsFora motivo, const QString &mensagem);
    // The line a run that put no RPS in its lot ends with: "Todos os RPS informados já foram cancelados." only when
    // they all were; invoices without an RPS complement are named as such, with where the complement is given.
    QString MotivoNenhumRps() const;
    // The line a run ends with when the read model holds no invoice of the range: "Não existem notas fiscais com o
    // número dentro da faixa informada." only when the range holds none at all; when it holds invoices that were
    // left out (RelatarNotasForaDoLote named each with its reason), that they could not go into the lot.
    QString MotivoFaixaSemNotas() const;

    // Read model: every value of the range is bound.
    void AbrirCurCfgEscritorio();
    void AbrirCurServicoNotaComplem();
    void AbrirCurServicoNotaItem(int codigoEscrit, const QString &serie, int numero);
    void AbrirCurCondicaoPagamento(int codigoEscrit, const QString &serie, int inicio, int fim);
    // Reports the invoices of the range that the invoice cursor leaves out (with the reason) and the cancelled
    // ones in it (unless `canceladasEntram`: layouts that send a cancelled invoice as an RPS of status 2); answers
    // how many invoices the cursor holds.
    int RelatarNotasForaDoLote(bool canceladasEntram = false);
    void CarregarCfgEscritorio();
    void CarregarAliquotaISSPadrao();
    void PegarDatasInicialFinalNF(QDate &inicial, QDate &final) const;
    // The tax-base column: the last positive of BASEISS ... BASECSLL on the first row; BASEISS when none is.
    QString ColunaBaseImpostos() const { return FColunaBaseImpostos; }

    // The client's e-mail addresses, ";"-separated in the order they were registered, as a scalar sub-select for the
    // database in use; `expressaoCliente` is the SQL expression of the client's code.
    static QString MontarSQLEmailsPessoaFinanceiroRps(const QString &expressaoCliente);
    // The same for one client (an empty text when it has none).
    static QString EmailsPessoaFinanceiroRps(int codigoCliente);
    // Column positions cached when the cursors are opened (-1 while closed): the tax-base column of the invoice
    // cursor, and the nature of operation of the complement cursor (the office's own when its first row has one).
    int ixItemBASEImpostos = -1;
    int ixComplemNATUREZAOPERACAO = -1;
    // The nature of operation of the current complement row, from the column ixComplemNATUREZAOPERACAO names.
    QString PegarNaturezaOperacao() const;
    // A dataset on the framework's connection for the parameterised updates of the RPS complements.
    TnSQLDataSet &sdsUpdServComplem();

    // Record sets the layouts fill (the base fills none): cdsRPS, one text row per RPS of the text layouts;
    // FCdsRps, one row per RPS of the object-model providers, and FCdsItensNota, the items of the current FCdsRps
    // row (NumeroNs;SerieNS follow the master's IdentificacaoRpsNumero;IdentificacaoRpsSerie). Amounts and rates
    // are exact decimals.
    const std::unique_ptr<TnClientDataSet> cdsRPS;
    const std::unique_ptr<TnClientDataSet> FCdsRps;
    const std::unique_ptr<TnClientDataSet> FCdsItensNota;
    // Narrows FCdsItensNota to the items of the current FCdsRps row (all items when FCdsRps is empty).
    void SeguirRpsAtual();

    TnClientDataSet *curCFGESCRITORIO() const { return FCurNotas.get(); }
    TnClientDataSet *curSERVICONOTACOMPLEM() const { return FCurComplem.get(); }
    TnClientDataSet *curSERVICONOTAITEM() const { return FCurItens.get(); }
    TnClientDataSet *CurCONDICAOPAGAMENTO() const { return FCurCR.get(); }

    // Field rules over the positioned rows.
    QString PegarInscrFederalEscrit();
    QString PegarRazaoSocialEscrit();
    QString PegarNomeFantasiaEscrit();
    QString PegarCEPPrestador();
    QString PegarEmailPrestadorUnico();
    static Decimal PegarAliquotaIssPadraoEscrit(int codigoEscrit);
    static bool PegarDeduzirRessarcimentosEscrit(int codigoEscrit);
    static bool PegarSomarDescontosEscrit(int codigoEscrit);
    int PegarCodigoRaisMunicipioTomador();
    int PegarCodigoMunicipioPrestacaoServico();
    QString PegarUFPrestacaoServico();
    int PegarCodigoPaisPrestacaoServico();
    QString PegarCodigoTributacaoMunicipio(bool ehRequerido);
    QString PegarCodigoMunicRaisLocalTrib(bool ehRequerido);
    QString PegarCodigoMunicipalNumeric();
    Decimal PegarValorIss();
    QString PegarTemIssRetido(const QString &valorSim = QStringLiteral("1"),
                              const QString &valorNao = QStringLiteral("2"));
    // The due date of the invoice's first receivable; null when none.
    static QDate PegarDataVencimentoNF(int codigoEscrit, int numeroNS, const QString &serieNS);
    QString MontarDiscriminacao();
    virtual QString MontarDescrVencimentoObs();
    QString PegarInscrFederalTomador();
    virtual QString PegarEnderTomador(int tam);
    virtual QString PegarBairroTomador(int tam);
    QString PegarCEPTomador();
    QString PegarEmailTomador(int tam);
    QString PegarEmailTomadorUnico();
    QString PegarCodigoMunicipal(bool formatar);
    QString PegarTipoLogradouro(const QString &logradouro) const { return nRegrasRps::PegarTipoLogradouro(logradouro); }
    // Empty unless the field holds a value greater than zero; then the text, the value as "###,##0.00" and `quebra`.
    static QString VerificaGeraValor(const QString &descricao, const TnField *field, const QString &quebra);
    // The withheld-tax lines of IRRF, CSLL, PIS, COFINS, INSS and ISS of the invoice row of `ds` (each only for a
    // value above zero), each ended by `quebra`.
    static QString LinhasRetencoes(const TnClientDataSet *ds, const QString &quebra);
    // Whether the current item enters the list of services of a description: services and discounts always,
    // change and refunds unless the office adds or deducts them.
    bool ItemEntraNaListaServicos() const;
    // Empty unless the value is greater than zero; then "<text>: R$ <value with two decimals and a point>" CR LF.
    static QString VerificarGerarValor(const QString &descricao, const Decimal &valor)
    {
        return nRegrasRps::VerificarGerarValor(descricao, valor);
    }
    void PegarCamposExcecaoIss(int codigoEscrit, int codigoCliente, QString &codigoMunicipal, Decimal &aliquota);
    Decimal PegarAliquota();
    Decimal CalcularTotalServicosPorTipo(int tipoServico);
    Decimal CalcularTotalDeducoesNota();
    Decimal CalcularValorTotalNota();
    bool ServicoEntraNaDiscriminacao();
    virtual TnItemDiscriminacaoArray GerarItensDiscriminacao();

  protected:
    QString Nota(const char *coluna) const;
    // Stores the office's last lot number (never lowers it).
    void GravarNumeroLote(int lote);
    Decimal NotaValor(const char *coluna) const;

  private:
    void SepararTelefonesClientes();
    Nutildb::TnSQLResult FCurNotas, FCurComplem, FCurItens, FCurCR, FCdsExcecaoIss;
    QString FColunaBaseImpostos;
    QSet<int> FLotesGravados; // lots whose number this run stored
    int FNotasNoLote = -1;    // what the last RelatarNotasForaDoLote found (-1: not asked): no invoice, no lot
    int FNotasNaFaixa = 0;    // invoices of the office, series and range, whatever the read model took
    int FRpsCancelados = 0, FRpsSemComplemento = 0; // left out of this run's lot (RelatarRpsFora)
    int FLotesRecusados = 0;                        // lots the city refused
    QSet<int> FLotesSemItem;                        // numbers of refused lots: spent, perhaps, but no item written
    TnApuracaoItens FApuracaoInicio;
    bool FLotesApurados = true; // no tally under way (ValidarCarregarParametros starts one, ApurarLotes ends it)
    int FLoteReservado = 0;
    int FNumeroLoteAguardando = 0; // NUMEROLOTE to store once the reserved lot is protocolled
    std::unique_ptr<TnSQLDataSet> FSdsUpdServComplem;
};
