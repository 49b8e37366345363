// Carrying variable services between offices, in one transaction. A repeated generation first removes what an
// earlier one carried and no invoice holds, so it replaces rather than adds; a carried row keeps its sequence
// when that is free in the destination and takes the next one otherwise.
#include "billing/processes/KalvoDPGerarServVariavel.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLText.h"
#include "framework/modules/Action.h"

#include <QSet>

namespace
{
namespace A = KalvoServicoVariavelApoio;
const QString kMarca = QStringLiteral("SV");
} // namespace

void TKalvoDPGerarServVariavel::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarServVariavel"), L("15 Utilitários"), L("Gerar serviços variáveis"), 140);
}

void TKalvoDPGerarServVariavel::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Serviços Variáveis"));
    p.Add({.Alias = L("pOperacao"),
           .Caption = L("Operação"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Gerar=1;Excluir=2"),
           .Position = 0,
           .Requerid = true,
           .Value = L("1")});
    p.Add(A::ParamEscritorio(L("pCodigoEscritOrig"), 1, true, L("Escritório origem")));
    p.Add(A::ParamEscritorio(L("pCodigoEscritDest"), 2, true, L("Escritório destino")));
    p.Add(A::ParamData(L("pDataInicial"), L("Data Inicial"), 3, true));
    p.Add(A::ParamData(L("pDataFinal"), L("Data Final"), 4, true));
    p.Add(A::ParamCliente(L("pCodigoCliente"), 5, true, false, L("Código Cliente")));
    p.Add(A::ParamServico(L("pCodigoServicoEscrit"), 6, true, false, L("Código Serviço")));
    p.Add({.Alias = L("pConsideraServVarFat"),
           .Caption = L("Considerar serviços variáveis faturado"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 7,
           .Requerid = true,
           .Value = L("0")});
    p.Add({.Alias = L("pConsClienteBaixado"),
           .Caption = L("Considerar Clientes Baixados"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Sim=1;Não=0"),
           .Position = 8,
           .Requerid = true,
           .Value = L("1"),
           .Hint = L("Sim: somente os clientes sem data de baixa entram no cálculo; Não: todos os clientes")});
    p.OnParamChange = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamChange(s, i); };
}

void TKalvoDPGerarServVariavel::npqPowerParamParamChange(TnpqPowerParam &, TnpqParamItem &item)
{
    if (item.Alias().compare(L("pOperacao"), Qt::CaseInsensitive) != 0)
        return;
    const bool gerar = item.GetAsIntegerDef(1) == 1;
    EdEnabledField(L("pConsideraServVarFat"), gerar);
    EdEnabledField(L("pConsClienteBaixado"), gerar);
}

QHash<int, Decimal> TKalvoDPGerarServVariavel::TotaisFixos(int escrit) const
{
    QVariantList params{escrit, FDataFinal, FDataInicial};
    QString sql =
        L("select S.CODIGOCLIENTE, ") + nSQLValor(L("sum(S.VALORSERVICOFIXO)")) + L(" as TOTAL from SERVICOFIXO S ");
    if (FConsiderarClient)
        sql += L("join SERVICOCONTRATO C on C.CODIGOESCRIT = S.CODIGOESCRIT and C.CODIGOCLIENTE = S.CODIGOCLIENTE "
                 "and C.DATABAIXACLIENTE is null ");
    sql += L("where S.CODIGOESCRIT = ? and S.COMPETINICIALVALID <= ? "
             "and (S.COMPETFINALVALID is null or S.COMPETFINALVALID >= ?)");
    sql += A::Filtro(L("S.CODIGOCLIENTE"), FClientes, params);
    sql += L(" group by S.CODIGOCLIENTE");
    QHash<int, Decimal> r;
    const Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(sql, params);
    for (ds->First(); !ds->Eof(); ds->Next())
        r.insert(ds->FieldByName(L("CODIGOCLIENTE"))->AsInteger(), ds->FieldByName(L("TOTAL"))->AsDecimal());
    return r;
}

void TKalvoDPGerarServVariavel::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each variable service carried to the other office (or removed from it) is an item
    FOperacao = Param(L("pOperacao")).GetAsIntegerDef(1);
    FCodigoEscritOrig = Param(L("pCodigoEscritOrig")).GetAsIntegerDef(0);
    FCodigoEscritDest = Param(L("pCodigoEscritDest")).GetAsIntegerDef(0);
    FDataInicial = Param(L("pDataInicial")).GetAsDate();
    FDataFinal = Param(L("pDataFinal")).GetAsDate();
    FClientes = Param(L("pCodigoCliente")).GetAsString().trimmed();
    FServicos = Param(L("pCodigoServicoEscrit")).GetAsString().trimmed();
    FConsideraVarFat = Param(L("pConsideraServVarFat")).GetAsBoolean();
    FConsiderarClient = Param(L("pConsClienteBaixado")).GetAsBoolean();
    ConfigurarProgressoTotal(0, 1, L("Gerando serviços variáveis..."));
    try {
        if (FOperacao == 1)
            Gerar();
        else
            Excluir();
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message() + QLatin1Char('\n') + L("  Processo cancelado! "));
        Abort(); // rolls the run back; the error line tells why
    }
    MsgTree(tmSucesso, L("Processo concluído! "));
}

