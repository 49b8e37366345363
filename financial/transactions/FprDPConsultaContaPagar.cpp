/*
 * Lists the instalments of accounts payable that fall due in a period, one grid row per
 * instalment, with optional filters by office and supplier. The module's creation declares the
 * parameters and an in-memory dataset with a grid on it. Each run empties that dataset, builds one
 * SQL statement from the parameters, and copies the result row by row. Parameter aliases and field
 * names are plain strings shared by the two methods, so a rename in one must be repeated in the
 * other.
 */
#include "financial/transactions/FprDPConsultaContaPagar.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/ParamComum.h"

void TnFprDPConsultaContaPagar::GerarPrincAction(TnActionList &list, int host)
{
    // For a host outside this list no action is created, so the query does not appear in its menu.
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPConsultaContaPagar"), L("01 Consultas"), L("Contas a Pagar"), 210);
    a->SetSeparador(true);
}

void TnFprDPConsultaContaPagar::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Contas a Pagar"));
    // Takes positions 1 and 2; Executar reads the two dates as pDataInicial and pDataFinal.
    nParamComum::AdicionarPeriodo(p, 1, 2, true, L("Data Vencimento Parcela"));
    TnpqParamDef escritorio = nParamComum::ParamEscritorio(L("pCodigoEscrit"), 3, true, L("Escritório"), true);
    escritorio.CaptionSeparador = L("Filtros");
    p.Add(escritorio);
    // Several suppliers can be chosen. Executar takes the selection as text and lets
    // FilterInterval turn it into an SQL condition; left empty, it restricts nothing.
    p.Add({.Alias = L("pFornecedor"),
           .Caption = L("Fornecedor"),
           .CtrlType = ntcLink,
           .Position = 4,
           .Dicionario = L("CodigoPessoaFin"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN"),
           .ConsultMultSelect = true});
    // 1 keeps just the first instalment of each payable, 2 shows all those in the period. It
    // starts at 1, the same default Executar falls back on.
    p.Add({.Alias = L("pDemonstrar"),
           .Caption = L("Demonstrar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Primeira Parcela=1;Todas=2"),
           .Position = 5,
           .Requerid = true,
           .Value = L("1")});

    // The helpers below add a field with its label, and the order of the calls is the order of the
    // fields. All fields must exist before CreateDataSet, which builds the empty dataset from
    // them.
    TnClientDataSet &ds = nClientDataSet();
    const auto inteiro = [&](const char *n, const char *label) {
        ds.AddField<TnIntegerField>(L(n))->SetDisplayLabel(L(label));
    };
    const auto texto = [&](const char *n, int tamanho, const char *label) {
        ds.AddField<TnStringField>(L(n), tamanho)->SetDisplayLabel(L(label));
    };
    const auto valor = [&](const char *n, const char *label) {
        TnField *f = ds.AddField<TnFMTBCDField>(L(n), 2, 18);
        f->SetDisplayLabel(L(label));
        f->SetDisplayFormat(L("#,##0.00"));
    };
    inteiro("CodigoEscrit", "Escritório");
    texto("NomeEscrit", 100, "Nome / Razão Social");
    inteiro("CodigoPagarCab", "Chave Conta a Pagar");
    texto("DescrTipoDocCab", 100, "Documento");
    inteiro("CodigoFornec", "Fornecedor");
    texto("NomeFornec", 100, "Nome / Razão Social");
    ds.AddField<TnDateField>(L("DataEmissao"))->SetDisplayLabel(L("Data Emissão"));
    valor("ValorTotal", "Valor Total");
    inteiro("CodigoConta", "Plano Despesa");
    texto("DescriConta", 200, "Descrição");
    texto("DescrParc", 20, "Parcela");
    ds.AddField<TnDateField>(L("DataVctoParc"))->SetDisplayLabel(L("Vencimento"));
    valor("ValorParc", "Valor Parcela");
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("grdContasPagar"), .DataSet = &ds});
}

