/*
 * Copies a payable of a single instalment into a range of later months, one new header and one new
 * instalment per month. The hidden parameters identify the source and its dates, and the user
 * gives the first and last month. ValidarDado checks the range by whole months, and Executar
 * relies on it when it turns the range into a number of copies and a shift in months. Both inserts
 * select from the source rows, replacing only the codes, dates, situation and balance.
 */
#include "financial/transactions/FprDPReplicarContaPagar.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/MsgTree.h"

void TnFprDPReplicarContaPagar::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TnFprDPReplicarContaPagar"), L("01 Cadastros"), L("Replicar Contas a Pagar"), 120);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
}

void TnFprDPReplicarContaPagar::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Replicar Contas a Pagar"));
    // Hidden yet required: the source payable and its dates are not typed by the user, and have to
    // be set before the run.
    const auto oculto = [&](const char *alias, const char *dicionario) {
        p.Add({.Alias = L(alias), .ParType = npqptHidden, .Requerid = true, .Dicionario = L(dicionario)});
    };
    oculto("pCODIGOPAGAR", "CODIGOPAGAR");
    oculto("pDataEmissaoContaPagar", "DICDATA");
    oculto("pDataVencimentoContaPagar", "DICDATA");
    oculto("pCodigoEscrit", "CodigoEscrit");
    oculto("pCodigoPagarCab", "CODIGOPAGARCAB");
    // Months are given by any day of theirs.
    p.Add({.Alias = L("pPeriodoInicial"),
           .Caption = L("Inicial"),
           .CtrlType = ntcActData,
           .Position = 10,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Mês e ano do primeiro período (qualquer dia do mês)"),
           .CaptionSeparador = L("Períodos de emissão")});
    p.Add({.Alias = L("pPeriodoFinal"),
           .Caption = L("Final"),
           .CtrlType = ntcActData,
           .Position = 20,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Hint = L("Mês e ano do último período (qualquer dia do mês)")});
}

QDate TnFprDPReplicarContaPagar::DeslocarMes(const QDate &d, int meses)
{
    return d.addMonths(meses); // Qt keeps the day, or takes the month's last one
}

// Counts calendar months and ignores the days, so 30/11/2023 to 01/02/2024 gives 12 + 2 - 11 = 3.
// The result is 0 within one month and negative when fim falls in an earlier month.
int TnFprDPReplicarContaPagar::MesesEntre(const QDate &inicio, const QDate &fim)
{
    return (fim.year() - inicio.year()) * 12 + fim.month() - inicio.month();
}

// Checks the months in three steps: the order, the number of periods, and that copying starts
// after the month of issue. Executar does not repeat these checks.
void TnFprDPReplicarContaPagar::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const QDate inicial = Param(L("pPeriodoInicial")).GetAsDate();
    const QDate final_ = Param(L("pPeriodoFinal")).GetAsDate();
    const QDate emissao = Param(L("pDataEmissaoContaPagar")).GetAsDate();
    // Only the months matter: from 20/05 to 03/05 the difference is 0, which is accepted as one
    // period.
    if (MesesEntre(inicial, final_) < 0)
        throw EnField(L("pPeriodoFinal"), L("O período final não pode ser anterior ao período inicial!"));
    // Both ends count, hence the + 1: January to March differs by 2 and makes 3 copies.
    if (MesesEntre(inicial, final_) + 1 > kMaximoPeriodos)
        throw EnField(L("pPeriodoFinal"), L("O número máximo de períodos para replicação é %1").arg(kMaximoPeriodos));
    // The first copy must fall in a later month than the original. For an issue on 15/03, 31/03
    // gives 0 and is refused, while 01/04 gives 1 and is accepted.
    if (MesesEntre(emissao, inicial) <= 0)
        throw EnField(L("pPeriodoInicial"), L("O período inicial deve ser posterior à data de emissão da conta "
                                              "replicada (%1)")
                                                .arg(emissao.toString(L("dd/MM/yyyy"))));
}

