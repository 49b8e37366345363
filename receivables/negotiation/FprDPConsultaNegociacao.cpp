/*
 * Queries saved negotiations through a parameter panel and shows them in one grid.
 * DataModuleCreate adds the parameters and the columns of the client dataset, ValidarDado refuses
 * contradictory filters, and Executar builds one grouped select from the same parameters and
 * refills the dataset. That dataset is the shared state: the grid displays it, and AbrirNegociacao
 * reads the chosen row back from it to open TnFprDPNegociacao. Parameters and columns are found by
 * name, so a name changed in DataModuleCreate has to change in the other methods too.
 */
#include "receivables/negotiation/FprDPConsultaNegociacao.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/ExibirModal.h"
#include "framework/modules/ParamComum.h"

void TnFprDPConsultaNegociacao::GerarPrincAction(TnActionList &list, int host)
{
    // Under a host outside this list no action is added, so the query does not appear there.
    if (!nRamoAtende({7, 51}, host))
        return;
    nNovaActionClasse(list, L("TnFprDPConsultaNegociacao"), L("01 Consultas"), L("Consulta Negociações"), 205);
}

void TnFprDPConsultaNegociacao::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Consulta Negociações"));
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 5));
    nParamComum::AdicionarPeriodo(p, 10, 15);
    p.Add({.Alias = L("pValorMinimo"), .Caption = L("Valor Mínimo"), .Position = 20, .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pValorMaximo"), .Caption = L("Valor Máximo"), .Position = 25, .Dicionario = L("DICVALOR")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente/Fornecedor"),
           .CtrlType = ntcLink,
           .Position = 30,
           .Dicionario = L("CodigoPessoaFin"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .ConsultMultSelect = true});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .CtrlType = ntcLink,
           .Position = 35,
           .Dicionario = L("CODIGOCONTA"),
           .Consult = L("TnFprDCFPRCONTA"),
           .ConsultFields = L("CODIGOCONTA"),
           .ConsultMultSelect = true});
    // Required and preset to 1, so a run has an order even when the person never touches the
    // combo.
    p.Add({.Alias = L("pOrdenar"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Negociação=1;Data=2;Cliente=3"),
           .Position = 40,
           .Requerid = true,
           .Value = L("1")});
    TnClientDataSet &ds = nClientDataSet();
    const auto inteiro = [&](const char *n, const char *label) {
        ds.AddField<TnIntegerField>(L(n))->SetDisplayLabel(L(label));
    };
    inteiro("CodigoNegociacao", "Negociação");
    inteiro("CodigoCliente", "Cliente");
    ds.AddField<TnStringField>(L("NomeCliente"), 100)->SetDisplayLabel(L("Nome / Razão Social"));
    ds.AddField<TnDateField>(L("DataNegociacao"))->SetDisplayLabel(L("Data"));
    TnField *valor = ds.AddField<TnFMTBCDField>(L("ValorNegociacao"), 2, 18);
    valor->SetDisplayLabel(L("Total Negociado"));
    valor->SetDisplayFormat(L("#,##0.00"));
    inteiro("QtdParcelaGerar", "Qtd Parcelas");
    ds.AddField<TnDateField>(L("PrimeiroVctoNegociado"))->SetDisplayLabel(L("Primeiro Vcto"));
    ds.AddField<TnDateField>(L("UltimoVctoNegociado"))->SetDisplayLabel(L("Último Vcto"));
    inteiro("CodigoReceberNovo", "Novo Conta Receber");
    inteiro("CodigoConta", "Conta");
    ds.AddField<TnStringField>(L("DescriConta"), 100)->SetDisplayLabel(L("Descrição"));
    // The dataset is created once its fields are all added; Executar later empties the rows and
    // keeps this structure.
    ds.CreateDataSet();
    AdicionarGrade(
        {.Nome = L("grdNegociacoes"), .DataSet = &ds, .OnEscolher = [this](int linha) { AbrirNegociacao(linha); }});
}

void TnFprDPConsultaNegociacao::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    nParamComum::ValidarPeriodo(npqPowerParam(), L("Data final não pode ser menor que a inicial, verifique!"));

    const Decimal minimo = Param(L("pValorMinimo")).GetAsDecimal();
    const Decimal maximo = Param(L("pValorMaximo")).GetAsDecimal();
    // Zero is accepted because it stands for "no limit", which is also how Executar reads it.
    if (minimo < Decimal())
        throw EnField(L("pValorMinimo"), L("Valor mínimo é inválido, verifique!"));
    if (maximo < Decimal())
        throw EnField(L("pValorMaximo"), L("Valor máximo é inválido, verifique!"));
    // The two limits are compared only when both are set. A minimum of 500 with a maximum of 0
    // passes, 500 with 200 is refused, and equal limits pass.
    if (minimo > Decimal() && maximo > Decimal() && maximo < minimo)
        throw EnField(L("pValorMaximo"), L("Valor máximo não pode ser menor que o mínimo, verifique!"));
}

