// The users' billing-date limits of the chosen offices, written in one statement.
#include "billing/processes/KalvoDPDefLctoUsu.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/ParamComum.h"

// Writes one initial and one final date to the chosen ESCRITORIO rows with a single update.
// DataModuleCreate declares the office and period parameters; Executar reads them back by alias,
// checks the period and runs the statement. Both outcomes are reported as lines of the message
// tree. The menu action is added only when nRamoAtende accepts the host.
void TKalvoDPDefLctoUsu::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPDefLctoUsu"), L("10 Configurações"),
                                    L("Definir Limites de Lançamentos para Usuários"), 11);
    a->SetImageIndex(143);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPDefLctoUsu::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Definir Limites de Lançamentos para Usuários"));
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 1, true, L("Escritório"), true));
    nParamComum::AdicionarPeriodo(p, 2, 3);
}

void TKalvoDPDefLctoUsu::Executar()
{
    TnDMPowerParam::Executar();
    // A code list that does not parse, or a date that does not convert, goes out to the caller as it is.
    const Nutilinclusao::TnCondicaoSQL escritorios =
        Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), Param(L("pCodigoEscrit")).GetAsString());
    const QDate inicial = Param(L("pDataInicial")).GetAsDate();
    const QDate final_ = Param(L("pDataFinal")).GetAsDate();
    try {
        // The final date must be later than the initial one, so 10/05 to 10/05 is refused as well.
        // The exception ends in the handler below as an error line, before the update runs.
        if (!(final_ > inicial))
            throw EnException(L("Datas inválidas"));
        // Values are bound by position: the two dates of the set clause first, then those of the
        // office condition, which closes the statement.
        QVariantList valores = {inicial, final_};
        valores += escritorios.params;
        Nutildb::ExecutarSQLDireto(
            L("update ESCRITORIO set DATAINICIALFATUSU = ?, DATAFINALFATUSU = ? where ") + escritorios.sql, valores);
        MsgTree(tmSucesso, L("Concluído com sucesso!"));
    } catch (const EnAbort &) {
        throw;
    } catch (const EnException &e) {
        MsgTree(tmErro, e.Message());
    }
}

KALVO_REGISTER_CLASS(TKalvoDPDefLctoUsu);
