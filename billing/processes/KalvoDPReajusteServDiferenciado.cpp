// Readjustment of service prices and its one-level undo. Each run is the one transaction of the process run.
#include "billing/processes/KalvoDPReajusteServDiferenciado.h"

#include "billing/processes/KalvoDPReajusteServicoFixo.h"
#include "billing/processes/KalvoFuncoes.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"

namespace
{

// A null column reads as a default Decimal, so the price and quantity arithmetic here never
// handles null itself.
Decimal Dec(const TnField *f)
{
    return f->IsNull() ? Decimal() : f->AsDecimal();
}

// Gives the variable service at `sel`'s row the unit price `unit`, its total (quantity times unit, worked out in
// exact decimals, as SQL on SQLite would not) and the kept price `anterior` (null once undone).
void GravarVariavel(const Nutildb::TnSQLResult &sel, const Decimal &unit, const QVariant &anterior)
{
    // The product stays exact until it is written, and only the total is rounded: 1.25 x 10.33 =
    // 12.9125 is stored as 12.91. The unit price goes in just as the caller passed it.
    const Decimal total = Dec(sel->FieldByName(L("QTDADESERVVAR"))) * unit;
    // The five key columns come from the selected row, so each select that feeds this function
    // must return them along with QTDADESERVVAR. The values are listed in the order of the
    // placeholders.
    Nutildb::ExecutarSQLDireto(
        L("update SERVICOVARIAVEL set VALORUNITSERVVAR = ?, VALORTOTALSERVVAR = ?, VALORANTERIORUNITSERVVAR = ? "
          "where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ? and "
          "SEQSERVVAR = ?"),
        {unit.ToVariant(), Nutil::RoundValor(total, 2).ToVariant(), anterior,
         sel->FieldByName(L("CODIGOESCRIT"))->Value(), sel->FieldByName(L("CODIGOCLIENTE"))->Value(),
         sel->FieldByName(L("CODIGOSERVICOESCRIT"))->Value(), sel->FieldByName(L("DATASERVVAR"))->Value(),
         sel->FieldByName(L("SEQSERVVAR"))->Value()});
}

} // namespace

// ---------------------------------------------------------------- shared

