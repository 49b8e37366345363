// Fixed services to variable services, written one by one in the run's transaction with safely taken sequences; a
// service converted already for the date is left alone, so a second run adds nothing.
#include "billing/processes/KalvoDPGerarFixoVariavel.h"

#include "billing/model/KalvoDMServicoVariavel.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"
#include "framework/modules/ConclusaoAnteriores.h"

#include <QSet>

namespace
{
namespace A = KalvoServicoVariavelApoio;
// Turns the fixed services of an office into variable services dated on the emission day,
// converting currency values on the way. Executar selects the candidates, skips those already
// converted, refuses those without a quotation, inserts the rest and counts the outcomes that
// TextoConclusao reports. This text is more than a label: it is written to each new row and later
// searched for to recognise earlier conversions, so changing it would make existing rows look
// unconverted.
const QString kObservacao = QStringLiteral("Serviço Fixo");
} // namespace

void TKalvoDPGerarFixoVariavel::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPGerarFixoVariavel"), L("02 Movimentos\\02 Faturamento"),
            L("Gerar Serviços Fixos para Variáveis"), 16, true);
}

void TKalvoDPGerarFixoVariavel::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Gerar Serviços Fixos para Variáveis"));
    p.Add(A::ParamEscritorio(L("pCodigoEscrit"), 0));
    p.Add(A::ParamData(L("pDataEmissao"), L("Data Emissão"), 1, true));
    p.Add(A::ParamCliente(L("pCodigoCliente"), 3, true));
    p.Add(A::ParamData(L("pDataAtual"), L("Data Cotação"), 3, false));
    p.Add(A::ParamServico(L("pCodigoServicoEscrit"), 4, true));
    p.OnParamEnter = [this](TnpqPowerParam &s, TnpqParamItem &i) { npqPowerParamParamEnter(s, i); };
}

void TKalvoDPGerarFixoVariavel::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Suggests today; the person can change it before running.
    Param(L("pDataEmissao")).SetAsDate(QDate::currentDate());
    const int escrit = A::EscritorioAtivo();
    if (escrit != 0)
        Param(L("pCodigoEscrit")).SetAsInteger(escrit);
    else
        Param(L("pCodigoEscrit")).Clear();
}

void TKalvoDPGerarFixoVariavel::npqPowerParamParamEnter(TnpqPowerParam &, TnpqParamItem &item)
{
    // Entering the field fills in today's date, replacing what was there. If it is never entered
    // it may stay empty, which Executar handles.
    if (item.Alias().compare(L("pDataAtual"), Qt::CaseInsensitive) == 0)
        item.SetAsDate(QDate::currentDate());
}

