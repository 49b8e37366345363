// The process "Gerar Contabilização": origin of billing, destination chosen by pDestino, run by the manager.
#include "billing/integration/KalvoDPGerarContabilizacao.h"

#include "billing/integration/KalvoOrigemContab.h"
#include "billing/model/KalvoMensagens.h"
#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/ParamComum.h"

#include <QScopeGuard>

namespace
{
// Whether `valor` is one of the ";"-joined items of `lista`.
bool CheckInInclusion(const QString &lista, const QString &valor)
{
    // Whole items are compared, so "1" is found in "0;1;2;" but not in "10;2". SkipEmptyParts
    // drops the empty piece after the trailing ";", and an empty list matches nothing.
    for (const QString &item : lista.split(u';', Qt::SkipEmptyParts))
        if (item.trimmed() == valor)
            return true;
    return false;
}
} // namespace

void TKalvoDPGerarContabilizacao::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("110 Arquivos");
    m.caption = L("Gerar Contabilização");
    m.index = 10;
    m.separador = true;
    m.controlaDireito = false;
    // Host 7's menu item of this caption is the financial module's generation; this one runs by name.
    m.criarMenu = false;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TKalvoDPGerarContabilizacao"), d, QString());
}

void TKalvoDPGerarContabilizacao::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Contabilização"));
    p.Add(nParamComum::ParamData(L("pDataFinal"), L("Data Final"), 0, true));
    p.Add(nParamComum::ParamData(L("pDataInicial"), L("Data Inicial"), 0, true));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CODIGOESCRIT")});
    p.Add({.Alias = L("pNumeroDcto"), .Caption = L("Número Documento"), .MaxLength = 10});
    p.Add({.Alias = L("pDestino"),
           .Caption = L("Destino"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Exportação=1;Integração=2"),
           .Requerid = true});
    p.Add({.Alias = L("pGerar"),
           .Caption = L("Gerar"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Faturamento=0;Contas a Receber=1;Recebimentos=2;"),
           .Requerid = true,
           .Value = L("0;1;2;")});
    p.Add({.Alias = L("pCaminhoArquivo"),
           .Caption = L("Arquivo"),
           .Dicionario = L("DICARQUIVOSALVAR"),
           .Enabled = false});
    p.Add({.Alias = L("pGerarInscFederal"),
           .Caption = L("Gerar Inscrição Federal Cliente"),
           .Dicionario = L("DicSimNao"),
           .Enabled = false});
    // Parameters with no field on the panel. GerarContabilizacao fills those that narrow a run to
    // one invoice or header, and Executar reads them back as it does the visible ones, so a panel
    // run and a caller's run share one path.
    for (const char *oculto :
         {"pGravarManual", "pGrupoLcto", "pSerieNS", "pNumeroNS", "pCodigoCabecalho", "pValidarJaExiste"})
        p.Add({.Alias = L(oculto), .ParType = npqptHidden});
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pDestino"), Qt::CaseInsensitive) == 0)
            AtualizarDestino();
    };

    // The dataset belongs to this module: Executar lends it to the origin by pointer and
    // ErrosRateio hands out its address, so neither may keep it beyond the module's life. The
    // fields have to be defined before CreateDataSet.
    nCdsErroRateio.AddField(L("CodigoCliente"), TnFieldType::Integer);
    nCdsErroRateio.AddField(L("NomeCliente"), TnFieldType::String, 100);
    nCdsErroRateio.AddField(L("CodigoServico"), TnFieldType::Integer);
    nCdsErroRateio.AddField(L("NomeServico"), TnFieldType::String, 100);
    nCdsErroRateio.AddField(L("CodigoErroRateio"), TnFieldType::Integer);
    nCdsErroRateio.CreateDataSet();
    nCdsErroRateio.SetLogChanges(false);
}

void TKalvoDPGerarContabilizacao::AtualizarDestino()
{
    // Value 1 is the export to a file. Enabled and required change together, so with 2 chosen the
    // panel does not demand a file name in a field the user cannot fill.
    const bool arquivo = Param(L("pDestino")).GetAsString().trimmed() == L("1");
    for (const char *a : {"pCaminhoArquivo", "pGerarInscFederal"}) {
        Param(L(a)).SetEnabled(arquivo);
        Param(L(a)).SetRequerid(arquivo);
    }
}

void TKalvoDPGerarContabilizacao::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Brings the two file fields in line with the value pDestino already holds when the panel
    // opens; OnParamChange covers later changes.
    AtualizarDestino();
}

