// Cash accounts without chart account: each gets an analytic account of an asset group whose modality fits the
// cash account's bank data; all choices are written in one transaction.
#include "shared/KalvoDPAssociarContaCaixaPlanoContas.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "shared/GarvetAcoes.h"

namespace
{
// Puts a modality name between double quotes, so that it stands out inside the longer sentences of
// ChecarLinha.
QString Q(const QString &s)
{
    return u'"' + s + u'"';
}
const QString kQuebra = QStringLiteral("\r\n");
} // namespace

// The process is offered in hosts 7 and 51. The pair stands both in the menu entry and in the call
// to GerarActions, so the two lists have to be changed together.
void TKalvoDPAssociarContaCaixaPlanoContas::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("00 Cadastros");
    m.caption = L("Associar Contas Caixa com Planos Contas");
    m.criarMenu = false;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDPAssociarContaCaixaPlanoContas"), d, PegarVerificaSelecao(),
                         {7, 51});
}

// A number outside 0 to 5 comes back as its own digits, so 9 gives "9" and a message does not show
// an empty name. The names serve only the messages: ChecarLinha decides on the numbers.
QString TKalvoDPAssociarContaCaixaPlanoContas::DescricaoModalidadeConta(int modalidade)
{
    switch (modalidade) {
    case 0:
        return L("Não se aplica");
    case 1:
        return L("Conta Caixa");
    case 2:
        return L("Conta Cheque Pré-Datado");
    case 3:
        return L("Conta Cheque");
    case 4:
        return L("Conta Bancária");
    case 5:
        return L("Conta Moeda");
    }
    return QString::number(modalidade);
}

void TKalvoDPAssociarContaCaixaPlanoContas::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The confirmation is asked before the save opens its transaction.
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Associar Contas Caixa com Planos Contas"));
}

// Builds the grid in a fixed order: fields, table, handlers, rows, then the close handler and the
// buttons. With a form of another class it stops after the cast and leaves FMemTable as it was,
// which is why Executar tests that pointer before using the table.
void TKalvoDPAssociarContaCaixaPlanoContas::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FForm = qobject_cast<TnFrmGradeGarvet *>(form);
    if (!FForm)
        return;
    FForm->Caption = L("Associação Plano Conta / Conta Caixa");
    FMemTable = &FForm->kbmMemTable();
    TnClientDataSet &t = *FMemTable;
    // Closing the table and clearing its fields lets the grid be built again from nothing;
    // otherwise a second configuration would add the same fields twice.
    t.Close();
    t.ClearFields();
    t.AddField(L("CodigoCaixaConta"), TnFieldType::Integer)->SetDisplayLabel(L("Conta Caixa"));
    t.AddField(L("DESCRCAIXACONTA"), TnFieldType::String, 50)->SetDisplayLabel(L("Descrição"));
    t.AddField(L("CodigoConta"), TnFieldType::Integer)->SetDisplayLabel(L("Plano de Conta"));
    t.AddField(L("DESCRCONTA"), TnFieldType::String, 100)->SetDisplayLabel(L("Descrição Conta"));
    FForm->NaoEditaveis = {L("DESCRCAIXACONTA"), L("DESCRCONTA")};
    t.FieldByName(L("DESCRCONTA"))->SetDisplayWidth(58);
    t.SetLogChanges(false);
    t.CreateDataSet();
    // The check is attached before the rows are loaded, yet it does not refuse them: they arrive
    // without a chart account, and ChecarLinha returns at once for such a row.
    t.BeforePost = [this](TnClientDataSet *ds) { ChecarLinha(*ds); };
    // Writing DESCRCONTA below is itself a field change, so the name test keeps this handler from
    // answering its own write. Clearing the account clears its description too.
    t.OnFieldChange = [](TnField *f) {
        if (f->FieldName().compare(L("CodigoConta"), Qt::CaseInsensitive) != 0)
            return;
        f->DataSet()
            ->FieldByName(L("DESCRCONTA"))
            ->SetValue(f->IsNull() ? QVariant()
                                   : nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("DESCRCONTA"),
                                                                    L("CODIGOCONTA = ?"), {f->AsInteger()}));
    };
    Nutildb::TnSQLResult fonte = Nutildb::AbrirSQL(L("SELECT CODIGOCAIXACONTA, DESCRCAIXACONTA FROM CAIXACONTA WHERE "
                                                     "CODIGOCAIXAPLANO IS NULL ORDER BY CODIGOCAIXACONTA"));
    for (fonte->First(); !fonte->Eof(); fonte->Next())
        t.AppendRow({fonte->Fields(0)->Value(), fonte->Fields(1)->Value(), QVariant(), QVariant()});
    t.First();
    t.FieldByName(L("CodigoCaixaConta"))->SetReadOnly(true);

    // Closing the window also runs the process, unless Executar has already finished: it sets
    // FExecutou before it closes the form, so the work is not started a second time from here.
    FForm->OnClose = [this] {
        if (!FExecutou)
            ExecutarExterno();
    };
    FForm->SetBotao(L("CodigoConta"), [this] {
        const QVariant escolhida = Garvet::EscolherNoBrowse(L("TnFprDCFprConta"), L("CODIGOCONTA"));
        if (escolhida.isNull() || !FMemTable)
            return;
        // This only puts the current row in edit. ChecarLinha judges the chosen account when the
        // row is posted, at the latest at the start of Executar.
        FMemTable->Edit();
        FMemTable->FieldByName(L("CodigoConta"))->SetValue(escolhida);
    });
    FForm->SetBotao(L("Plano Receita / Despesa..."), [] { Garvet::AbrirCadastroModal(L("TnFprDMFPRCONTA")); });
    FForm->SetBotao(L("Configuração do Plano de Contas..."),
                    [] { Garvet::AbrirCadastroModal(L("TnFprDMFPRCFGCONTA")); });
    FExecutou = false;
}

