// The fixed services due for readjustment: valid on the start date, with a contract, optionally by office, service
// and client; with "Considerar Tempo Reajuste" only those whose next readjustment date falls within the range.
#include "billing/processes/KalvoDPGerarDadosReajuste.h"

#include "billing/processes/KalvoFuncoes.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"

// Selects the fixed services due for readjustment and keeps them in an in-memory dataset for other
// code to read. DataModuleCreate builds the panel by passing each alias to KalvoParametroReajuste.
// Executar then reads those parameters, composes one query with positional values, and applies the
// date range row by row in code. KalvoFiltroCodigos returns SQL text and appends its values in the
// same call, so fragments must join the query in the order of the calls. Each run discards the
// previous result in FDados.
void KalvoParametroReajuste(TnpqPowerParam &panel, const char *alias, int posicao)
{
    // The dictionary name also serves as the field the browse returns. Multiple selection means
    // the parameter holds a text of codes, which KalvoFiltroCodigos later turns into a condition.
    auto codigos = [&](const char *caption, const char *dicionario, const char *browse) {
        panel.Add({.Alias = L(alias),
                   .Caption = L(caption),
                   .CtrlType = ntcLink,
                   .Position = posicao,
                   .Dicionario = L(dicionario),
                   .Consult = L(browse),
                   .ConsultFields = L(dicionario),
                   .ConsultMultSelect = true});
    };
    auto data = [&](const char *caption) {
        panel.Add({.Alias = L(alias),
                   .Caption = L(caption),
                   .CtrlType = ntcActData,
                   .Position = posicao,
                   .Requerid = true,
                   .Dicionario = L("DICDATA")});
    };
    // The comparison is case-sensitive, and an alias that matches no branch throws, so a mistyped
    // name stops the panel from being built instead of leaving a parameter out.
    const QString a = L(alias);
    if (a == L("DataIniReajuste"))
        data("Data Inicial Reajuste");
    else if (a == L("DataFimReajuste"))
        data("Data Final Reajuste");
    else if (a == L("CodigoEscrit"))
        codigos("Escritório", "CODIGOESCRIT", "nMobDCEmpresa");
    else if (a == L("CodigoServicoEscrit"))
        codigos("Serviço", "CODIGOSERVICOESCRIT", "KalvoDCServicoEscrit");
    else if (a == L("CodigoCliente"))
        codigos("Cliente", "CODIGOCLIENTE", "KalvoDCCliente");
    else if (a == L("Percentual"))
        panel.Add({.Alias = a,
                   .Caption = L("Percentual Reajuste"),
                   .Position = posicao,
                   .Requerid = true,
                   .Dicionario = L("DICNUMERICO")});
    else if (a == L("ConsiderCliebaixa"))
        panel.Add({.Alias = a,
                   .Caption = L("Considerar Clientes Baixados"),
                   .Position = posicao,
                   .Value = L("0"),
                   .Dicionario = L("DICSIMNAO")});
    else if (a == L("ConsiderarTempoReajuste"))
        panel.Add(
            {.Alias = a, .Caption = L("Considerar Tempo Reajuste"), .Position = posicao, .Dicionario = L("DICSIMNAO")});
    else if (a == L("ReajustarServicosIndexadosMoeda"))
        panel.Add({.Alias = a,
                   .Caption = L("Reajustar também Serviços Indexados por Moeda"),
                   .CtrlType = ntcComboBox,
                   .CtrlNameValues = L("Não=0;Sim=1;"),
                   .Position = posicao,
                   .Value = L("0")});
    else
        throw EnException(L("Parâmetro de reajuste desconhecido: ") + a);
}

QString KalvoFiltroCodigos(const TnpqParamItem &lista, const QString &coluna, QVariantList &params)
{
    const QString texto = lista.GetAsString().trimmed();
    // A blank list means no restriction: the empty text adds nothing to the query and `params`
    // stays untouched, so placeholders and values still match in number.
    if (texto.isEmpty())
        return QString();
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(coluna, texto);
    params += c.params;
    return L(" and ") + c.sql;
}