std::unique_ptr<TnDestinoContab> TKalvoDPGerarContabilizacao::CriarDestino(TnParametrosContab &params)
{
    // 1 exports, 2 integrates, and any other value, such as the default 3, becomes a preview. The
    // first two returns need no database access; the integration alone looks up the company and
    // completes `params`, which is why they arrive by reference.
    if (FTipoContabiliza == 1)
        return std::make_unique<TnDestinoContabImport>(&FMensagem);
    if (FTipoContabiliza != 2)
        return std::make_unique<TnDestinoContabPrevia>(&FMensagem);
    try {
        // Two columns are asked for in one call, so the value is read as a list. The size checks
        // turn an office that is not found into company 0, which ends with no destination.
        const QVariant emp = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                                            L("CODIGOESCRIT = ?"), {FCodigoEscrit});
        const QVariantList l = emp.toList();
        FCodigoEmpresa = l.size() > 0 ? l[0].toInt() : 0;
        FCodigoEstab = l.size() > 1 ? l[1].toInt() : 0;
        if (FCodigoEmpresa == 0)
            return nullptr;
        params.CodigoEmpresa = FCodigoEmpresa;
        params.CodigoEstab = FCodigoEstab;
        bool substituir = false;
        if (TnDestinoContabIntegra::QtdExistentes(FCodigoEmpresa, FCodigoEstab, params.DataInicialTexto) != 0) {
            // The answer is compared with the position of "Sim" in the button list, 0. Any other
            // result refuses the replacement and leaves the run without a destination.
            if (Ndialogs::nMessageDlg(KalvoMensagens::KalvoSExisteLctoCtb(), mtWarning, {L("Sim"), L("Não")}) != 0) {
                FMensagem.Adicionar(1, L("Operação Abortada!"));
                return nullptr;
            }
            // The earlier entries go in the destination's own write, with the new ones.
            substituir = true;
        }
        return std::make_unique<TnDestinoContabIntegra>(&FMensagem, substituir);
    } catch (const EnException &e) {
        // A framework error becomes a message of type 1 and a null destination, so Executar still
        // finishes and reports it. Other exceptions go through to the caller.
        FMensagem.Adicionar(1, e.Message());
        return nullptr;
    }
}

void TKalvoDPGerarContabilizacao::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens();
    FGravados = 0;
    // A caller's destination wins over the panel. With FDestinoChamador at -1 the parameter
    // decides, and a value that is not a number falls back to 3, the preview.
    FTipoContabiliza = FDestinoChamador >= 0 ? FDestinoChamador : Param(L("pDestino")).GetAsIntegerDef(3);
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    // GerarContabilizacao returns this list and GerarContabilizacaoNota treats a message in it as
    // failure, so messages left from an earlier run would condemn the next invoice.
    FMensagem.Limpar();

    TnParametrosContab params;
    params.CodigoEscrit = FCodigoEscrit;
    params.DataInicial = Param(L("pDataInicial")).GetAsDate();
    params.DataFinal = Param(L("pDataFinal")).GetAsDate();
    params.DataInicialTexto = Param(L("pDataInicial")).GetAsString();
    params.Destino = FTipoContabiliza;
    params.CaminhoArquivo = Param(L("pCaminhoArquivo")).GetAsString();
    params.GerarInscFederal = Param(L("pGerarInscFederal")).GetAsString().trimmed() == L("1");

    TKalvoOrigemContab origem;
    const QString gerar = Param(L("pGerar")).GetAsString();
    origem.ContabilizaFaturamento = CheckInInclusion(gerar, L("0"));
    origem.ContabilizaContasReceber = CheckInInclusion(gerar, L("1"));
    origem.ContabilizaRecebimentos = CheckInInclusion(gerar, L("2"));
    origem.GerarInscFederal = params.GerarInscFederal;
    origem.SetMensagem(&FMensagem);
    origem.CdsErroRateio = &nCdsErroRateio;
    origem.Params.CodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(-1);
    origem.Params.DataInicial = params.DataInicial;
    origem.Params.DataFinal = params.DataFinal;
    origem.Params.Destino = FTipoContabiliza;
    origem.Params.NumeroDcto = Param(L("pNumeroDcto")).GetAsString().trimmed();
    origem.Params.CodigoCabecalho = Param(L("pCodigoCabecalho")).GetAsIntegerDef(0);
    origem.Params.NumeroNS = Param(L("pNumeroNS")).GetAsIntegerDef(0);
    origem.Params.SerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
    origem.Params.ValidarJaExiste = Param(L("pValidarJaExiste")).GetAsIntegerDef(0) == 1;

    // Has to come before Gerar, because it fills the company and establishment in `params`. The
    // result may be null, and Gerar is called all the same.
    std::unique_ptr<TnDestinoContab> destino = CriarDestino(params);
    TnGerente gerente;
    FGravados = gerente.Gerar(origem, destino.get(), params);
    // Tells a run that was stopped from one that found nothing to write; both can end with
    // FGravados at 0.
    FAbortada = !destino || origem.Abortou();
    ItemGravado(FGravados);

    // Type 0 is shown as an error and the rest as warnings, so the refusal added by CriarDestino,
    // of type 1, appears as a warning.
    for (const TnMensagemContab &m : FMensagem.Itens())
        MsgTree(m.Tipo == 0 ? tmErro : tmAviso, m.Texto);
    if (FMensagem.Itens().isEmpty() && FGravados > 0)
        MsgTree(tmSucesso, L("Contabilização gerada com sucesso."));
}

