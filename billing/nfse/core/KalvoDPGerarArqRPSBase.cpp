// The RPS front end: lot proposal, checks of country table, lot and system, and the run of the system's generator.
#include "billing/nfse/core/KalvoDPGerarArqRPSBase.h"

#include "billing/nfse/core/EscritorioSimplesNacionalRepository.h"
#include "billing/nfse/core/KalvoGerarArqRPS.h"
#include "billing/nfse/core/KalvoNFSeFactory.h"
#include "framework/core/Action.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Mensagens.h"
#include "framework/data/SQLDataSet.h"
#include "framework/nfse/CfgNfse.h"
#include "framework/nfse/SistemaNFSe.h"

namespace
{
int EscritorioAtivo()
{
    bool ok = false;
    const int e = nDMDBXDataModel().Values.Text(L("gCodigoEscrit")).trimmed().toInt(&ok);
    return ok ? e : 0;
}
} // namespace

void TKalvoDPGerarArqRPSBase::GerarPrincAction(TnActionList &list, int host)
{
    TKalvoGerarArqRPS::AcaoGerarRps(list, host, L("TKalvoDPGerarArqRPSBase"), true);
}

void TKalvoDPGerarArqRPSBase::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // Each step commits on its own (lot reservation, protocol row, NFS-e of the consultation): what the city
    // accepted stays recorded when a later step fails.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    TKalvoGerarArqRPS::AdicionarParametrosLote(p);
    EdEnabledField(L("pIdUnicoNfse"), false);
    p.Add({.Alias = L("pEnviarLoteWebService"),
           .Caption = L("Enviar Lote Automaticamente"),
           .Position = 40,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Visible = false});
    p.Add({.Alias = L("pReceitaBruta"),
           .Caption = L("Receita Bruta"),
           .Position = 45,
           .Value = L("0"),
           .Dicionario = L("DICVALOR"),
           .Visible = false});
    p.Add({.Alias = L("pAnexoEnqSimples"),
           .Position = 50,
           .Value = L("I"),
           .Dicionario = L("ANEXOENQSIMPLES"),
           .Visible = false});
    p.OnParamExit = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pCodigoEscrit"), Qt::CaseInsensitive) == 0) {
            SetarSeqLote();
            CarregarDadosSimplesNacional();
            HabilitarIdUnicoNfse();
            MostrarEnvioOpcional();
        }
    };
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) {
        if (item.Alias().compare(L("pEnviarLoteWebService"), Qt::CaseInsensitive) != 0)
            return;
        const bool opcional = EhSistemaComEnvioOpcional();
        EdVisibleField(L("pEnviarLoteWebService"), opcional);
        EdRequiredField(L("pEnviarLoteWebService"), opcional);
    };
}

void TKalvoDPGerarArqRPSBase::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FForm = form;
    HabilitarIdUnicoNfse();
    SetarSeqLote();
    CarregarDadosSimplesNacional();
    MostrarEnvioOpcional();
}

void TKalvoDPGerarArqRPSBase::MostrarEnvioOpcional()
{
    const bool opcional = EhSistemaComEnvioOpcional();
    const bool mostrado = Param(L("pEnviarLoteWebService")).Visible();
    EdVisibleField(L("pEnviarLoteWebService"), opcional);
    EdRequiredField(L("pEnviarLoteWebService"), opcional);
    if (opcional && !mostrado && PegarSistemaNFSeEscritorio(EscritorioDoPainel()) == 11)
        Param(L("pEnviarLoteWebService")).SetAsString(L("1"));
}

