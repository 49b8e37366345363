// Undo of fixed-fee readjustments: only a service's last readjustment, and only when it was made in the range.
#include "billing/processes/KalvoDPCancelaReajusteServFixo.h"

#include "billing/processes/KalvoDPGerarDadosReajuste.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"

namespace
{

// A null, invalid or placeholder date becomes a null that still carries the date type, so the
// column is cleared instead of receiving the placeholder. The limit itself counts as empty:
// 01/01/1900 gives null, while 02/01/1900 is kept.
QVariant DataOuNulo(const TnField *f)
{
    if (!f->IsNull()) {
        const QDate d = f->AsDate();
        if (d.isValid() && d > QDate(1900, 1, 1))
            return d;
    }
    return QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

void TKalvoDPCancelaReajusteServFixo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPCancelaReajusteServFixo"), L("02 Movimentos\\02 Faturamento"),
                                    L("Cancelar Reajustes de Serviços Fixos"), 12);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPCancelaReajusteServFixo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Cancelar Reajustes de Serviços Fixos"));
    int posicao = 5;
    // The positions come out as 5, 10, 15, 20 and 25. Executar reads the parameters by these same
    // aliases, so an alias changed here has to change there too.
    for (const char *alias :
         {"DataIniReajuste", "DataFimReajuste", "CodigoEscrit", "CodigoServicoEscrit", "CodigoCliente"}) {
        KalvoParametroReajuste(p, alias, posicao);
        posicao += 5;
    }
}

void TKalvoDPCancelaReajusteServFixo::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each service given back its value before the readjustment is an item
    const QDate inicio = Param(L("DataIniReajuste")).GetAsDate();
    const QDate fim = Param(L("DataFimReajuste")).GetAsDate();

    // The subquery takes the largest SEQ of the service without looking at the dates. With SEQ 1
    // made in March and SEQ 2 in May, a range covering only March selects nothing, because SEQ 1
    // is not the last; a range covering May selects SEQ 2.
    QString sql = L("select S1.CODIGOESCRIT, S1.CODIGOCLIENTE, S1.CODIGOSERVICOESCRIT, S1.COMPETINICIALVALID, S1.SEQ, "
                    "S1.VALORSERVICOFIXO, S1.COMPETULTIMOREAJUSTE, S1.VALORANTERIORSERVICO, "
                    "S1.COMPETANTERIORULTIMOREAJUSTE from SERVICOFIXOREAJUSTE S1 "
                    "where S1.DATAREAJUSTE between ? and ? and S1.SEQ = (select max(S2.SEQ) from "
                    "SERVICOFIXOREAJUSTE S2 where S2.CODIGOESCRIT = S1.CODIGOESCRIT and "
                    "S2.CODIGOCLIENTE = S1.CODIGOCLIENTE and S2.CODIGOSERVICOESCRIT = S1.CODIGOSERVICOESCRIT and "
                    "S2.COMPETINICIALVALID = S1.COMPETINICIALVALID)");
    // The two dates come first because their markers do. Each KalvoFiltroCodigos call receives
    // this same list along with the column it filters, so the calls must stay in the order in
    // which their text is joined to the statement.
    QVariantList params = {inicio, fim};
    sql += KalvoFiltroCodigos(Param(L("CodigoEscrit")), L("S1.CODIGOESCRIT"), params);
    sql += KalvoFiltroCodigos(Param(L("CodigoServicoEscrit")), L("S1.CODIGOSERVICOESCRIT"), params);
    sql += KalvoFiltroCodigos(Param(L("CodigoCliente")), L("S1.CODIGOCLIENTE"), params);
    sql += L(" order by S1.CODIGOESCRIT, S1.CODIGOCLIENTE, S1.CODIGOSERVICOESCRIT, S1.COMPETINICIALVALID");

    // Everything below runs in the run's one transaction: an error leaves no service half restored.
    int desfeitos = 0;
    try {
        Nutildb::TnSQLResult sel = Nutildb::AbrirSQL(sql, params);
        // The total is twice the row count because two loops go through the same rows, each
        // advancing once per row.
        ConfigurarProgressoTotal(0, sel->RecordCount() * 2, L("Atualizando dados..."));
        SetProgressoVisivel(!sel->IsEmpty());
        // The key is read from the row the cursor is on at the moment of the call, so it must be
        // called inside the loops. Its four values follow the order of the names in condicao.
        auto chave = [&]() {
            return QVariantList{sel->FieldByName(L("CODIGOESCRIT"))->Value(),
                                sel->FieldByName(L("CODIGOCLIENTE"))->Value(),
                                sel->FieldByName(L("CODIGOSERVICOESCRIT"))->Value(),
                                sel->FieldByName(L("COMPETINICIALVALID"))->Value()};
        };
        const QString condicao = L("CODIGOESCRIT = :pCODIGOESCRIT and CODIGOCLIENTE = :pCODIGOCLIENTE and "
                                   "CODIGOSERVICOESCRIT = :pCODIGOSERVICOESCRIT and "
                                   "COMPETINICIALVALID = :pCOMPETINICIALVALID");
        for (sel->First(); !sel->Eof(); sel->Next()) {
            IncProgressoTotal();
            // The values kept in the history row go back to the service. The four new values come
            // before the key, in the order the statement names them.
            Nutildb::ExecutarSQLDireto(
                L("update SERVICOFIXO set VALORSERVICOFIXO = :pVALORSERVICOFIXO, "
                  "COMPETULTIMOREAJUSTE = :pCOMPETULTIMOREAJUSTE, VALORANTERIORSERVICO = :pVALORANTERIORSERVICO, "
                  "COMPETANTERIORULTIMOREAJUSTE = :pCOMPETANTERIORULTIMOREAJUSTE where ") +
                    condicao,
                QVariantList{sel->FieldByName(L("VALORSERVICOFIXO"))->Value(),
                             DataOuNulo(sel->FieldByName(L("COMPETULTIMOREAJUSTE"))),
                             sel->FieldByName(L("VALORANTERIORSERVICO"))->Value(),
                             DataOuNulo(sel->FieldByName(L("COMPETANTERIORULTIMOREAJUSTE")))} +
                    chave());
            ItemGravado();
            ++desfeitos;
        }
        // The history is removed only after all the services are restored. As the row selected has
        // the largest SEQ, the older rows of the service stay, and a later run can undo the next
        // one back if its date is in the range asked.
        for (sel->First(); !sel->Eof(); sel->Next()) {
            IncProgressoTotal();
            Nutildb::ExecutarSQLDireto(L("delete from SERVICOFIXOREAJUSTE where ") + condicao + L(" and SEQ >= :pSEQ"),
                                       chave() + QVariantList{sel->FieldByName(L("SEQ"))->Value()});
        }
    } catch (const EnAbort &) {
        // An abort goes on to the caller without the error message, which is kept for real
        // failures.
        throw;
    } catch (...) {
        MsgTree(tmErro, L("Ocorreram erros no cancelamento dos reajustes."));
        throw;
    }
    if (desfeitos > 0) // with nothing to undo the run's tally says so
        MsgTree(tmSucesso, L("Concluído!"));
}

KALVO_REGISTER_CLASS(TKalvoDPCancelaReajusteServFixo);