void TKalvoDPReajusteServDifBase::AdicionarParametros(bool reajuste)
{
    // Both forms share these parameters; `reajuste` changes the captions, the hints and a few
    // defaults. Positions 2, 6 and 7 are left free here, and the readjustment form fills them with
    // its percentage and rounding fields.
    TnpqPowerParam &p = npqPowerParam();
    // The value "1" or "2" picks the whole path of the run: Executar branches on it, and
    // npqPowerParamParamChange uses it to enable the client fields.
    p.Add({.Alias = L("pReajustarServ"),
           .Caption = reajuste ? L("Reajustar") : L("Cancelar Reajuste"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Cadastro de Serviços=1;Serviços Diferenciados=2"),
           .Position = 1,
           .Requerid = true,
           .Value = L("1"),
           .Hint = reajuste ? L("Serviços a serem reajustados") : L("Serviços a serem cancelados os reajustes")});
    p.Add({.Alias = L("pConsideraClieBaixa"),
           .Caption = L("Considerar clientes baixados"),
           .Position = 3,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO")});
    p.Add({.Alias = L("pReajustarServicosVariaveis"),
           .Caption = reajuste ? L("Reajustar Serviços Variáveis") : L("Desfazer Reajustes Em Serviços Variáveis"),
           .Position = 4,
           .Requerid = reajuste,
           .Value = L("0"),
           .Dicionario = L("DICSIMNAO"),
           .Hint = reajuste ? L("Reajustar serviços variáveis")
                            : L("Desfazer os reajustes efetuados em serviços variáveis a partir da data inicial "
                                "(abaixo)")});
    p.Add({.Alias = L("pDataInicial"),
           .Caption = L("Data Inicial"),
           .CtrlType = ntcActData,
           .Position = 5,
           .Dicionario = L("DICDATA"),
           .Hint = reajuste ? L("Data inicial dos serviços variáveis a serem reajustados")
                            : L("Data inicial dos serviços variáveis a terem os seus reajustes desfeitos")});
    // The two defaults, "0" for the readjustment and empty for the undo, lead to the same result,
    // because Filtro adds no condition for either.
    p.Add({.Alias = L("pCodigoServicoEscrit"),
           .Caption = L("Serviço"),
           .CtrlType = ntcLink,
           .Position = 8,
           .Value = reajuste ? L("0") : QString(),
           .Dicionario = L("CodigoServicoEscrit"),
           .Consult = L("KalvoDCServicoEscrit"),
           .ConsultFields = L("CODIGOSERVICOESCRIT"),
           .ConsultMultSelect = true});
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Cliente"),
           .CtrlType = ntcLink,
           .Position = 9,
           .Dicionario = L("CODIGOCLIENTE"),
           .Consult = L("KalvoDCCliente"),
           .ConsultFields = L("CODIGOCLIENTE"),
           .ConsultMultSelect = true});
    // The handler drops the sender and passes on the changed item alone, which lets
    // DepoisConfigurar call the same method by hand.
    p.OnParamChange = [this](TnpqPowerParam &, TnpqParamItem &item) { npqPowerParamParamChange(item); };
}

void TKalvoDPReajusteServDifBase::DepoisConfigurar(QObject *form)
{
    // The default values raise no change by themselves that this code relies on, so the rules are
    // applied once here. Otherwise the form could open with fields enabled that do not fit the
    // initial choices.
    TnDMPowerParam::DepoisConfigurar(form);
    npqPowerParamParamChange(Param(L("pReajustarServ")));
    // Only the readjustment form adds pArredondar, so the control is looked up and tested before
    // use; the undo form passes over this step.
    if (TnpqParamItem *a = EdFindFieldControl(L("pArredondar")))
        npqPowerParamParamChange(*a);
}

void TKalvoDPReajusteServDifBase::npqPowerParamParamChange(TnpqParamItem &item)
{
    if (item.Alias().compare(L("pArredondar"), Qt::CaseInsensitive) == 0) {
        // A rounding value has a meaning only for rounding up (2) or down (3). ValidarDado later
        // reads the enabled state set here to decide whether the value must be checked.
        const QString v = item.GetAsString();
        EdRequiredField(L("pValorArred"), v == L("2") || v == L("3"));
        EdEnabledField(L("pValorArred"), v == L("2") || v == L("3"));
    }
    if (item.Alias().compare(L("pReajustarServ"), Qt::CaseInsensitive) == 0) {
        // The client filter and the question about written-off clients belong to prices kept per
        // client. The service table has no client, so its run leaves both fields disabled.
        const bool diferenciado = item.GetAsString() == L("2");
        EdEnabledField(L("pCodigoCliente"), diferenciado);
        EdEnabledField(L("pConsideraClieBaixa"), diferenciado);
    }
    // This part runs whichever item changed, so the start date follows the variable services
    // answer even on the first calls from DepoisConfigurar. The date is required only while
    // variable services take part.
    const bool variaveis = Param(L("pReajustarServicosVariaveis")).GetAsString() != L("0");
    EdEnabledField(L("pDataInicial"), variaveis);
    EdRequiredField(L("pDataInicial"), variaveis);
}

void TKalvoDPReajusteServDifBase::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each price readjusted (or given back) is an item
    // PostarResumo also empties the list, but a run that ends in an exception never gets there;
    // without this its lines would show up in the next summary.
    FLinhas.clear();
    // Each derived class supplies both branches, readjusting or undoing. A value other than "1"
    // goes to the prices kept per client.
    if (Param(L("pReajustarServ")).GetAsString() == L("1"))
        ServicosRegistro();
    else
        ServicosDiferenciados();
}

QString TKalvoDPReajusteServDifBase::Filtro(const char *alias, const QString &coluna, QVariantList &params)
{
    // Returns a piece of SQL that starts with " and ", or nothing when there is no filter, so it
    // can be appended to any where clause that already has a condition.
    const QString texto = Param(L(alias)).GetAsString().trimmed();
    if (texto.isEmpty() || texto == L("0")) // the default "0" stands for every code
        return QString();
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(coluna, texto);
    // Parameters are appended in the order of the calls, so the calls must follow the order in
    // which the pieces appear in the statement. Swapping two calls without swapping their text
    // would bind client codes to the service column.
    params += c.params;
    return L(" and ") + c.sql;
}