void TnFprDPConsultaNegociacao::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    // The left joins keep a negotiation whose client or account is not found, while the inner join
    // on FPRCONTARECEBER drops one whose new receivable has no instalments. That join yields a row
    // per instalment; the grouping folds them back into one, with min and max giving the first and
    // last due date.
    QString sql = L("select NE.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, NE.CODIGOPESSOAFIN, PF.NOME, NE.PARCELAS, "
                    "NE.CODIGORECEBERCAB, NE.CODIGOCONTA, CO.CLASSIFCONTA, CO.DESCRCONTA, min(PA.DATAVENCIMENTOREC), "
                    "max(PA.DATAVENCIMENTOREC) from FPRACERTONEGOCIACAO NE join FPRACERTO AC on AC.CODIGOESCRIT = "
                    "NE.CODIGOESCRIT and AC.CODIGOACERTO = NE.CODIGOACERTO left join PESSOAFINANCEIRO PF on "
                    "PF.CODIGOPESSOAFIN = NE.CODIGOPESSOAFIN left join FPRCONTA CO on CO.CODIGOCONTA = "
                    "NE.CODIGOCONTA join FPRCONTARECEBER PA on PA.CODIGOESCRIT = NE.CODIGOESCRIT and "
                    "PA.CODIGORECEBERCAB = NE.CODIGORECEBERCAB where NE.CODIGOESCRIT = ? and AC.DATAACERTO between ? "
                    "and ?");
    // Values are bound by position, so each condition appended to the SQL below must append its
    // values at the same moment and in the same order.
    QVariantList params = {Param(L("pCodigoEscrit")).GetAsIntegerDef(0), Param(L("pDataInicial")).GetAsDate(),
                           Param(L("pDataFinal")).GetAsDate()};
    const Decimal minimo = Param(L("pValorMinimo")).GetAsDecimal();
    const Decimal maximo = Param(L("pValorMaximo")).GetAsDecimal();
    if (minimo > Decimal()) {
        sql += L(" and AC.VALORACERTO >= ?");
        params << QVariant::fromValue(minimo);
    }
    if (maximo > Decimal()) {
        sql += L(" and AC.VALORACERTO <= ?");
        params << QVariant::fromValue(maximo);
    }
    // The same treatment serves both multiple-choice filters: a blank one adds nothing, otherwise
    // FilterInterval turns the typed text into a condition on the column along with its values.
    for (const auto &[alias, coluna] :
         {std::pair{"pCodigoConta", "NE.CODIGOCONTA"}, std::pair{"pCodigoPessoaFin", "NE.CODIGOPESSOAFIN"}}) {
        const QString t = Param(L(alias)).GetAsString().trimmed();
        if (t.isEmpty())
            continue;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), t);
        sql += L(" and ") + c.sql;
        params += c.params;
    }
    // Every selected column that is not an aggregate is repeated here; a column added to the
    // select must be added to this list as well.
    sql += L(" group by NE.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, NE.CODIGOPESSOAFIN, PF.NOME, NE.PARCELAS, "
             "NE.CODIGORECEBERCAB, NE.CODIGOCONTA, CO.CLASSIFCONTA, CO.DESCRCONTA order by ");
    const int ordem = Param(L("pOrdenar")).GetAsIntegerDef(1);
    // Code 2 sorts by date and 3 by client, each with the negotiation code as tie-breaker; another
    // value falls back to the code alone.
    sql += ordem == 2   ? L("AC.DATAACERTO, NE.CODIGOACERTO")
           : ordem == 3 ? L("NE.CODIGOPESSOAFIN, NE.CODIGOACERTO")
                        : L("NE.CODIGOACERTO");
    auto r = Nutildb::AbrirSQL(sql, params);
    // Values go in the order of the dataset's fields, not of the select: columns 10 and 11, the
    // two due dates, land before columns 6 and 7. Classification "1.02" and description "Vendas"
    // are shown as "1.02 . Vendas".
    for (r->First(); !r->Eof(); r->Next())
        ds.AppendRow({r->Fields(0)->Value(), r->Fields(3)->Value(), r->Fields(4)->Value(), r->Fields(1)->Value(),
                      r->Fields(2)->Value(), r->Fields(5)->Value(), r->Fields(10)->Value(), r->Fields(11)->Value(),
                      r->Fields(6)->Value(), r->Fields(7)->Value(),
                      L("%1 . %2").arg(r->Fields(8)->AsString().trimmed(), r->Fields(9)->AsString().trimmed())});
    NotificarGrades();
}

void TnFprDPConsultaNegociacao::AbrirNegociacao(int linha)
{
    TnClientDataSet &ds = nClientDataSet();
    // Rows count from 0, so with 3 rows a linha of 3 is already outside and is ignored.
    if (linha < 0 || linha >= ds.RecordCount())
        return;
    const QVariant codigo = ds.ValueAt(linha, ds.FieldIndex(L("CodigoNegociacao")));
    if (codigo.isNull() || codigo.toInt() == 0)
        return;
    auto dp = CriarDMNovoAs<TnDMPowerParam>(L("TnFprDPNegociacao"));
    if (!dp)
        throw EnException(L("Classe não registrada: TnFprDPNegociacao"));
    dp->Configurar();
    // A positive pCodigoAcerto makes the other process take its display path instead of listing
    // open titles. pDataOper is filled because it is a required parameter there.
    dp->Param(L("pCodigoEscrit")).SetAsInteger(Param(L("pCodigoEscrit")).GetAsIntegerDef(0));
    dp->Param(L("pCodigoAcerto")).SetAsInteger(codigo.toInt());
    dp->Param(L("pDataOper")).SetAsDate(ds.ValueAt(linha, ds.FieldIndex(L("DataNegociacao"))).toDate());
    dp->Param(L("pCodigoPessoaFin")).SetAsInteger(ds.ValueAt(linha, ds.FieldIndex(L("CodigoCliente"))).toInt());
    dp->ExecutarExterno();
    nExibirModal(*dp, 1000, 700);
}

// The action in GerarPrincAction refers to the class by this same name.
KALVO_REGISTER_CLASS(TnFprDPConsultaNegociacao);
