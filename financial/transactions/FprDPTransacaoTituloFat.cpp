// The two read-only lists of what a billing receipt settled.
#include "financial/transactions/FprDPTransacaoTituloFat.h"

#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/Transacao.h"

namespace
{

// Adds one list's action to the menu list of a host that nRamoAtende accepts for 7; for another
// host nothing is added. The class goes in as text, so the compiler does not check that it names
// one of the classes registered at the end of the file.
void NovaAcao(TnActionList &list, int host, const char *classe, const char *caption)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L(classe), QString(), L(caption), 3);
    a->SetImageIndex(52);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

} // namespace

// Builds the grid from the derived class's Colunas(). That method is pure virtual here, so this
// work has to run after construction and cannot move into a constructor of the base.
void TnFprDPTransacaoTituloFatBase::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    SetTransacaoExecucao(false);
    // Carregar() sets this parameter by its alias, so it has to be added before the first load.
    npqPowerParam().Add({.Alias = L("pCodigoEscrit"),
                         .Caption = L("Empresa"),
                         .ParType = npqptHidden,
                         .Dicionario = L("CodigoEscrit")});
    // Field order is the order of Colunas(), and Carregar() relies on it when it appends rows by
    // position. Decimals are given size 0 with 15 and 2 and ignore Tamanho; the other types pass
    // Tamanho, for example 100 for NOME and 0 where none is given.
    for (const Coluna &c : Colunas()) {
        TnField *f = c.Tipo == TnFieldType::Decimal ? FCdsTitulos.AddField(L(c.Nome), c.Tipo, 0, 15, 2)
                                                    : FCdsTitulos.AddField(L(c.Nome), c.Tipo, c.Tamanho);
        f->SetDisplayLabel(L(c.Rotulo));
    }
    FCdsTitulos.CreateDataSet();
    // The grid receives a pointer to the member data set, so later loads refill that same object
    // instead of replacing it.
    AdicionarGrade({.Nome = L("grdTitulos"), .Caption = L("Títulos"), .DataSet = &FCdsTitulos});
}

// The first load waits until the base has configured the form; Carregar() can be called again
// afterwards to reread the rows.
void TnFprDPTransacaoTituloFatBase::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    Carregar();
}

// Replaces the rows with those of the transaction held by the TTransacao singleton. The data set
// is emptied first, so a repeated call does not duplicate rows, and a transaction with nothing
// linked leaves an empty list.
void TnFprDPTransacaoTituloFatBase::Carregar()
{
    const TTransacao &t = TTransacao::GetInstance();
    Param(L("pCodigoEscrit")).SetAsInteger(t.CodigoEscrit);
    FCdsTitulos.EmptyDataSet();
    // The values bind by position: office first, then transaction. Each Consulta() must keep its
    // two placeholders in that order.
    auto q = Nutildb::AbrirSQL(Consulta(), {t.CodigoEscrit, t.CodigoTransacao});
    const QList<Coluna> colunas = Colunas();
    for (q->First(); !q->Eof(); q->Next()) {
        QVariantList linha;
        // Values are fetched by name but stored by position, so each Nome in Colunas() must also
        // appear in the select list. The query may return more than is shown, as SEQCR does in the
        // receivables list.
        for (const Coluna &c : colunas)
            linha << q->FieldByName(L(c.Nome))->Value();
        FCdsTitulos.AppendRow(linha);
    }
    // The grids are told once, after the last row, and also when the query found none.
    NotificarGrades();
}

void TnFprDPTransacaoTituloFatCR::GerarPrincAction(TnActionList &list, int host)
{
    NovaAcao(list, host, "TnFprDPTransacaoTituloFatCR", "Transação - Títulos Faturamento Conta Receber");
}

QList<TnFprDPTransacaoTituloFatBase::Coluna> TnFprDPTransacaoTituloFatCR::Colunas() const
{
    return {{"NUMERODCTOCR", TnFieldType::String, "Título", 15}, {"CODIGOPESSOAFIN", TnFieldType::Integer, "Cliente"},
            {"NOME", TnFieldType::String, "Nome", 100},          {"DATARCTOCR", TnFieldType::Date, "Recebimento"},
            {"VALORRCTOCR", TnFieldType::Decimal, "Valor"},      {"MULTARCTOCR", TnFieldType::Decimal, "Multa"},
            {"JURORCTOCR", TnFieldType::Decimal, "Juros"},       {"DESCONTORCTOCR", TnFieldType::Decimal, "Desconto"},
            {"VALORTARIFA", TnFieldType::Decimal, "Tarifa"},     {"VALORDEVOLVER", TnFieldType::Decimal, "Troco"}};
}