void TnFprDPConsultaContaPagar::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet &ds = nClientDataSet();
    // Without this, running the query again would add its rows to those of the previous run.
    ds.EmptyDataSet();
    // The plain join with FPRCONTAPAGAR yields one row per instalment and drops payables that have
    // none. The left joins keep a payable whose office, supplier or account has no matching
    // record, with those names empty. VALORPAGCAB repeats on every instalment: three of 100 show a
    // total of 300 three times, so adding up that column overstates the debt. Both ends of the
    // period are included.
    QString sql = L("select CA.CODIGOESCRIT, EC.NOME as NOMEESCRIT, CA.CODIGOPAGARCAB, CA.DESCRTIPODOCCAB, "
                    "CA.CODIGOPESSOAFIN as CODIGOFORNEC, FO.NOME as NOMEFORNEC, CA.CODIGOCONTA, CO.CLASSIFCONTA || "
                    "CO.DESCRCONTA as DESCRCONTA, CA.DATALANCAMENTOPAGCAB, CA.VALORPAGCAB, CA.PARCELASCAB as QTDPARC, "
                    "PA.PARCELAPAG, PA.DATAVENCIMENTOPAG, PA.VALORPAG from FPRCONTAPAGARCAB CA left join "
                    "PESSOAFINANCEIRO EC on EC.CODIGOPESSOAFIN = CA.CODIGOESCRIT left join PESSOAFINANCEIRO FO on "
                    "FO.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN left join FPRCONTA CO on CO.CODIGOCONTA = CA.CODIGOCONTA "
                    "join FPRCONTAPAGAR PA on PA.CODIGOESCRIT = CA.CODIGOESCRIT and PA.CODIGOPAGARCAB = "
                    "CA.CODIGOPAGARCAB where PA.DATAVENCIMENTOPAG between ? and ?");
    // Values bind by position: the two dates come first, and each filter below appends its
    // condition and its values together to keep the order aligned.
    QVariantList params = {Param(L("pDataInicial")).GetAsDate(), Param(L("pDataFinal")).GetAsDate()};
    for (const auto &[alias, coluna] :
         {std::pair{"pCodigoEscrit", "CA.CODIGOESCRIT"}, std::pair{"pFornecedor", "CA.CODIGOPESSOAFIN"}}) {
        const QString t = Param(L(alias)).GetAsString().trimmed();
        if (t.isEmpty())
            continue;
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L(coluna), t);
        sql += L(" and ") + c.sql;
        params += c.params;
    }
    // The first instalment of a payable is the one with its smallest code, wherever it falls due.
    if (Param(L("pDemonstrar")).GetAsIntegerDef(1) == 1)
        sql += L(" and PA.CODIGOPAGAR = (select min(P2.CODIGOPAGAR) from FPRCONTAPAGAR P2 where P2.CODIGOESCRIT = "
                 "PA.CODIGOESCRIT and P2.CODIGOPAGARCAB = PA.CODIGOPAGARCAB)");
    // Has to be added last, after every optional condition.
    sql += L(" order by CA.CODIGOESCRIT, PA.DATAVENCIMENTOPAG, CA.CODIGOPAGARCAB, PA.PARCELAPAG");
    auto r = Nutildb::AbrirSQL(sql, params);
    for (r->First(); !r->Eof(); r->Next()) {
        const auto campo = [&](const char *c) { return r->FieldByName(L(c))->Value(); };
        ds.Append();
        ds.FieldByName(L("CodigoEscrit"))->SetValue(campo("CODIGOESCRIT"));
        ds.FieldByName(L("NomeEscrit"))->SetValue(campo("NOMEESCRIT"));
        ds.FieldByName(L("CodigoPagarCab"))->SetValue(campo("CODIGOPAGARCAB"));
        ds.FieldByName(L("DescrTipoDocCab"))->SetValue(campo("DESCRTIPODOCCAB"));
        ds.FieldByName(L("CodigoFornec"))->SetValue(campo("CODIGOFORNEC"));
        ds.FieldByName(L("NomeFornec"))->SetValue(campo("NOMEFORNEC"));
        ds.FieldByName(L("DataEmissao"))->SetValue(campo("DATALANCAMENTOPAGCAB"));
        ds.FieldByName(L("ValorTotal"))->SetValue(campo("VALORPAGCAB"));
        ds.FieldByName(L("CodigoConta"))->SetValue(campo("CODIGOCONTA"));
        ds.FieldByName(L("DescriConta"))->SetValue(campo("DESCRCONTA"));
        // Shows the instalment number over the payable's number of instalments, such as "2/5".
        ds.FieldByName(L("DescrParc"))
            ->SetAsString(L("%1/%2")
                              .arg(r->FieldByName(L("PARCELAPAG"))->AsInteger())
                              .arg(r->FieldByName(L("QTDPARC"))->AsInteger()));
        ds.FieldByName(L("DataVctoParc"))->SetValue(campo("DATAVENCIMENTOPAG"));
        ds.FieldByName(L("ValorParc"))->SetValue(campo("VALORPAG"));
        ds.Post();
    }
    // Returns to the first row, as the appends leave the cursor on the last one, and only then
    // tells the grids to refresh.
    ds.First();
    NotificarGrades();
}

KALVO_REGISTER_CLASS(TnFprDPConsultaContaPagar);