// Refuses a row by throwing EnField, testing in this order: analytic account, asset group,
// modality against bank data. The first two refusals also clear the account; the modality ones
// leave it in the row, where its modality can still be changed through the form's button.
void TKalvoDPAssociarContaCaixaPlanoContas::ChecarLinha(TnClientDataSet &t)
{
    TnField *conta = t.FieldByName(L("CodigoConta"));
    if (conta->IsNull())
        return;
    const int codigo = conta->AsInteger();
    const TnField *cc = t.FieldByName(L("CodigoCaixaConta"));
    const QString caixa = cc->IsNull() ? QString() : cc->AsString();
    const QVariant lida = nDMSQLDataSet::PegarValorCampo(L("FPRCONTA"), L("TIPOCONTA, CLASSIFCONTA, MODALIDADECONTA"),
                                                         L("CODIGOCONTA = ?"), {codigo});
    const QVariantList v = lida.toList();
    // An account that is not found gives a null result and gets the same message as one whose
    // TIPOCONTA is not 2.
    if (lida.isNull() || v.value(0).toInt() != 2) {
        conta->Clear();
        throw EnField(L("CodigoConta"),
                      L("A conta %1, associada à conta caixa %2, não é analítica").arg(codigo).arg(caixa));
    }
    // The group digit names a column: only 1 to 9 can reach the statement.
    const QString classif = v.value(1).toString().trimmed();
    // Classification "1.02" reads column TIPOGRUPO1 and "3.1" reads TIPOGRUPO3. An empty one, or
    // one that starts with 0 or a letter, keeps the 0 and is refused below, where only 1 passes.
    int tipoGrupo = 0;
    if (!classif.isEmpty() && classif.at(0) >= u'1' && classif.at(0) <= u'9')
        tipoGrupo = nDMSQLDataSet::PegarValorCampo(L("FPRCFGCONTA"), L("TIPOGRUPO") + classif.at(0), QString()).toInt();
    if (tipoGrupo != 1) {
        conta->Clear();
        throw EnField(L("CodigoConta"),
                      caixa.isEmpty()
                          ? L("A conta %1 não pertence a um grupo do tipo ATIVO").arg(codigo)
                          : L("A conta %1, associada à conta caixa %2, não pertence a um grupo do tipo ATIVO")
                                .arg(codigo)
                                .arg(caixa));
    }
    const int m = v.value(2).toInt();
    const QVariant banco =
        cc->IsNull() ? QVariant()
                     : nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA"),
                                                      L("CODIGOCAIXACONTA = ?"), {cc->AsInteger()});
    bool temBanco = false;
    // One number above zero is enough: bank null, agency 0 and account 1234 count as bank data,
    // while three nulls or zeros do not. A row without a cash account code gives an empty list and
    // so counts as having none.
    for (const QVariant &x : banco.toList())
        temBanco = temBanco || (!x.isNull() && x.toLongLong() > 0);
    const auto D = [](int n) { return DescricaoModalidadeConta(n); };
    const QString rodape =
        L("Para realizar a configuração da modalidade das contas, utilize o botão Plano Receita/Despesa");
    // Modality 4 needs bank data, and modalities 1 to 3 need its absence. A cash account with a
    // bank therefore accepts only modality 4.
    if (m == 4 && !temBanco)
        throw EnField(L("CodigoConta"),
                      L("A conta %1 tem modalidade %2 e não pode ser associada a uma conta caixa que não "
                        "possui informações bancárias. Utilize uma conta com modalidade %3 ou %4. ")
                              .arg(codigo)
                              .arg(Q(D(4)), Q(D(1)), Q(D(3))) +
                          kQuebra + rodape);
    if (m >= 1 && m <= 3 && temBanco)
        throw EnField(L("CodigoConta"), L("A conta %1 tem modalidade %2 e não pode ser associada a uma conta caixa que "
                                          "possui informações bancárias. Utilize uma conta com modalidade %3. ")
                                                .arg(codigo)
                                                .arg(Q(D(m)), Q(D(4))) +
                                            kQuebra + rodape);
    // Modalities 0 and 5 have a name but end here, as does a null modality, which toInt reads as
    // 0.
    if (m < 1 || m > 4)
        throw EnField(
            L("CodigoConta"),
            L("A conta %1 tem modalidade %2.").arg(codigo).arg(Q(D(m))) + kQuebra +
                L("A modalidade dever ser: %1, %2, %3 ou %4.").arg(D(1), D(2), D(3), D(4)) + kQuebra +
                L("Utilize o botão Plano Receita/Despesa para realizar a configuração da modalidade das contas"));
}