QList<TnMensagemContabilizacao> TKalvoDPGerarContabilizacao::GerarContabilizacao(const TnParametrosContabilizacao &p)
{
    Param(L("pCodigoEscrit")).SetAsInteger(p.CodigoEscrit);
    Param(L("pDataInicial")).SetAsDate(p.DataInicial);
    Param(L("pDataFinal")).SetAsDate(p.DataFinal);
    // The panel's combo box has items for 1 and 2 alone. Another destination, such as 3, leaves
    // pDestino as it was and reaches Executar through FDestinoChamador.
    if (p.Destino == 1 || p.Destino == 2)
        Param(L("pDestino")).SetAsInteger(p.Destino);
    FDestinoChamador = p.Destino;
    Param(L("pGerar")).SetAsString(p.Gerar);
    Param(L("pNumeroDcto")).SetAsString(p.NumeroDcto);
    Param(L("pSerieNS")).SetAsString(p.SerieNS);
    Param(L("pNumeroNS")).SetAsString(p.NumeroNS);
    Param(L("pCodigoCabecalho")).SetAsInteger(p.CodigoCabecalho);
    Param(L("pValidarJaExiste")).SetAsString(p.ValidarJaExiste ? L("1") : L("0"));
    Param(L("pGerarInscFederal")).SetAsString(p.GerarInscFederal ? L("1") : L("0"));
    Param(L("pCaminhoArquivo")).SetAsString(p.CaminhoArquivo);
    // Runs on an exception too. Without it, a failed call would leave its destination in force for
    // the next run started from the panel.
    const auto limpar = qScopeGuard([this] { FDestinoChamador = -1; });
    Executar();
    QList<TnMensagemContabilizacao> r;
    for (const TnMensagemContab &m : FMensagem.Itens())
        r.append({m.Tipo, m.Texto});
    return r;
}

// One invoice inside the caller's transaction: an invoice the generation cannot account stops the caller's run.
void TKalvoDPGerarContabilizacao::GerarContabilizacaoNota(const TnContabilizacaoNota &nota)
{
    TnParametrosContabilizacao p;
    p.CodigoEscrit = nota.CodigoEscrit;
    p.DataInicial = nota.DataInicial;
    p.DataFinal = nota.DataFinal;
    // Text that is not a number converts to 0, which CriarDestino treats as a preview.
    p.Destino = nota.Destino.toInt();
    p.Gerar = nota.Gerar;
    p.SerieNS = nota.SerieNS;
    p.NumeroNS = nota.NumeroNS;
    const QList<TnMensagemContabilizacao> msgs = GerarContabilizacao(p);
    if (msgs.isEmpty()) {
        // An invoice of some value that got no entry was left out by the office's configuration (no financial
        // configuration, an office that does not account): the caller's run must not pass it as accounted.
        const QVariantList chave{nota.CodigoEscrit, nota.SerieNS, nota.NumeroNS.toInt()};
        const bool comValor = nDMSQLDataSet::PegarTemRegistro(
            L("SERVICONOTA"), L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? and VALORLIQUIDO <> 0"), chave);
        // An invoice with net value 0, or one missing from SERVICONOTA, is accepted without
        // entries. With a value, at least one SERVICONOTACTB row has to exist under the same key.
        if (!comValor || nDMSQLDataSet::PegarTemRegistro(L("SERVICONOTACTB"),
                                                         L("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"), chave))
            return;
        throw EnException(L("A nota fiscal série %1 número %2 não gerou lançamentos contábeis: verifique as "
                            "configurações contábil e financeira do escritório.")
                              .arg(nota.SerieNS, nota.NumeroNS));
    }
    // Warnings count as well as errors: one message of either type is enough to throw, and the
    // texts are joined into one so that the caller sees the whole reason.
    QStringList textos;
    for (const TnMensagemContabilizacao &m : msgs)
        textos << m.Texto;
    throw EnException(L("A nota fiscal série %1 número %2 não pôde ser contabilizada: %3")
                          .arg(nota.SerieNS, nota.NumeroNS, textos.join(L(" "))));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarContabilizacao);