void TKalvoDPGerarServVariavel::Gerar()
{
    const QHash<int, Decimal> origem = TotaisFixos(FCodigoEscritOrig);
    const QHash<int, Decimal> destino = TotaisFixos(FCodigoEscritDest);

    QVariantList params{FCodigoEscritOrig, FDataInicial, FDataFinal};
    QString sql = L("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, VALORTOTALSERVVAR, "
                    "OBSERVSERVVAR, SITANTECIPACAO, CODIGOUSUARIO, DATAHORALCTO from SERVICOVARIAVEL "
                    "where CODIGOESCRIT = ? and DATASERVVAR between ? and ?");
    sql += A::Filtro(L("CODIGOCLIENTE"), FClientes, params);
    sql += A::Filtro(L("CODIGOSERVICOESCRIT"), FServicos, params);
    if (!FConsideraVarFat)
        sql += L(" and SERIENS is null and NUMERONS is null");
    sql += L(" order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
    const Nutildb::TnSQLResult linhas = Nutildb::AbrirSQL(sql, params);

    // What an earlier generation carried and no invoice holds is replaced.
    QVariantList pd{FCodigoEscritDest, FDataInicial, FDataFinal, kMarca};
    QString del = L("delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ? "
                    "and CHAVEORIGEM = ? and SERIENS is null and NUMERONS is null");
    del += A::Filtro(L("CODIGOCLIENTE"), FClientes, pd);
    del += A::Filtro(L("CODIGOSERVICOESCRIT"), FServicos, pd);
    Nutildb::ExecutarSQLDireto(del, pd);

    int cliente = -1;
    Decimal razao;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        auto f = [&](const char *n) { return linhas->FieldByName(L(n)); };
        if (f("CODIGOCLIENTE")->AsInteger() != cliente) {
            cliente = f("CODIGOCLIENTE")->AsInteger();
            const auto o = origem.constFind(cliente);
            const auto d = destino.constFind(cliente);
            razao = Razao(o == origem.constEnd() ? std::nullopt : std::optional<Decimal>(*o),
                          d == destino.constEnd() ? std::nullopt : std::optional<Decimal>(*d));
        }
        if (razao.IsZero())
            continue;
        try {
            const Decimal valor = Nutil::RoundValor(f("VALORTOTALSERVVAR")->AsDecimal() * razao, 2);
            KalvoInserirServicoVariavel({.CodigoEscrit = FCodigoEscritDest,
                                         .CodigoCliente = cliente,
                                         .CodigoServicoEscrit = f("CODIGOSERVICOESCRIT")->AsInteger(),
                                         .DataServVar = f("DATASERVVAR")->AsDate(),
                                         .SeqPreferida = f("SEQSERVVAR")->AsInteger(),
                                         .Colunas = {{L("QTDADESERVVAR"), Decimal(1).ToVariant()},
                                                     {L("VALORUNITSERVVAR"), valor.ToVariant()},
                                                     {L("VALORTOTALSERVVAR"), valor.ToVariant()},
                                                     {L("OBSERVSERVVAR"), f("OBSERVSERVVAR")->Value()},
                                                     {L("SITANTECIPACAO"), f("SITANTECIPACAO")->Value()},
                                                     {L("CODIGOUSUARIO"), f("CODIGOUSUARIO")->Value()},
                                                     {L("DATAHORALCTO"), f("DATAHORALCTO")->Value()},
                                                     {L("ORIGEMDADO"), 1},
                                                     {L("CHAVEORIGEM"), kMarca}}});
            ItemGravado();
        } catch (const EnAbort &) {
            throw;
        } catch (const EnException &) {
            throw EnException(L("Problemas na geração dos serviços variáveis!"));
        }
    }
    AtualizarDM(L("TKalvoDMServicoVariavel"));
}