void TKalvoDPGerarFixoVariavel::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each fixed service carried into the variable services of the date is an item
    // Reset on each run, because TextoConclusao reads it afterwards and would otherwise add up
    // several runs.
    FJaGravados = 0;
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const QDate emissao = Param(L("pDataEmissao")).GetAsDate();
    // This date goes into the selection, the search for earlier conversions and each new row, so
    // the run can't continue without it.
    if (!emissao.isValid())
        throw EnField(L("pDataEmissao"), L("Informe a data de emissão."));
    QDate dataCotacao = Param(L("pDataAtual")).GetAsDate();
    if (!dataCotacao.isValid())
        dataCotacao = QDate::currentDate();

    // Office and date fill the first two placeholders; each filter below appends its values in the
    // order its text joins the query.
    QVariantList params{escrit, emissao};
    // A service whose final validity is the emission day itself still counts, and a null one has
    // no end.
    QString sql = L("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICOFIXO, CODIGOMOEDA from SERVICOFIXO "
                    "where CODIGOESCRIT = ? and (COMPETFINALVALID is null or COMPETFINALVALID >= ?)");
    sql += A::Filtro(L("CODIGOCLIENTE"), Param(L("pCodigoCliente")).GetAsString(), params);
    sql += A::Filtro(L("CODIGOSERVICOESCRIT"), Param(L("pCodigoServicoEscrit")).GetAsString(), params);
    // When several fixed services share a client and service, the one with the earliest validity
    // comes first and is the one converted.
    sql += L(" order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID");
    const Nutildb::TnSQLResult fixos = Nutildb::AbrirSQL(sql, params);
    if (fixos->IsEmpty())
        return;

    // Placed after the early return, so the variable-service module is updated only when there was
    // something to process. As a destructor it also runs when the loop throws.
    struct Fim {
        ~Fim() { AtualizarDM(L("TKalvoDMServicoVariavel")); }
    } fim;

    ConfigurarProgressoTotal(0, fixos->RecordCount(), L("Gerando informações do Serviço Fixo para o Serviço Variável"));
    int problemas = 0;
    QSet<QString> convertidos; // "client|service" written by this run
    for (fixos->First(); !fixos->Eof(); fixos->Next()) {
        const int cliente = fixos->FieldByName(L("CODIGOCLIENTE"))->AsInteger();
        const int servico = fixos->FieldByName(L("CODIGOSERVICOESCRIT"))->AsInteger();
        Decimal valor = fixos->FieldByName(L("VALORSERVICOFIXO"))->AsDecimal();
        const TnField *campoMoeda = fixos->FieldByName(L("CODIGOMOEDA"));
        const int moeda = campoMoeda->IsNull() ? 0 : campoMoeda->AsInteger();
        // Counted before any `continue`, so skipped and refused services also move the bar and it
        // can reach the end.
        IncProgressoTotal();
        // Converted already for this date (by an earlier run, or by another fixed service of the same
        // client and service in this one): nothing more.
        const QString chave = QString::number(cliente) + u'|' + QString::number(servico);
        if (convertidos.contains(chave))
            continue;
        // The match includes the observation text, so a variable service of the same day with a
        // different observation doesn't prevent the conversion.
        if (nDMSQLDataSet::PegarTemRegistro(L("SERVICOVARIAVEL"),
                                            L("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? "
                                              "and DATASERVVAR = ? and OBSERVSERVVAR = ?"),
                                            {escrit, cliente, servico, emissao, kObservacao})) {
            // Remembering the key makes a repeated client and service count once. It adds to both
            // the run's items and FJaGravados, so the conclusion can tell earlier conversions from
            // new ones.
            convertidos.insert(chave);
            ++FJaGravados;
            ItemGravado();
            continue;
        }
        if (moeda != 0) {
            // The day searched depends on the currency's quotation type as well as the requested
            // date, so the message below names the resulting day.
            const QDate dia = A::DataCotacao(A::TipoCotacao(moeda), dataCotacao);
            const std::optional<Decimal> cotacao = A::Cotacao(moeda, dia);
            // A missing quotation refuses only this service and the run goes on. Its key is not
            // stored, so another fixed service of the same client and service still gets its
            // chance.
            if (!cotacao) {
                ItemRecusado(A::SemCotacao(moeda, dia) + L(". Serviço não inserido."));
                ++problemas;
                continue;
            }
            // Rounding waits until the insert: 10.00 at a quotation of 5.4321 gives 54.321, stored
            // as 54.32.
            valor = valor * *cotacao;
        }
        // The variable-service entity refuses a service blocked for the client: the run stops on it.
        if (nDMSQLDataSet::PegarTemRegistro(L("CLIENTESERVICOESCRIT"),
                                            L("CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"), {cliente, servico}))
            throw EnException(L("Cliente %1, serviço %2: ").arg(cliente).arg(servico) + KalvoSClienteServicoEscrit());
        // The quantity is 1, so the unit value and the total are the same rounded amount.
        KalvoInserirServicoVariavel({.CodigoEscrit = escrit,
                                     .CodigoCliente = cliente,
                                     .CodigoServicoEscrit = servico,
                                     .DataServVar = emissao,
                                     .Colunas = {{L("QTDADESERVVAR"), Decimal(1).ToVariant()},
                                                 {L("VALORUNITSERVVAR"), Nutil::RoundValor(valor, 2).ToVariant()},
                                                 {L("VALORTOTALSERVVAR"), Nutil::RoundValor(valor, 2).ToVariant()},
                                                 {L("OBSERVSERVVAR"), kObservacao},
                                                 {L("SITANTECIPACAO"), 1},
                                                 {L("ORIGEMDADO"), 2}}});
        // Stored only after the insert has succeeded, so the set holds just pairs that have a
        // variable service for the date.
        convertidos.insert(chave);
        ItemGravado();
    }
    // Only refusals count as problems; a run that found everything already converted still ends
    // with the success message.
    if (problemas > 0)
        MsgTree(tmAviso, L("Foram encontrados (%1) registros com problemas.").arg(problemas));
    else
        MsgTree(tmSucesso, L("Concluído com sucesso!"));
}

QString TKalvoDPGerarFixoVariavel::TextoConclusao(const TnResultadoExecucao &r) const
{
    // Passes the base text along with the number converted earlier, so a repeated run can be
    // reported as having no new service.
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhum serviço novo"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarFixoVariavel);