int TKalvoDPGerarArqRPSBase::EscritorioDoPainel()
{
    // The office typed in the panel is the one whose lot is generated; the active office until one is typed.
    bool ok = false;
    const int e = Param(L("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
    return ok && e > 0 ? e : EscritorioAtivo();
}

void TKalvoDPGerarArqRPSBase::Refresh()
{
    TnDMPowerParam::Refresh();
    HabilitarIdUnicoNfse();
}

bool TKalvoDPGerarArqRPSBase::EhSistemaComEnvioOpcional()
{
    const int s = PegarSistemaNFSeEscritorio(EscritorioDoPainel());
    return s == 11 || s == nSistemaNFSe::Tinus;
}

bool TKalvoDPGerarArqRPSBase::PegarIgnorarEnvio()
{
    return EhSistemaComEnvioOpcional() && Param(L("pEnviarLoteWebService")).Visible() &&
           Param(L("pEnviarLoteWebService")).GetAsIntegerDef(0) == 0;
}

void TKalvoDPGerarArqRPSBase::HabilitarIdUnicoNfse()
{
    const bool s49 = PegarSistemaNFSeEscritorio(Param(L("pCodigoEscrit")).GetAsIntegerDef(0)) == 49;
    EdEnabledField(L("pIdUnicoNfse"), s49);
    EdRequiredField(L("pIdUnicoNfse"), s49);
}

void TKalvoDPGerarArqRPSBase::SetarSeqLote()
{
    const QString escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();
    if (escrit.isEmpty())
        return;
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("coalesce(NUMEROLOTE + 1, 1)"),
                                                      L("CODIGOESCRIT = ?"), {escrit.toInt()});
    Param(L("pLote")).SetAsString(v.isNull() ? QString() : QString::number(v.toLongLong()));
}

bool TKalvoDPGerarArqRPSBase::VerificarDisponibilidadeNumeroLoteRPS(int codigoEscrit, int numeroLoteRPS)
{
    return !nDMSQLDataSet::PegarTemRegistro(L("LOTERPSPROTOCOLO"), L("CODIGOESCRIT = ? and NUMEROLOTERPS = ?"),
                                            {codigoEscrit, numeroLoteRPS});
}

void TKalvoDPGerarArqRPSBase::CarregarDadosSimplesNacional()
{
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FIncluirDadosSimplesNacional = escrit > 0 && PegarDadosSimplesNacionalEscritorio(escrit, FDadosSimplesNacional);
    for (const char *a : {"pReceitaBruta", "pAnexoEnqSimples"}) {
        EdVisibleField(L(a), FIncluirDadosSimplesNacional);
        EdRequiredField(L(a), FIncluirDadosSimplesNacional);
    }
    if (!FIncluirDadosSimplesNacional)
        return;
    bool sugeriu = false;
    if (FDadosSimplesNacional.ReceitaBruta > Decimal()) {
        Param(L("pReceitaBruta")).SetAsString(FDadosSimplesNacional.ReceitaBruta.ToString(2));
        sugeriu = true;
    }
    if (!FDadosSimplesNacional.AnexoEnqSimples.isEmpty()) {
        Param(L("pAnexoEnqSimples")).SetAsString(FDadosSimplesNacional.AnexoEnqSimples);
        sugeriu = true;
    }
    if (sugeriu)
        MsgTree(tmInformacao, L("Valores do Simples Nacional foram sugeridos automaticamente de acordo com a última "
                                "apuração efetuada no módulo Fiscal"));
}

bool TKalvoDPGerarArqRPSBase::ValidarDataInicioAtividade()
{
    if (FDadosSimplesNacional.DataInicioAtividade.isValid())
        return true;
    MsgTree(tmAviso, L("É necessário informar a Data de Início de Atividade do escritório para a inclusão dos dados do "
                       "Simples Nacional no arquivo. "));
    MsgTree(tmAviso, L("Por favor acesse o menu \"Cadastros / Empresas\" no módulo Gerenciador de Empresas e informe a "
                       "data de início de atividade na filial vinculada ao escritório."));
    return false;
}

void TKalvoDPGerarArqRPSBase::AtualizarIdUnicoNfse(int valor)
{
    if (Param(L("pIdUnicoNfse")).GetAsIntegerDef(1) != valor)
        Param(L("pIdUnicoNfse")).SetAsInteger(valor);
}

void TKalvoDPGerarArqRPSBase::CopiarParametros(TnDMPowerParam &gerador)
{
    for (const char *a : {"pCodigoEscrit", "pSerieNF", "pNumNotaInicio", "pNumNotaFinal", "pTipo", "pLote",
                          "pIdUnicoNfse", "pPath", "pObservacao"})
        if (TnpqParamItem *item = gerador.EdFindFieldControl(L(a)))
            item->SetAsString(Param(L(a)).GetAsString());
}

void TKalvoDPGerarArqRPSBase::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // the lot or its RPS: the layout counts them into this run's tree
    if (nDMSQLDataSet::PegarQtdRegistro(L("PAIS"), L("CODIGOPAIS"), L("upper(NOMEPAIS) = 'BRASIL'")) >= 2) {
        MsgTree(tmErro, L("Cadastro dos Países inconsistente, Brasil é duplicado. Verifique no módulo Gerenciador de "
                          "Empresas menu Cadastros \\ Federais, Estaduais e Municipais \\ Países."));
        return;
    }
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    const int lote = Param(L("pLote")).GetAsIntegerDef(0);
    if (!VerificarDisponibilidadeNumeroLoteRPS(escrit, lote)) {
        MsgTree(tmErro, L("O número de Lote RPS informado não está disponível. Por favor informe outro."));
        return;
    }
    const TnSistemaNFSe sistema = PegarSistemaNFSeEscritorio(escrit);
    if (sistema == 0) {
        MsgTree(tmErro, L("O sistema de NFS-e para o município da empresa não encontra-se configurado. "));
        MsgTree(tmGrupo, nMensagens::KalvoSOndeConfigurarSistemaNfse());
        return;
    }
    // Every layout reads the office's NFS-e configuration; without it nothing can be generated.
    try {
        PegarCfgNfsePorEscrit(escrit);
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
        return;
    }
    const bool ignorarEnvio = PegarIgnorarEnvio();
    std::unique_ptr<TnDMPowerParam> gerador;
    try {
        gerador = TnNfseFactory::CriarDPGerarLote(sistema, ignorarEnvio);
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
        return;
    }
    if (!gerador) {
        MsgTree(tmErro, L("Sistema de NFS-e não suportado ou inválido!"));
        return;
    }
    FIncluirDadosSimplesNacional = PegarDadosSimplesNacionalEscritorio(escrit, FDadosSimplesNacional);
    if (FIncluirDadosSimplesNacional) {
        if (!ValidarDataInicioAtividade())
            return;
        FDadosSimplesNacional.ReceitaBruta = Param(L("pReceitaBruta")).GetAsDecimal();
        FDadosSimplesNacional.AnexoEnqSimples = Param(L("pAnexoEnqSimples")).GetAsString();
        if (auto *sn = dynamic_cast<IGerarLoteRpsComDadosSimplesNacional *>(gerador.get()))
            sn->SetDadosSimplesNacional(FDadosSimplesNacional);
    }
    gerador->SetMsgTreeExibir(true);
    gerador->SetMsgTreeLista(GetMsgTreeLista());
    if (auto *base = dynamic_cast<TKalvoGerarArqRPS *>(gerador.get())) {
        base->FSistemaNFSe = sistema;
        base->FIgnorarEnvio = ignorarEnvio;
        base->FForm = FForm;
    }
    CopiarParametros(*gerador);
    auto depois = [&] {
        SetarSeqLote();
        if (sistema == 49)
            if (TnpqParamItem *id = gerador->EdFindFieldControl(L("pIdUnicoNfse")))
                AtualizarIdUnicoNfse(id->GetAsIntegerDef(1));
    };
    auto *base = dynamic_cast<TKalvoGerarArqRPS *>(gerador.get());
    try {
        gerador->Executar();
        if (base)
            base->ApurarLotes();
    } catch (const ENaoPodeInstalarDLLDsAssinador &) {
        depois();
        throw;
    } catch (const EnException &e) {
        if (base)
            base->ApurarLotes();
        // The integrator's failures keep their own text: a bare "connection failed" would hide the cause.
        if (sistema == nSistemaNFSe::TecnoSpeed)
            MsgTree(tmAviso,
                    Param(L("pNumNotaInicio")).GetAsIntegerDef(0) > Param(L("pNumNotaFinal")).GetAsIntegerDef(0)
                        ? e.Message()
                        : L("Falha na conexão. Tente novamente. ") + e.Message());
        else
            MsgTree(tmErro, e.Message());
    }
    depois();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSBase);