// SEQCR takes part in the grouping, so two receipts of the same title with equal dates and values
// still give two rows. The joins are inner: a receipt appears only if its receivable and its
// customer are found.
QString TnFprDPTransacaoTituloFatCR::Consulta() const
{
    // A receipt linked to several cash lines of the transaction is listed once.
    return L("select ACR.CODIGOESCRIT, ACR.CODIGOACERTO, ACR.NUMERODCTOCR, ACR.SEQCR, PC.CODIGOPESSOAFIN, PC.NOME, "
             "CRB.DATARCTOCR, CRB.VALORRCTOCR, CRB.MULTARCTOCR, CRB.JURORCTOCR, CRB.DESCONTORCTOCR, CRB.VALORTARIFA, "
             "CRB.VALORDEVOLVER from FPRACERTOCXFINCR ACR join CONTARECEBIDA CRB on CRB.CODIGOESCRIT = "
             "ACR.CODIGOESCRIT and CRB.NUMERODCTOCR = ACR.NUMERODCTOCR and CRB.SEQCR = ACR.SEQCR join CONTARECEBER CR "
             "on CR.CODIGOESCRIT = CRB.CODIGOESCRIT and CR.NUMERODCTOCR = CRB.NUMERODCTOCR join PESSOAFINANCEIRO PC "
             "on PC.CODIGOPESSOAFIN = CR.CODIGOCLIENTE where ACR.CODIGOESCRIT = ? and ACR.CODIGOACERTO = ? group by "
             "ACR.CODIGOESCRIT, ACR.CODIGOACERTO, ACR.NUMERODCTOCR, ACR.SEQCR, PC.CODIGOPESSOAFIN, PC.NOME, "
             "CRB.DATARCTOCR, CRB.VALORRCTOCR, CRB.MULTARCTOCR, CRB.JURORCTOCR, CRB.DESCONTORCTOCR, CRB.VALORTARIFA, "
             "CRB.VALORDEVOLVER order by ACR.NUMERODCTOCR, ACR.SEQCR");
}

void TnFprDPTransacaoTituloFatNF::GerarPrincAction(TnActionList &list, int host)
{
    NovaAcao(list, host, "TnFprDPTransacaoTituloFatNF", "Transação - Títulos Faturamento NF");
}

// DATAACERTO and VALORACERTO repeat on each row: a transaction of 900.00 that received three
// invoices shows 900.00 three times, so the column must not be added up.
QList<TnFprDPTransacaoTituloFatBase::Coluna> TnFprDPTransacaoTituloFatNF::Colunas() const
{
    return {{"SERIENS", TnFieldType::String, "Série Nota", 4},    {"NUMERONS", TnFieldType::Integer, "Número Nota"},
            {"CODIGOPESSOAFIN", TnFieldType::Integer, "Cliente"}, {"NOME", TnFieldType::String, "Nome", 100},
            {"DATAACERTO", TnFieldType::Date, "Recebimento"},     {"VALORACERTO", TnFieldType::Decimal, "Valor"}};
}

// An invoice is matched by office, number and series together, since the join treats the same
// number in another series as a different invoice.
QString TnFprDPTransacaoTituloFatNF::Consulta() const
{
    // The date and value are the transaction's, not the invoice's.
    return L("select ASN.CODIGOESCRIT, ASN.CODIGOACERTO, ASN.SERIENS, ASN.NUMERONS, PC.CODIGOPESSOAFIN, PC.NOME, "
             "A.DATAACERTO, A.VALORACERTO from FPRACERTOCXFINSERVICONOTA ASN join SERVICONOTA SN on SN.CODIGOESCRIT = "
             "ASN.CODIGOESCRIT and SN.NUMERONS = ASN.NUMERONS and SN.SERIENS = ASN.SERIENS join PESSOAFINANCEIRO PC "
             "on PC.CODIGOPESSOAFIN = SN.CODIGOCLIENTE join FPRACERTO A on A.CODIGOESCRIT = ASN.CODIGOESCRIT and "
             "A.CODIGOACERTO = ASN.CODIGOACERTO where ASN.CODIGOESCRIT = ? and ASN.CODIGOACERTO = ? group by "
             "ASN.CODIGOESCRIT, ASN.CODIGOACERTO, ASN.SERIENS, ASN.NUMERONS, PC.CODIGOPESSOAFIN, PC.NOME, "
             "A.DATAACERTO, A.VALORACERTO order by ASN.NUMERONS, ASN.SERIENS");
}

KALVO_REGISTER_CLASS(TnFprDPTransacaoTituloFatCR);
KALVO_REGISTER_CLASS(TnFprDPTransacaoTituloFatNF);