void TKalvoDPGerarServVariavel::Excluir()
{
    try {
        QVariantList pd{FCodigoEscritDest, FDataInicial, FDataFinal, kMarca};
        QString del = L("delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ? "
                        "and CHAVEORIGEM = ? and SERIENS is null and NUMERONS is null");
        del += A::Filtro(L("CODIGOSERVICOESCRIT"), FServicos, pd);
        del += A::Filtro(L("CODIGOCLIENTE"), FClientes, pd);
        ItemGravado(Nutildb::ExecutarSQLDireto(del, pd));
    } catch (const EnException &e) {
        throw EnException(L("Não foi possivel deletar os serviços variáveis! ") + e.Message());
    }
    AtualizarDM(L("TKalvoDMServicoVariavel"));

    // What was carried for the chosen services and clients and is invoiced stays: each one is refused.
    const auto chave = [](const Nutildb::TnSQLResult &r) {
        return L("%1|%2|%3|%4")
            .arg(r->FieldByName(L("CODIGOCLIENTE"))->AsInteger())
            .arg(r->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger())
            .arg(r->FieldByName(L("DATASERVVAR"))->AsDate().toString(Qt::ISODate))
            .arg(r->FieldByName(L("SEQSERVVAR"))->AsInteger());
    };
    QSet<QString> recusados;
    QVariantList pf{FCodigoEscritDest, FDataInicial, FDataFinal, kMarca};
    QString fat = L("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, SERIENS, NUMERONS from "
                    "SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ? and CHAVEORIGEM = ? "
                    "and not (SERIENS is null and NUMERONS is null)");
    fat += A::Filtro(L("CODIGOSERVICOESCRIT"), FServicos, pf);
    fat += A::Filtro(L("CODIGOCLIENTE"), FClientes, pf);
    fat += L(" order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
    const Nutildb::TnSQLResult faturados = Nutildb::AbrirSQL(fat, pf);
    for (faturados->First(); !faturados->Eof(); faturados->Next()) {
        recusados.insert(chave(faturados));
        ItemRecusado(L("Serviço variável do escritório %1, cliente %2, serviço %3, de %4 não foi excluído: já faturado "
                       "na nota %5 %6.")
                         .arg(FCodigoEscritDest)
                         .arg(faturados->FieldByName(L("CODIGOCLIENTE"))->AsInteger())
                         .arg(faturados->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger())
                         .arg(faturados->FieldByName(L("DATASERVVAR"))->AsDate().toString(L("dd/MM/yyyy")))
                         .arg(faturados->FieldByName(L("SERIENS"))->AsString().trimmed())
                         .arg(faturados->FieldByName(L("NUMERONS"))->AsString().trimmed()));
    }

    // The other rows that stay in the period: typed ones, and invoiced carried ones of other clients.
    QVariantList ps{FCodigoEscritDest, FDataInicial, FDataFinal, kMarca};
    QString sql = L("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR from "
                    "SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ? "
                    "and ((SERIENS is not null and NUMERONS is not null and CHAVEORIGEM = ?) "
                    "or CHAVEORIGEM is null or CHAVEORIGEM = '')");
    sql += A::Filtro(L("CODIGOSERVICOESCRIT"), FServicos, ps);
    sql += L(" order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
    const Nutildb::TnSQLResult ficam = Nutildb::AbrirSQL(sql, ps);
    TnMsgTreeNode *no = nullptr;
    for (ficam->First(); !ficam->Eof(); ficam->Next()) {
        if (recusados.contains(chave(ficam)))
            continue;
        if (!no)
            no = MsgTree(tmAviso, L("Os seguintes serviços variáveis não foram excluidos: "));
        MsgTree(tmInformacao,
                L("Escritório: %1  Cliente: %2  Serviço: %3")
                    .arg(ficam->FieldByName(L("CODIGOESCRIT"))->AsInteger())
                    .arg(ficam->FieldByName(L("CODIGOCLIENTE"))->AsInteger())
                    .arg(ficam->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger()),
                no);
    }
}

QString TKalvoDPGerarServVariavel::TextoConclusao(const TnResultadoExecucao &r) const
{
    if (FOperacao == 2 && r.Status == TnStatusExecucao::Concluido && r.Gravados == 0 && r.Recusados == 0)
        return L("Nada foi gravado: não há serviços variáveis gerados a excluir no período.");
    return TnDMPowerParam::TextoConclusao(r);
}

KALVO_REGISTER_CLASS(TKalvoDPGerarServVariavel);
