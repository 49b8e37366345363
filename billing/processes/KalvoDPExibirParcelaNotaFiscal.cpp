// The instalment-withholding viewer: reads CONTARECEBER of one invoice, the columns the table holds, in due-date order.
#include "billing/processes/KalvoDPExibirParcelaNotaFiscal.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/data/Schema.h"

namespace
{

// The columns listed, in order, with their captions; a tax's columns carry two-level titles, the tax above.
const struct {
    const char *coluna, *caption;
} kColunas[] = {{"NUMERODCTOCR", "Documento"}, {"DATAVCTOCR", "Vencimento"},      {"VALORCR", "Valor"},
                {"BASECSLL", "CSLL|Base"},     {"ALIQCSLL", "CSLL|Alíquota"},     {"VALORCSLL", "CSLL|Valor"},
                {"BASEPIS", "PIS|Base"},       {"ALIQPIS", "PIS|Alíquota"},       {"VALORPIS", "PIS|Valor"},
                {"BASECOFINS", "COFINS|Base"}, {"ALIQCOFINS", "COFINS|Alíquota"}, {"VALORCOFINS", "COFINS|Valor"}};

} // namespace

void TKalvoDPExibirParcelaNotaFiscal::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TKalvoDPExibirParcelaNotaFiscal"), QString(), L("Visualizar Retidos nas Parcelas"));
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TKalvoDPExibirParcelaNotaFiscal::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Visualizar Retidos nas Parcelas"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .ParType = npqptHidden, .Position = 1});
    p.Add({.Alias = L("pSerieNS"), .Caption = L("Série"), .ParType = npqptHidden, .Position = 2});
    p.Add({.Alias = L("pNumeroNS"), .Caption = L("Número"), .ParType = npqptHidden, .Position = 3});
    // The instalments, read-only, with their sums as the grid's footer.
    AdicionarGrade({.Nome = L("nGradeParcelas"), .DataSet = &nClientDataSet(), .Rodape = [this] {
                        return L("Totais: Valor %1 - CSLL %2 - PIS %3 - COFINS %4")
                            .arg(nFormatarNumero(FTotais.Valor, 2), nFormatarNumero(FTotais.Csll, 2),
                                 nFormatarNumero(FTotais.Pis, 2), nFormatarNumero(FTotais.Cofins, 2));
                    }});
}

QString TKalvoDPExibirParcelaNotaFiscal::GetFormClass() const
{
    return L("TKalvoFPExibirParcelaNotaFiscal");
}

void TKalvoDPExibirParcelaNotaFiscal::Executar()
{
    TnDMPowerParamGrid::Executar();
    FAusentes.clear();
    TnClientDataSet &ds = nClientDataSet();
    const TnTableDef *cr = TnSchema::Instance().Find(L("CONTARECEBER"));
    QStringList colunas;
    for (const auto &c : kColunas) {
        if (cr && cr->FindColumn(L(c.coluna)))
            colunas << L(c.coluna);
        else
            FAusentes << L(c.coluna);
    }
    if (!cr || colunas.isEmpty()) {
        ds.ClearFields();
        MsgTree(tmAviso, L("As contas a receber ainda não existem neste banco de dados."));
        return;
    }
    if (!FAusentes.isEmpty())
        MsgTree(tmAviso, L("Colunas ausentes em CONTARECEBER: ") + FAusentes.join(L(", ")) + L("."));

    const QString ordem = colunas.contains(L("DATAVCTOCR")) ? L("DATAVCTOCR, NUMERODCTOCR") : L("NUMERODCTOCR");
    Nutildb::TnSQLResult lido = Nutildb::AbrirSQL(
        L("select %1 from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? order by %2")
            .arg(colunas.join(L(", ")), ordem),
        {Param(L("pCodigoEscrit")).GetAsInteger(), Param(L("pSerieNS")).GetAsString(),
         Param(L("pNumeroNS")).GetAsInteger()});
    ds.CopyStructure(*lido);
    for (const auto &c : kColunas)
        if (TnField *f = ds.FindField(L(c.coluna))) {
            f->SetDisplayLabel(L(c.caption));
            if (f->DataType() == TnFieldType::Decimal)
                f->SetDisplayFormat(L("#,##0.00"));
        }
    for (lido->First(); !lido->Eof(); lido->Next()) {
        QVariantList linha;
        // An instalment without a withholding shows zeros in its tax columns.
        for (int i = 0; i < lido->FieldCount(); ++i) {
            const TnField *f = lido->Fields(i);
            linha << (f->IsNull() && f->DataType() == TnFieldType::Decimal ? Decimal().ToVariant() : f->Value());
        }
        ds.AppendRow(linha);
    }
    // The footer.
    FTotais = {};
    const auto soma = [&](const char *coluna, Decimal &total) {
        const TnField *f = ds.FindField(L(coluna));
        if (!f)
            return;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (!f->IsNull())
                total += f->AsDecimal();
    };
    soma("VALORCR", FTotais.Valor);
    soma("VALORCSLL", FTotais.Csll);
    soma("VALORPIS", FTotais.Pis);
    soma("VALORCOFINS", FTotais.Cofins);
    MsgTree(tmInformacao, L("Total: Valor %1 - CSLL %2 - PIS %3 - COFINS %4")
                              .arg(nFormatarNumero(FTotais.Valor, 2), nFormatarNumero(FTotais.Csll, 2),
                                   nFormatarNumero(FTotais.Pis, 2), nFormatarNumero(FTotais.Cofins, 2)));
    ds.First();
}

KALVO_REGISTER_CLASS(TKalvoDPExibirParcelaNotaFiscal);