bool TKalvoDPReajusteServDifBase::ConsideraBaixados()
{
    // An empty or unreadable answer counts as 0, which means written-off clients are left out.
    return Param(L("pConsideraClieBaixa")).GetAsIntegerDef(0) != 0;
}

QString TKalvoDPReajusteServDifBase::SelectDiferenciados(QVariantList &params, bool somenteComAnterior)
{
    // The contracts are tested with exists and not joined, so a client with three contracts still
    // gives one row per service. A join would repeat the row, and a readjustment would then be
    // applied to it more than once.
    QString sql = L("select SD.CODIGOCLIENTE, SD.CODIGOSERVICOESCRIT, SD.VALORANTERIORDIFEREN, SD.VALORSERVICODIFEREN, "
                    "SE.DESCRSERVICOESCRIT from SERVICODIFERENCIADO SD "
                    "join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SD.CODIGOSERVICOESCRIT "
                    "where exists (select 1 from SERVICOCONTRATO SC where SC.CODIGOCLIENTE = SD.CODIGOCLIENTE");
    // One contract without a write-off date is enough: a client with one closed and one open
    // contract stays in the selection.
    if (!ConsideraBaixados())
        sql += L(" and SC.DATABAIXACLIENTE is null");
    sql += L(")");
    // A kept value of 0 is the column's default, never a readjusted price: restoring it would wipe the price.
    if (somenteComAnterior)
        sql += L(" and SD.VALORANTERIORDIFEREN is not null and SD.VALORANTERIORDIFEREN <> 0");
    sql += Filtro("pCodigoCliente", L("SD.CODIGOCLIENTE"), params);
    sql += Filtro("pCodigoServicoEscrit", L("SD.CODIGOSERVICOESCRIT"), params);
    return sql + L(" order by SD.CODIGOCLIENTE, SD.CODIGOSERVICOESCRIT");
}

QString TKalvoDPReajusteServDifBase::CondicaoVariaveis(bool diferenciado, QVariantList &params)
{
    // Leaves out the variable services that already carry a nonzero NUMERONS, so neither the
    // readjustment nor the undo touches them.
    QString sql = L("(SV.NUMERONS is null or SV.NUMERONS = 0)");
    const QDate inicio = Param(L("pDataInicial")).IsEmpty() ? QDate() : Param(L("pDataInicial")).GetAsDate();
    // The start date is inclusive and has no matching end: with 1 March, services of that day and
    // of all later days are taken. Without a valid date, the age of the service does not matter.
    if (inicio.isValid()) {
        sql += L(" and SV.DATASERVVAR >= ?");
        params << inicio;
    }
    // The same subquery, taken as exists or as not exists, splits the variable services in two. A
    // service whose client has its own price for it goes with the run over those prices, the
    // others with the run over the service table, so no row belongs to both.
    sql += diferenciado ? L(" and exists") : L(" and not exists");
    sql += L(" (select 1 from SERVICODIFERENCIADO SD where SD.CODIGOCLIENTE = SV.CODIGOCLIENTE and "
             "SD.CODIGOSERVICOESCRIT = SV.CODIGOSERVICOESCRIT)");
    // The date's placeholder comes first in the text, then the client's, then the service's;
    // `params` is filled in that same order.
    sql += Filtro("pCodigoCliente", L("SV.CODIGOCLIENTE"), params);
    sql += Filtro("pCodigoServicoEscrit", L("SV.CODIGOSERVICOESCRIT"), params);
    return sql;
}

QString TKalvoDPReajusteServDifBase::Prefixo(bool diferenciado, const QVariant &cliente, const QVariant &servico,
                                             const QString &descricao)
{
    // Leaves out what the filter already makes plain. With no single code in either filter, client
    // 7 and service 12 give "Cliente: 7, Serv.: 0012 - description, "; with one service chosen,
    // the service part is dropped from each line.
    QString r;
    if (diferenciado && !KalvoCodigoUnico(Param(L("pCodigoCliente")).GetAsString()))
        r += L("Cliente: ") + QString::number(cliente.toInt()) + L(", ");
    if (!KalvoCodigoUnico(Param(L("pCodigoServicoEscrit")).GetAsString()))
        r += L("Serv.: ") + QString::number(servico.toInt()).rightJustified(4, u'0') + L(" - ") + descricao.trimmed() +
             L(", ");
    return r;
}