// The dataset is created here, not in Executar, so cdsDados() has an object to return even before
// the first run.
TKalvoDPGerarDadosReajuste::TKalvoDPGerarDadosReajuste() : FDados(std::make_unique<TnClientDataSet>()) {}

void TKalvoDPGerarDadosReajuste::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPGerarDadosReajuste"), QString(), QString(), 11);
    a->SetVerificaSelecao(PegarVerificaSelecao());
    // The action gets no menu entry and its captions are empty, since the class is created by name
    // from another process.
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPGerarDadosReajuste::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    int posicao = 0;
    // The order of this array is the order on the panel: `posicao` goes from 0 for the first alias
    // to 8 for the last.
    for (const char *alias :
         {"ReajustarServicosIndexadosMoeda", "CodigoEscrit", "CodigoCliente", "CodigoServicoEscrit", "Percentual",
          "DataIniReajuste", "DataFimReajuste", "ConsiderCliebaixa", "ConsiderarTempoReajuste"})
        KalvoParametroReajuste(npqPowerParam(), alias, posicao++);
}

void TKalvoDPGerarDadosReajuste::Executar()
{
    TnDMPowerParam::Executar();
    // Clearing comes before the early return below, so a run that finds nothing doesn't leave the
    // previous result behind. It also lets the fields be added again on a second run.
    FDados->ClearFields();
    const QDate inicio = Param(L("DataIniReajuste")).GetAsDate();
    const QDate fim = Param(L("DataFimReajuste")).GetAsDate();
    // A blank parameter reads as 0, that is, as no.
    const bool comMoeda = Param(L("ReajustarServicosIndexadosMoeda")).GetAsIntegerDef(0) == 1;
    const bool baixados = Param(L("ConsiderCliebaixa")).GetAsIntegerDef(0) != 0;
    const bool tempo = Param(L("ConsiderarTempoReajuste")).GetAsIntegerDef(0) == 1;

    // The inner join drops services whose office and client have no contract, while the left joins
    // keep a service whose client name or description is missing. Both placeholders receive the
    // start date, so a service must be valid on that day, and a null final validity counts as
    // open-ended.
    QString sql =
        L("select SF.CODIGOESCRIT, SF.CODIGOCLIENTE, SF.CODIGOSERVICOESCRIT, SF.COMPETINICIALVALID, "
          "SF.TEMPOREAJUSTE, SF.VALORSERVICOFIXO, SF.CODIGOMOEDA, SF.COMPETULTIMOREAJUSTE, "
          "SF.VALORANTERIORSERVICO, SF.COMPETANTERIORULTIMOREAJUSTE, C.NOME as RAZAOSOCIALCLIENTE, "
          "SE.DESCRSERVICOESCRIT "
          "from SERVICOFIXO SF "
          "join SERVICOCONTRATO SC on SC.CODIGOESCRIT = SF.CODIGOESCRIT and SC.CODIGOCLIENTE = SF.CODIGOCLIENTE "
          "left join PESSOAFINANCEIRO C on C.CODIGOPESSOAFIN = SF.CODIGOCLIENTE "
          "left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SF.CODIGOSERVICOESCRIT "
          "where SF.COMPETINICIALVALID <= ? and (SF.COMPETFINALVALID is null or SF.COMPETFINALVALID >= ?)");
    // An empty start date selects nothing: no fixed service begins on or before it.
    QVariantList params = {inicio.isValid() ? inicio : QDate(1, 1, 1), inicio.isValid() ? inicio : QDate(1, 1, 1)};
    // Null and 0 both mean that the service has no currency.
    if (!comMoeda)
        sql += L(" and (SF.CODIGOMOEDA is null or SF.CODIGOMOEDA = 0)");
    // Values are matched to placeholders by position, so these three calls must follow the two
    // dates already in `params` and keep the order of their SQL fragments.
    sql += KalvoFiltroCodigos(Param(L("CodigoEscrit")), L("SF.CODIGOESCRIT"), params);
    sql += KalvoFiltroCodigos(Param(L("CodigoServicoEscrit")), L("SF.CODIGOSERVICOESCRIT"), params);
    sql += KalvoFiltroCodigos(Param(L("CodigoCliente")), L("SF.CODIGOCLIENTE"), params);
    if (!baixados)
        sql += L(" and SC.DATABAIXACLIENTE is null");
    // The loop below walks this order from last to first, so the first service here becomes the
    // last row of the result.
    sql += L(" order by SF.CODIGOESCRIT, SF.CODIGOCLIENTE, SF.CODIGOSERVICOESCRIT");

    Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(sql, params);
    if (sel->IsEmpty())
        return;

    // From here on the dataset has its fields even if no row passes the date test. Their order
    // must match the values given to AppendRow.
    TnClientDataSet &d = *FDados;
    d.AddField(L("CodigoEscrit"), TnFieldType::Integer);
    d.AddField(L("CodigoCliente"), TnFieldType::Integer);
    d.AddField(L("CodigoServicoEscrit"), TnFieldType::Integer);
    d.AddField(L("CompetInicialValid"), TnFieldType::Date);
    d.AddField(L("TempoReajuste"), TnFieldType::Integer);
    d.AddField(L("ValorServicoFixo"), TnFieldType::Decimal, 0, 18, 6);
    d.AddField(L("CodigoMoeda"), TnFieldType::Integer);
    d.AddField(L("CompetUltimoReajuste"), TnFieldType::Date);
    d.AddField(L("ValorAnteriorServico"), TnFieldType::Decimal, 0, 18, 6);
    d.AddField(L("CompetAnteriorUltimoReajuste"), TnFieldType::Date);
    d.AddField(L("DataReajuste"), TnFieldType::Date);
    d.AddField(L("RazaoSocialCliente"), TnFieldType::String, 100);
    d.AddField(L("DescrServicoEscrit"), TnFieldType::String, 100);
    d.CreateDataSet();

    for (int linha = sel->RecordCount(); linha >= 1; --linha) {
        sel->SetRecNo(linha);
        auto campo = [&](const char *nome) { return sel->FieldByName(L(nome)); };
        // Without the time option the due date is simply the start date, so each selected service
        // passes when the range is valid and DataReajuste shows that date.
        QDate devida = inicio;
        if (tempo) {
            // A service never readjusted counts its interval from the start of its validity.
            const QDate base = campo("COMPETULTIMOREAJUSTE")->IsNull() ? campo("COMPETINICIALVALID")->AsDate()
                                                                       : campo("COMPETULTIMOREAJUSTE")->AsDate();
            devida = Kalvosfuncoes::DataProximoReajuste(base, campo("TEMPOREAJUSTE")->AsInteger());
        }
        // Both ends are included. With a range of 1 January to 31 March, a due date of 31 March is
        // kept and 1 April is not. A missing date, or an end before the start, keeps no row.
        if (devida.isValid() && inicio.isValid() && fim.isValid() && inicio <= devida && devida <= fim) {
            d.AppendRow({campo("CODIGOESCRIT")->Value(), campo("CODIGOCLIENTE")->Value(),
                         campo("CODIGOSERVICOESCRIT")->Value(), campo("COMPETINICIALVALID")->Value(),
                         campo("TEMPOREAJUSTE")->Value(), campo("VALORSERVICOFIXO")->Value(),
                         campo("CODIGOMOEDA")->Value(), campo("COMPETULTIMOREAJUSTE")->Value(),
                         campo("VALORANTERIORSERVICO")->Value(), campo("COMPETANTERIORULTIMOREAJUSTE")->Value(), devida,
                         campo("RAZAOSOCIALCLIENTE")->Value(), campo("DESCRSERVICOESCRIT")->Value()});
        }
    }
    // Appending moves through the rows, so the cursor goes back to the first one for whoever reads
    // the result.
    d.First();
}

KALVO_REGISTER_CLASS(TKalvoDPGerarDadosReajuste);
