// The municipal taxation code of already generated RPS: every statement bound, all in the run's transaction.
#include "billing/processes/KalvoDPGerarCodigoTributMunicRps.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QRegularExpression>

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

namespace
{
TnpqParamDef ComDica(TnpqParamDef def, const QString &dica)
{
    def.Hint = dica;
    return def;
}
} // namespace

void TKalvoDPGerarCodigoTributMunicRps::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarCodigoTributMunicRps"), L("15 Utilitários"),
            L("Gerar Código Tributação Município/Código Municipal do Serviço-RPS"), 135);
}

void TKalvoDPGerarCodigoTributMunicRps::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Código Tributação Município/Código Municipal do Serviço-RPS"));
    TnpqParamDef escritorio = A::ParamEscritorio(L("pCodigoEscrit"), 1);
    escritorio.CaptionSeparador = L("Filtros");
    p.Add(escritorio);
    p.Add(ComDica(A::ParamData(L("pDataIni"), L("Data Inicial"), 2, true), L("Informe a data inicial")));
    p.Add(ComDica(A::ParamData(L("pDataFim"), L("Data Final"), 3, true), L("Informe a data final")));
    p.Add({.Alias = L("pSerieNS"),
           .Caption = L("Série"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Requerid = true,
           .Dicionario = L("SERIENS"),
           .Consult = L("KalvoDCServicoNotaSerie"),
           .ConsultFields = L("SERIENS"),
           .Hint = L("Série da nota fiscal")});
    p.Add(
        {.Alias = L("pNumeroNSIni"), .Caption = L("Número Nota Inicial"), .Position = 5, .Dicionario = L("NUMERONS")});
    p.Add({.Alias = L("pNumeroNSFim"), .Caption = L("Número Nota Final"), .Position = 6, .Dicionario = L("NUMERONS")});
    p.Add({.Alias = L("pOperacao"),
           .Caption = L("Operação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Limpar=0;Inserir=1"),
           .Position = 7,
           .Requerid = true,
           .CaptionSeparador = L("Código Tributação Município")});
    p.Add({.Alias = L("pCodigoTribMunic"),
           .Caption = L("Código Tributação Município/Código Municipal do Serviço"),
           .Position = 8,
           .Enabled = false,
           .MaxLength = 20});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
}

void TKalvoDPGerarCodigoTributMunicRps::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    Param(L("pCodigoTribMunic")).SetMaxLength(20);
    AplicarEscritorioPadrao();
}

void TKalvoDPGerarCodigoTributMunicRps::Refresh()
{
    TnDMPowerParam::Refresh();
    AplicarEscritorioPadrao();
}

void TKalvoDPGerarCodigoTributMunicRps::AplicarEscritorioPadrao()
{
    bool ok = false;
    const int ativo = nDMDBXDataModel().Values.Text(L("gCodigoEscrit")).trimmed().toInt(&ok);
    if (ok && ativo != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(ativo);
    else
        Param(L("pCodigoEscrit")).Clear();
    AplicarOperacao();
}

void TKalvoDPGerarCodigoTributMunicRps::AplicarOperacao()
{
    const bool inserir = Param(L("pOperacao")).GetAsIntegerDef(0) == 1;
    EdEnabledField(L("pCodigoTribMunic"), inserir);
    EdRequiredField(L("pCodigoTribMunic"), inserir);
    QString codigo;
    const int escrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    if (inserir && escrit != 0)
        codigo = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOTRIBMUNICSERVICO"), L("CODIGOESCRIT = ?"),
                                                {escrit})
                     .toString()
                     .trimmed();
    Param(L("pCodigoTribMunic")).SetAsString(codigo);
}

void TKalvoDPGerarCodigoTributMunicRps::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pOperacao"), Qt::CaseInsensitive) == 0)
        AplicarOperacao();
}

void TKalvoDPGerarCodigoTributMunicRps::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    FDataIni = Param(L("pDataIni")).GetAsDate();
    FDataFim = Param(L("pDataFim")).GetAsDate();
    if (FDataIni > FDataFim)
        throw EnField(L("pDataFim"), L("A data final não pode anteceder a data inicial, verifique!"));
    FNumeroNSIni = qMax(0, Param(L("pNumeroNSIni")).GetAsIntegerDef(0));
    FNumeroNSFim = qMax(0, Param(L("pNumeroNSFim")).GetAsIntegerDef(0));
    if (FNumeroNSIni > 0 && FNumeroNSFim > 0 && FNumeroNSFim < FNumeroNSIni)
        throw EnField(L("pNumeroNSFim"), L("Número final da nota não pode ser menor que o incial, verifique!"));
    FCodigoEscrit = Param(L("pCodigoEscrit")).GetAsIntegerDef(0);
    FSerieNS = Param(L("pSerieNS")).GetAsString().trimmed();
    static const QRegularExpression letras(QStringLiteral("^[A-Za-z]*$"));
    if (!letras.match(FSerieNS).hasMatch())
        throw EnField(L("pSerieNS"), KalvoSSerieSomenteLetras());
    FCodigoTribMunic = Param(L("pCodigoTribMunic")).GetAsString().trimmed();
}

void TKalvoDPGerarCodigoTributMunicRps::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each invoice given the code is an item
    FNotasSelecionadas = 0;
    QString sql = L("select sn.NUMERONS from SERVICONOTA sn join SERVICONOTACOMPLEM co on "
                    "co.CODIGOESCRIT = sn.CODIGOESCRIT and co.SERIENS = sn.SERIENS and co.NUMERONS = sn.NUMERONS "
                    "where sn.CODIGOESCRIT = ? and sn.SERIENS = ? and sn.DATAEMISSAONS between ? and ?");
    QVariantList params = {FCodigoEscrit, FSerieNS, FDataIni, FDataFim};
    if (FNumeroNSIni > 0) {
        sql += L(" and sn.NUMERONS >= ?");
        params << FNumeroNSIni;
    }
    if (FNumeroNSFim > 0) {
        sql += L(" and sn.NUMERONS <= ?");
        params << FNumeroNSFim;
    }
    sql += L(" order by sn.NUMERONS");
    QList<int> notas;
    {
        const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
        for (r->First(); !r->Eof(); r->Next())
            notas << r->FieldByName(L("NUMERONS"))->AsInteger();
    }
    FNotasSelecionadas = int(notas.size());

    // An empty code is stored as null, which the RPS generators read as no code.
    const QVariant codigo = FCodigoTribMunic.isEmpty() ? QVariant() : QVariant(FCodigoTribMunic);
    ConfigurarProgressoTotal(0, FNotasSelecionadas, L("Gravando dados no banco de dados..."));
    int atualizadas = 0;
    try {
        for (int numero : notas) {
            atualizadas += Nutildb::ExecutarSQLDireto(L("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = ? "
                                                        "where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                                      {codigo, FCodigoEscrit, FSerieNS, numero});
            IncProgressoTotal();
        }
    } catch (const EnException &) {
        // The run's transaction is rolled back: nothing of this run stays.
        MsgTree(tmAviso, KalvoSNotasAtualizadas(0));
        throw;
    }
    ItemGravado(atualizadas);
    MsgTree(atualizadas == 0 ? tmAviso : tmSucesso, KalvoSNotasAtualizadas(atualizadas));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarCodigoTributMunicRps);