bool TKalvoDPReajusteServDifBase::AtualizarLinha(const QString &sql, const QVariantList &params)
{
    // A savepoint keeps the run's transaction usable after a failed row (PostgreSQL aborts it otherwise).
    TnSavepoint sp(nDMConexao());
    // Only database errors turn into a refused row; any other exception leaves the run. True means
    // that the statement ran without error, as the number of rows it changed is not looked at.
    try {
        Nutildb::ExecutarSQLDireto(sql, params);
        sp.Release();
        return true;
    } catch (const EnDatabase &) {
        sp.RollbackTo();
        return false;
    }
}

void TKalvoDPReajusteServDifBase::Percorrer(const QString &select, const QVariantList &params, bool diferenciado,
                                            const char *campoPreco, const char *rotulo,
                                            const std::function<Decimal(const Decimal &)> &novo,
                                            const QString &atualizacao, const char *campoRetornado)
{
    // Serves both directions. With `novo`, the price to write is worked out from `campoPreco` and
    // bound to the update; with an empty `novo`, it is read from `campoRetornado` for the message
    // only, and the update copies it column to column. An undo must therefore pass
    // `campoRetornado` and have it in its select.
    Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(select, params);
    ConfigurarProgressoTotal(0, sel->RecordCount());
    SetProgressoVisivel(!sel->IsEmpty());
    for (sel->First(); !sel->Eof(); sel->Next()) {
        IncProgressoTotal();
        const Decimal atual = Dec(sel->FieldByName(L(campoPreco)));
        const Decimal gravado = novo ? novo(atual) : Dec(sel->FieldByName(L(campoRetornado)));
        // CODIGOCLIENTE is read only for prices kept per client; the select over the service table
        // does not return that column.
        const QVariant cliente = diferenciado ? sel->FieldByName(L("CODIGOCLIENTE"))->Value() : QVariant();
        const QVariant servico = sel->FieldByName(L("CODIGOSERVICOESCRIT"))->Value();
        const QString prefixo =
            Prefixo(diferenciado, cliente, servico, sel->FieldByName(L("DESCRSERVICOESCRIT"))->AsString());
        // The list must match the placeholders of `atualizacao` in order: new price if there is
        // one, client if there is one, service last. A readjustment per client binds three values,
        // an undo on the service table just one.
        QVariantList valores;
        if (novo)
            valores << gravado.ToVariant();
        if (diferenciado)
            valores << cliente;
        valores << servico;
        // A refused row is reported and the loop goes on, so one bad price does not stop the
        // others.
        if (AtualizarLinha(atualizacao, valores)) {
            FLinhas << prefixo + L("Vlr Atual: ") + nFormatarNumero(atual) + L(", ") + L(rotulo) +
                           nFormatarNumero(gravado) + L(".");
            ItemGravado();
        } else {
            // The refusal names the row whatever the filter.
            QString nome = diferenciado ? L("Cliente: ") + QString::number(cliente.toInt()) + L(", ") : QString();
            nome += L("Serv.: ") + QString::number(servico.toInt()).rightJustified(4, u'0') + L(" - ") +
                    sel->FieldByName(L("DESCRSERVICOESCRIT"))->AsString().trimmed();
            ItemRecusado(nome + L(": não alterado."));
        }
    }
}

void TKalvoDPReajusteServDifBase::PostarResumo()
{
    // The lines hang under the success node as its children. Variable services add no line of
    // their own here; they count only through ItemGravado.
    TnMsgTreeNode *resumo = MsgTree(tmSucesso, L("Concluído!"));
    for (const QString &l : std::as_const(FLinhas))
        MsgTree(tmInformacao, l, resumo);
    FLinhas.clear();
}

// ---------------------------------------------------------------- readjustment