void TKalvoDPAssociarContaCaixaPlanoContas::Executar()
{
    TnDMPowerParam::Executar();
    // A row still in edit is posted first, so that ChecarLinha sees the last choice too. If it
    // refuses the row, the exception leaves before the question is asked and before anything is
    // written.
    if (FMemTable && FMemTable->Active() && FMemTable->State() == dsEdit)
        FMemTable->Post();
    if (!Confirmar(L("As contas caixa abaixo serão atualizadas. Deseja continuar?")))
        Abort();
    if (FMemTable && FMemTable->Active() && !FMemTable->IsEmpty()) {
        TnClientDataSet &t = *FMemTable;
        TnDMConexao &con = nDMConexao();
        TnTransacao tr(con);
        for (int r = 0; r < t.RecordCount(); ++r) {
            const QVariant cc = t.ValueAt(r, t.FieldIndex(L("CodigoCaixaConta")));
            const QVariant conta = t.ValueAt(r, t.FieldIndex(L("CodigoConta")));
            // One row without an account stops the whole save: if the third of five is empty, the
            // two updates already made are not committed.
            if (conta.isNull())
                throw EnException(L("Você deve informar um plano de conta para a conta caixa %1").arg(cc.toInt()));
            Nutildb::ExecutarSQLDireto(L("UPDATE CAIXACONTA SET CODIGOCAIXAPLANO = :pCODIGOCAIXAPLANO WHERE "
                                         "CODIGOCAIXACONTA = :pCODIGOCAIXACONTA"),
                                       {conta.toInt(), cc.toInt()}, &con);
        }
        tr.Commit();
        Ndialogs::nShowMessage(L("Contas Caixa atualizadas com sucesso!"));
    }
    // Must come before Fechar, because the close handler starts the process again while this is
    // false. An empty grid also gets here and closes as executed.
    FExecutou = true;
    if (FForm)
        FForm->Fechar();
}

// Both classes are found by name: the conversion creates the process from its class name, and
// GetFormClass answers the form's name as text.
KALVO_REGISTER_CLASS(TKalvoDPAssociarContaCaixaPlanoContas);
KALVO_REGISTER_CLASS(TnFrmAssociarContaCaixaPlanoConta);