void TnFprDPReplicarContaPagar::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each copy of the payable is an item
    const int escrit = Param(L("pCodigoEscrit")).GetAsInteger();
    const int cab = Param(L("pCodigoPagarCab")).GetAsInteger();
    const int pagar = Param(L("pCODIGOPAGAR")).GetAsInteger();
    const QDate inicial = Param(L("pPeriodoInicial")).GetAsDate();
    const QDate emissao = Param(L("pDataEmissaoContaPagar")).GetAsDate();
    const QDate vencimento = Param(L("pDataVencimentoContaPagar")).GetAsDate();
    const int n = MesesEntre(inicial, Param(L("pPeriodoFinal")).GetAsDate()) + 1;
    // The header's value and number of instalments are copied as they are, which fits only when
    // the header has exactly one instalment. The second test confirms that this instalment is the
    // one received in the parameters.
    if (nDMSQLDataSet::PegarQtdRegistro(L("FPRCONTAPAGAR"), QString(), L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                        {escrit, cab}) != 1 ||
        !nDMSQLDataSet::PegarTemRegistro(
            L("FPRCONTAPAGAR"), L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"), {escrit, cab, pagar}))
        throw EnException(L("Somente uma conta a pagar de uma única parcela pode ser replicada."));
    // The shift from the month of issue to the first period. The due date moves by the same number
    // of months: issued 10/01 and due 05/02, with March as the first period, the shift is 2 and
    // the first copy is issued 10/03 and due 05/04.
    const int m = MesesEntre(emissao, inicial);
    const QDate primeiraEmissao = DeslocarMes(emissao, m);
    const QDate primeiroVencimento = DeslocarMes(vencimento, m);
    // Every copy is written in the run's one transaction, its codes taken there under the keys.
    for (int i = 0; i < n; ++i) {
        // Shifted from the first copy and not from the previous one, so a short month does not
        // affect those after it: starting at 31/03, the copies fall on 30/04 and then 31/05.
        const QDate e = DeslocarMes(primeiraEmissao, i);
        const QDate v = DeslocarMes(primeiroVencimento, i);
        // The insert runs inside the callback with the code it is given, and that code is kept for
        // the instalment below. The question marks in the select list come before those of the
        // where, so the new code and dates precede the source keys. The entry date is left null
        // and the situation is 1.
        const qint64 novoCab = nDMSQLDataSet::nProximoCodigoSeguro(
            L("FPRCONTAPAGARCAB"), L("CODIGOPAGARCAB"), L("CODIGOESCRIT = ?"), {escrit}, [&](qint64 codigo) {
                Nutildb::ExecutarSQLDireto(
                    L("insert into FPRCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, DATALANCAMENTOPAGCAB, "
                      "DATAENTRADAPAGCAB, DATAVENCTOPAGCAB, CODIGOPESSOAFIN, NUMERONF, ESPECIENF, SERIENF, "
                      "CHAVENFECAB, "
                      "TIPODOCCAB, DESCRTIPODOCCAB, PARCELASCAB, VALORPAGCAB, TIPOVENCTOCAB, DIASVENCTOCAB, "
                      "CODIGOCONTA, CODIGOHISTCTB, HISTORICOCAIXACAB, ORIGEMPAG, SITUACAOPAG) select CODIGOESCRIT, ?, "
                      "?, null, ?, CODIGOPESSOAFIN, NUMERONF, ESPECIENF, SERIENF, CHAVENFECAB, TIPODOCCAB, "
                      "DESCRTIPODOCCAB, PARCELASCAB, VALORPAGCAB, TIPOVENCTOCAB, DIASVENCTOCAB, CODIGOCONTA, "
                      "CODIGOHISTCTB, HISTORICOCAIXACAB, ORIGEMPAG, 1 from FPRCONTAPAGARCAB where CODIGOESCRIT = ? and "
                      "CODIGOPAGARCAB = ?"),
                    {codigo, e, v, escrit, cab});
            });
        // Written after the header because it needs novoCab. VALORPAG is selected twice, the
        // second time for SALDOPAG, so the copy starts with its full value outstanding whatever
        // the balance of the source. Its situation is 1, which the title search shows as "Aberto".
        nDMSQLDataSet::nProximoCodigoSeguro(
            L("FPRCONTAPAGAR"), L("CODIGOPAGAR"), L("CODIGOESCRIT = ?"), {escrit}, [&](qint64 codigo) {
                Nutildb::ExecutarSQLDireto(
                    L("insert into FPRCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, SITUACAOPAG, "
                      "DATALANCAMENTOPAG, DATAVENCIMENTOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG, HISTORICOPAG, "
                      "VALORPAG, SALDOPAG, CODIGOBARRAS, NOMINALPAG, JUROPAG, MULTAPAG, DESCONTOPAG, TARIFAPAG, "
                      "ORIGEMPAG, PARCELAPAG) select CODIGOESCRIT, ?, ?, 1, ?, ?, CODIGOCONTA, CODIGOPESSOAFIN, "
                      "DOCUMENTOPAG, HISTORICOPAG, VALORPAG, VALORPAG, CODIGOBARRAS, NOMINALPAG, JUROPAG, MULTAPAG, "
                      "DESCONTOPAG, TARIFAPAG, ORIGEMPAG, PARCELAPAG from FPRCONTAPAGAR where CODIGOESCRIT = ? and "
                      "CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
                    {novoCab, codigo, e, v, escrit, cab, pagar});
            });
        // Reported after both rows of the copy are written, so header and instalment count as one
        // item.
        ItemGravado();
    }
    MsgTree(tmSucesso, L("%1 conta(s) a pagar criada(s) com sucesso").arg(n));
}

KALVO_REGISTER_CLASS(TnFprDPReplicarContaPagar);