void TKalvoDPReajusteServDiferenciado::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPReajusteServDiferenciado"), L("01 Cadastros\\20 Clientes"),
                                    L("Reajustar Serviços e Serviços Diferenciados"), 32);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPReajusteServDiferenciado::DataModuleCreate()
{
    // The base class sets itself up before any parameter is added. The shared parameters come
    // first in the code, but Position decides where the three added below stand among them.
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    npqPowerParam().SetCaption(L("Reajustar Serviços e Serviços Diferenciados"));
    AdicionarParametros(true);
    TnpqPowerParam &p = npqPowerParam();
    p.Add({.Alias = L("pPercentual"),
           .Caption = L("Percentual de reajuste"),
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("DICNUMERICO"),
           .Hint = L("Percentual a ser aplicado sobre o valor")});
    p.Add({.Alias = L("pArredondar"),
           .Caption = L("Arredondar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Não=1;Sim aumentar=2;Sim diminuir=3;"),
           .Position = 6,
           .Value = L("1")});
    // Starts disabled because pArredondar starts at "1", no rounding; npqPowerParamParamChange
    // enables it for 2 and 3.
    p.Add({.Alias = L("pValorArred"),
           .Caption = L("Valor Arredondamento"),
           .Position = 7,
           .Dicionario = L("DICINTEIRO2"),
           .Enabled = false});
}

void TKalvoDPReajusteServDiferenciado::ValidarDado()
{
    // Runs the base checks first, then those that depend on more than one field.
    TnDMPowerParam::ValidarDado();
    // Prices can be lowered to nothing, not below it.
    if (Param(L("pPercentual")).GetAsDecimal() < Decimal(-100))
        throw EnField(L("pPercentual"), L("O percentual de reajuste não pode ser menor que -100%."));
    if (Param(L("pArredondar")).IsEmpty())
        throw EnField(L("pArredondar"), L("Informe como arredondar os valores."));
    // The value is checked only while the field is enabled. The default of -1 makes empty or
    // unreadable text fail the same test as 0 or a negative number.
    const TnpqParamItem &arred = Param(L("pValorArred"));
    if (arred.Enabled() && arred.GetAsIntegerDef(-1) <= 0)
        throw EnField(L("pValorArred"), L("Informe um valor de arredondamento inteiro maior que zero."));
}

Decimal TKalvoDPReajusteServDiferenciado::Percentual()
{
    return Param(L("pPercentual")).GetAsDecimal();
}

Decimal TKalvoDPReajusteServDiferenciado::Novo(const Decimal &valor)
{
    // The one place where a new price is worked out, used for table prices, client prices and
    // variable services alike, so all three follow the same percentage and rounding. The defaults,
    // 1 and 0, mean no rounding.
    return Kalvosfuncoes::ValorReajustado(valor, Percentual(), Param(L("pArredondar")).GetAsIntegerDef(1),
                                          Param(L("pValorArred")).GetAsIntegerDef(0));
}

void TKalvoDPReajusteServDiferenciado::ServicosRegistro()
{
    // The question comes first, so it is asked even for 0%. A zero percentage then stops the run
    // before any update: writing the same price again would also copy it over the kept one, and
    // the undo would have nothing to go back to.
    if (!Confirmar(L("Deseja realmente efetuar o reajuste dos serviços?")) || Percentual().IsZero())
        return;
    QVariantList params;
    // "where 1 = 1" gives the optional filter, which starts with " and ", a condition to follow.
    const QString sql = L("select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT "
                          "where 1 = 1") +
                        Filtro("pCodigoServicoEscrit", L("CODIGOSERVICOESCRIT"), params) +
                        L(" order by CODIGOSERVICOESCRIT");
    // SQL reads the right-hand sides from the row as it was, so the old price is kept although the
    // same statement replaces it. Only one level is held: if 100 becomes 110 and a second run
    // makes it 121, the kept price is 110 and 100 is gone.
    Percorrer(
        sql, params, false, "VALORSERVICOESCRIT", "Vlr Novo: ", [this](const Decimal &atual) { return Novo(atual); },
        L("update SERVICOESCRIT set VALORANTSERVICOESCRIT = VALORSERVICOESCRIT, "
          "VALORSERVICOESCRIT = :pVALORSERVICOESCRIT where CODIGOSERVICOESCRIT = :pCODIGOSERVICOESCRIT"));
    if (Param(L("pReajustarServicosVariaveis")).GetAsIntegerDef(0) == 1)
        ReajustarServicosVariaveis(false);
    PostarResumo();
}

