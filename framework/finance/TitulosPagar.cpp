#include "framework/finance/TitulosPagar.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QList>

namespace nFprContaPagar
{

namespace
{

Decimal DecimalOuZero(const QVariant &v, const QString &campo)
{
    return nValor::IsNull(v) ? Decimal() : nValor::AsDecimal(v, campo);
}

} // namespace

void AtualizarCabecalho(TnDMConexao &con, int escrit, int cab)
{
    const QVariantList chave = {escrit, cab};
    con.ExecuteDirect(L("update FPRCONTAPAGARCAB set PARCELASCAB = (select count(*) from FPRCONTAPAGAR P where "
                        "P.CODIGOESCRIT = FPRCONTAPAGARCAB.CODIGOESCRIT and P.CODIGOPAGARCAB = "
                        "FPRCONTAPAGARCAB.CODIGOPAGARCAB), VALORPAGCAB = coalesce((select sum(P.VALORPAG) from "
                        "FPRCONTAPAGAR P where P.CODIGOESCRIT = FPRCONTAPAGARCAB.CODIGOESCRIT and "
                        "P.CODIGOPAGARCAB = FPRCONTAPAGARCAB.CODIGOPAGARCAB), 0) where CODIGOESCRIT = ? and "
                        "CODIGOPAGARCAB = ?"),
                      chave);
    const Decimal pago =
        DecimalOuZero(nDMSQLDataSet::PegarValorCampo(L("FPRCONTAPAGARBAIXA"), L("sum(VALORBAIXA)"),
                                                     L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"), chave, &con),
                      L("VALORBAIXA"));
    const Decimal total =
        DecimalOuZero(nDMSQLDataSet::PegarValorCampo(L("FPRCONTAPAGARCAB"), L("VALORPAGCAB"),
                                                     L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"), chave, &con),
                      L("VALORPAGCAB"));
    const int situacao = pago <= Decimal() ? 1 : pago >= total ? 3 : 2;
    con.ExecuteDirect(L("update FPRCONTAPAGARCAB set SITUACAOPAG = ? where CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                      {situacao, escrit, cab});
}

bool TemPagamento(TnDMConexao &con, int escrit, int cab, int pagar)
{
    if (pagar > 0)
        return nDMSQLDataSet::PegarTemRegistro(L("FPRCONTAPAGARBAIXA"),
                                               L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
                                               {escrit, cab, pagar}, &con);
    return nDMSQLDataSet::PegarTemRegistro(L("FPRCONTAPAGARBAIXA"), L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                           {escrit, cab}, &con);
}

Decimal Saldo(TnDMConexao &con, int escrit, int pagar, bool *existe)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("FPRCONTAPAGAR"), L("SALDOPAG"),
                                                      L("CODIGOESCRIT = ? and CODIGOPAGAR = ?"), {escrit, pagar}, &con);
    if (existe)
        *existe = !nValor::IsNull(v);
    return DecimalOuZero(v, L("SALDOPAG"));
}

// Open while nothing was paid, paid at a balance of 0, partly paid in between.
static void AtualizarSituacaoParcela(TnDMConexao &con, int escrit, int cab, int pagar)
{
    con.ExecuteDirect(L("update FPRCONTAPAGAR set SITUACAOPAG = case when SALDOPAG <= 0 then 3 when SALDOPAG >= "
                        "VALORPAG then 1 else 2 end where CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
                      {escrit, cab, pagar});
}

void Baixar(TnDMConexao &con, const TnBaixa &b)
{
    nDMSQLDataSet::nProximoCodigoSeguro(
        L("FPRCONTAPAGARBAIXA"), L("CODIGOPAGBAIXA"), L("CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
        {b.CodigoEscrit, b.CodigoPagarCab, b.CodigoPagar},
        [&](qint64 codigo) {
            con.ExecuteDirect(
                L("insert into FPRCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, "
                  "CODIGOPAGBAIXA, DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, "
                  "VALORDESCBAIXA, CODIGOACERTO, HISTORICOBAIXA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {b.CodigoEscrit, b.CodigoPagarCab, b.CodigoPagar, codigo, b.Data, QVariant::fromValue(b.Valor),
                 QVariant::fromValue(b.Juro), QVariant::fromValue(b.Multa), QVariant::fromValue(b.Desconto),
                 b.CodigoAcerto, b.Historico.left(100)});
        },
        {}, &con);
    con.ExecuteDirect(L("update FPRCONTAPAGAR set SALDOPAG = SALDOPAG - ? where CODIGOESCRIT = ? and "
                        "CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
                      {QVariant::fromValue(b.Valor), b.CodigoEscrit, b.CodigoPagarCab, b.CodigoPagar});
    AtualizarSituacaoParcela(con, b.CodigoEscrit, b.CodigoPagarCab, b.CodigoPagar);
    AtualizarCabecalho(con, b.CodigoEscrit, b.CodigoPagarCab);
}

void EstornarBaixas(TnDMConexao &con, int escrit, int acerto)
{
    struct Linha {
        int cab, pagar;
        Decimal valor;
    };
    QList<Linha> linhas;
    auto ds = Nutildb::AbrirSQL(L("select CODIGOPAGARCAB, CODIGOPAGAR, VALORBAIXA from FPRCONTAPAGARBAIXA where "
                                  "CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                {escrit, acerto}, &con);
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas << Linha{ds->Fields(0)->AsInteger(), ds->Fields(1)->AsInteger(), ds->Fields(2)->AsDecimal()};
    if (linhas.isEmpty())
        return;
    con.ExecuteDirect(L("delete from FPRCONTAPAGARBAIXA where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                      {escrit, acerto});
    for (const Linha &l : linhas) {
        con.ExecuteDirect(L("update FPRCONTAPAGAR set SALDOPAG = SALDOPAG + ? where CODIGOESCRIT = ? and "
                            "CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
                          {QVariant::fromValue(l.valor), escrit, l.cab, l.pagar});
        AtualizarSituacaoParcela(con, escrit, l.cab, l.pagar);
        AtualizarCabecalho(con, escrit, l.cab);
    }
}

} // namespace nFprContaPagar

int nFprSolicitarConta(const QString &pergunta, int escrit, TnDMConexao *con)
{
    QStringList opcoes;
    QList<int> codigos;
    auto ds = Nutildb::AbrirSQL(L("select CODIGOCONTA, CLASSIFCONTA, DESCRCONTA from FPRCONTA where TIPOCONTA = 2 and "
                                  "MODALIDADECONTA between 1 and 4 and (coalesce(EHPLANOESPEC, '0') <> '1' or "
                                  "coalesce(CODIGOESCRITORIO, 0) in (0, ?)) order by CLASSIFCONTA"),
                                {escrit}, con);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        codigos << ds->Fields(0)->AsInteger();
        opcoes << L("%1 - %2 %3").arg(ds->Fields(0)->AsString(), ds->Fields(1)->AsString(), ds->Fields(2)->AsString());
    }
    int escolhida = -1;
    try {
        if (!Ndialogs::nInputQueryListBox(pergunta, opcoes, escolhida))
            return 0;
    } catch (const EnException &) {
        return 0; // a dialog nobody answers counts as no answer
    }
    return escolhida >= 0 && escolhida < codigos.size() ? codigos.at(escolhida) : 0;
}