void TKalvoDPReajusteServDiferenciado::ServicosDiferenciados()
{
    if (!Confirmar(L("Deseja realmente efetuar o reajuste dos serviços diferenciados?")) || Percentual().IsZero())
        return;
    QVariantList params;
    // Takes every matching price, with or without a kept one, since the readjustment is what fills
    // the kept price.
    const QString sql = SelectDiferenciados(params, false);
    Percorrer(
        sql, params, true, "VALORSERVICODIFEREN", "Vlr Novo: ", [this](const Decimal &atual) { return Novo(atual); },
        L("update SERVICODIFERENCIADO set VALORANTERIORDIFEREN = VALORSERVICODIFEREN, "
          "VALORSERVICODIFEREN = :pVALORSERVICODIFEREN where CODIGOCLIENTE = :pCODIGOCLIENTE and "
          "CODIGOSERVICOESCRIT = :pCODIGOSERVICOESCRIT"));
    if (Param(L("pReajustarServicosVariaveis")).GetAsIntegerDef(0) == 1)
        ReajustarServicosVariaveis(true);
    PostarResumo();
}

void TKalvoDPReajusteServDiferenciado::ReajustarServicosVariaveis(bool ADeveSerServicoDiferenciado)
{
    QVariantList params;
    // The contract must match both CODIGOESCRIT and CODIGOCLIENTE, and exists keeps each variable
    // service to a single row, so it is readjusted once.
    QString sql = L("select SV.CODIGOESCRIT, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT, SV.DATASERVVAR, SV.SEQSERVVAR, "
                    "SV.QTDADESERVVAR, SV.VALORUNITSERVVAR from SERVICOVARIAVEL SV "
                    "where exists (select 1 from SERVICOCONTRATO SC where SC.CODIGOESCRIT = SV.CODIGOESCRIT and "
                    "SC.CODIGOCLIENTE = SV.CODIGOCLIENTE");
    // ConsideraBaixados reads an empty answer as no, so emptiness is tested apart: here an empty
    // answer sets no limit on the contracts.
    if (!Param(L("pConsideraClieBaixa")).IsEmpty() && !ConsideraBaixados())
        sql += L(" and SC.DATABAIXACLIENTE is null");
    sql += L(") and ") + CondicaoVariaveis(ADeveSerServicoDiferenciado, params) +
           L(" order by SV.CODIGOESCRIT, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT, SV.DATASERVVAR, SV.SEQSERVVAR");
    Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(sql, params);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        const Decimal unit = Dec(sel->FieldByName(L("VALORUNITSERVVAR")));
        // The price read from the row is both the base of the new one and the value kept for the
        // undo. With quantity 3 and a price going from 100 to 110, the row ends with unit 110,
        // total 330 and kept price 100.
        GravarVariavel(sel, Novo(unit), unit.ToVariant());
        // There is no savepoint around these updates, unlike in AtualizarLinha: a database error
        // leaves the loop and goes up to the caller of the run.
        ItemGravado();
    }
}

KALVO_REGISTER_CLASS(TKalvoDPReajusteServDiferenciado);

// ---------------------------------------------------------------- undo

void TKalvoDPCancelaReajServDif::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPCancelaReajServDif"), L("01 Cadastros\\20 Clientes"),
                                    L("Cancelar Reajuste de Serviços e Serviços Diferenciados"), 33);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPCancelaReajServDif::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    npqPowerParam().SetCaption(L("Cancelar Reajuste de Serviços e Serviços Diferenciados"));
    // The undo needs no percentage or rounding, as it only puts kept prices back; the shared
    // parameters are all it has.
    AdicionarParametros(false);
}

void TKalvoDPCancelaReajServDif::ServicosRegistro()
{
    if (!Confirmar(L("Deseja realmente cancelar o reajuste dos serviços?")))
        return;
    QVariantList params;
    // A kept value of 0 is the column's default, never a readjusted price: restoring it would wipe the price.
    const QString sql = L("select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, VALORANTSERVICOESCRIT, DESCRSERVICOESCRIT "
                          "from SERVICOESCRIT where VALORANTSERVICOESCRIT is not null and VALORANTSERVICOESCRIT <> 0") +
                        Filtro("pCodigoServicoEscrit", L("CODIGOSERVICOESCRIT"), params) +
                        L(" order by CODIGOSERVICOESCRIT");
    // The empty function tells Percorrer to take the price from VALORANTSERVICOESCRIT. The update
    // leaves that column as it was, so a second undo finds the same row and writes the same price
    // again.
    Percorrer(sql, params, false, "VALORSERVICOESCRIT", "Vlr Retornado: ", {},
              L("update SERVICOESCRIT set VALORSERVICOESCRIT = VALORANTSERVICOESCRIT "
                "where CODIGOSERVICOESCRIT = :pCODIGOSERVICOESCRIT"),
              "VALORANTSERVICOESCRIT");
    if (Param(L("pReajustarServicosVariaveis")).GetAsIntegerDef(0) == 1)
        CancelarReajusteServicosVariaveis(false);
    PostarResumo();
}

void TKalvoDPCancelaReajServDif::ServicosDiferenciados()
{
    if (!Confirmar(L("Deseja realmente cancelar o reajuste dos serviços diferenciados?")))
        return;
    QVariantList params;
    // True limits the rows to those with a kept price; without it, the update below would copy
    // null or 0 over prices that were never readjusted.
    const QString sql = SelectDiferenciados(params, true);
    Percorrer(sql, params, true, "VALORSERVICODIFEREN", "Vlr Retornado: ", {},
              L("update SERVICODIFERENCIADO set VALORSERVICODIFEREN = VALORANTERIORDIFEREN "
                "where CODIGOCLIENTE = :pCODIGOCLIENTE and CODIGOSERVICOESCRIT = :pCODIGOSERVICOESCRIT"),
              "VALORANTERIORDIFEREN");
    if (Param(L("pReajustarServicosVariaveis")).GetAsIntegerDef(0) == 1)
        CancelarReajusteServicosVariaveis(true);
    PostarResumo();
}

void TKalvoDPCancelaReajServDif::CancelarReajusteServicosVariaveis(bool ADeveSerServicoDiferenciado)
{
    QVariantList params;
    // For variable services null alone marks a row with nothing to undo, because the undo itself
    // sets the kept price back to null. A second undo therefore passes over the rows already
    // restored.
    QString sql = L("select SV.CODIGOESCRIT, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT, SV.DATASERVVAR, SV.SEQSERVVAR, "
                    "SV.QTDADESERVVAR, SV.VALORANTERIORUNITSERVVAR from SERVICOVARIAVEL SV "
                    "where SV.VALORANTERIORUNITSERVVAR is not null and ") +
                  CondicaoVariaveis(ADeveSerServicoDiferenciado, params);
    if (!Param(L("pConsideraClieBaixa")).IsEmpty() && !ConsideraBaixados())
        sql += L(" and not exists (select 1 from SERVICOCONTRATO SC where SC.CODIGOESCRIT = SV.CODIGOESCRIT and "
                 "SC.CODIGOCLIENTE = SV.CODIGOCLIENTE and SC.DATABAIXACLIENTE is not null)");
    sql += L(" order by SV.CODIGOESCRIT, SV.CODIGOCLIENTE, SV.CODIGOSERVICOESCRIT, SV.DATASERVVAR, SV.SEQSERVVAR");
    Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(sql, params);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        // The total is worked out again from the current quantity, as only the unit price was
        // kept. Quantity 3 with a kept price of 100 gives unit 100 and total 300, and the null
        // QVariant clears the kept price.
        GravarVariavel(sel, Dec(sel->FieldByName(L("VALORANTERIORUNITSERVVAR"))), QVariant());
        ItemGravado();
    }
}

KALVO_REGISTER_CLASS(TKalvoDPCancelaReajServDif);
